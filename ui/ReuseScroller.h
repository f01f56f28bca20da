/*
 * Shows a long list with a few row objects placed by hand along one axis. Setting data sizes the
 * content for all items, rebinds the rows from item 0 and raises the scroll event; its handler
 * first recycles rows that left the active area, then creates rows until the area is covered.
 * Edges are compared as distances from the list's head, so the same conditions serve both axes and
 * both directions. Rows hold consecutive item indexes, and each is bound and sized first, then
 * placed against a neighbour, then given its cross offsets.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <list>
#include <span>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "core/ObjPoolItem.h"
#include "engine/gui/LayoutGroup.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Instantiate.h"
#include "ui/UIComponent.h"

// A scroll list that keeps only as many row objects as cover the visible area: rows leaving one
// end are bound to the next item and moved to the other end.
namespace ReuseScroller {

enum class Direction { Vertical = 0, Horizontal = 1 };

inline std::span<const engine::EnumName<Direction>> EnumNames(Direction) {
  static constexpr engine::EnumName<Direction> names[] = {{"Vertical", Direction::Vertical},
                                                          {"Horizontal", Direction::Horizontal}};
  return names;
}

// One row. Its edges are in the content's space (y grows upward).
template <class T>
class BaseCell : public NCore::ObjPoolItem {
 public:
  // The item the row stands for. It may lie outside the data; the row is then hidden but keeps its
  // place in the sequence.
  int dataIndex = -1;

  // Called on each binding to an existing item, with the row already sized and active. Rows are
  // reused, so it must overwrite whatever an earlier item left behind.
  virtual void UpdateContent(const T& item) = 0;

  engine::RectTransform* rect() const { return engine::RectTransform::Of(gameObject()); }

  // sizeDelta is a real length only on the axis where the anchors meet, which is the scroll axis.
  // Across it the row is stretched, so the controller sets only the height of vertical rows and
  // the width of horizontal ones.
  float Width() const { return rect()->sizeDelta().x; }
  void SetWidth(float w) { rect()->SetSizeDelta({w, rect()->sizeDelta().y}); }
  float Height() const { return rect()->sizeDelta().y; }
  void SetHeight(float h) { rect()->SetSizeDelta({rect()->sizeDelta().x, h}); }

  float Left() const { return rect()->anchoredPosition().x + rect()->rect().xMin(); }
  float Right() const { return rect()->anchoredPosition().x + rect()->rect().xMax(); }
  float Top() const { return rect()->anchoredPosition().y + rect()->rect().yMax(); }
  float Bottom() const { return rect()->anchoredPosition().y + rect()->rect().yMin(); }
  // These four setters write 0 to the other coordinate, so the cross offsets have to be applied
  // after them.
  void SetLeft(float v) { rect()->SetAnchoredPosition({v - rect()->rect().xMin(), 0}); }
  void SetRight(float v) { rect()->SetAnchoredPosition({v - rect()->rect().xMax(), 0}); }
  // The rect is measured from the pivot: for a row 200 high with a centred pivot yMax is 100, so
  // SetTop(-20) puts the pivot at y -120.
  void SetTop(float v) { rect()->SetAnchoredPosition({0, v - rect()->rect().yMax()}); }
  void SetBottom(float v) { rect()->SetAnchoredPosition({0, v - rect()->rect().yMin()}); }

  void SetAnchors(engine::Vector2 min, engine::Vector2 max) { rect()->SetAnchors(min, max); }
  void SetOffsetVertical(float top, float bottom) {
    engine::RectTransform* r = rect();
    r->SetOffsetMin({r->offsetMin().x, bottom});
    r->SetOffsetMax({r->offsetMax().x, -top});
  }
  void SetOffsetHorizontal(float left, float right) {
    engine::RectTransform* r = rect();
    r->SetOffsetMin({left, r->offsetMin().y});
    r->SetOffsetMax({-right, r->offsetMax().y});
  }
};

// The list, on the object that carries the scroll view. cellObject names the row template,
// which must carry a BaseCell<T>.
template <class T>
class BaseController : public UIComponent {
 public:
  using Cell = BaseCell<T>;

  Direction scrollDirection = Direction::Vertical;
  bool scrollReverse = false;
  std::string cellObject;
  float defaultCellSize = 200;
  float spacing = 20;
  engine::RectOffset contentPadding;
  // Widens the covered area at both ends: with 100 and a view 900 high at the start, rows must
  // cover -100 to 1000.
  float activePadding = 0;

  // Raised once per new row object, after it is parented and before its first binding; recycling a
  // row does not raise it.
  engine::Event<Cell*> OnCellCreate;

  template <class D>
  static void DeclareControllerFields(engine::FieldList<D>& f) {
    f.Add("scrollDirection", &BaseController::scrollDirection);
    f.Add("scrollReverse", &BaseController::scrollReverse);
    f.Add("cellObject", &BaseController::cellObject);
    f.Add("defaultCellSize", &BaseController::defaultCellSize);
    f.Add("spacing", &BaseController::spacing);
    f.Add("contentPadding", &BaseController::contentPadding);
    f.Add("activePadding", &BaseController::activePadding);
  }

  engine::ScrollRect* scrollRect() const { return _scrollRect.get(); }
  const std::vector<T>& CellData() const { return cellData; }
  void SetCellData(std::vector<T> data) {
    cellData = std::move(data);
    ReloadData(true);
  }
  // The live rows in display order, head first.
  const std::list<engine::Ref<Cell>>& Cells() const { return cells; }

  // An override can vary the length by item. The same value feeds the content's total and the
  // row's size, so it has to stay the same for an item until the next reload. The list asks only
  // for indexes inside the data.
  virtual float GetCellSize(int index) const {
    (void)index;
    return defaultCellSize;
  }

  void Awake() override {
    UIComponent::Awake();
    SetUp();
  }

  void ReloadData(bool isReset) {
    SetUp();
    engine::RectTransform* content = Content();
    if (!content) return;
    float total = 0;
    // Spacing goes between rows only: three items of 200 with spacing 20 give 640, before padding.
    for (int i = 0; i < static_cast<int>(cellData.size()); ++i) total += GetCellSize(i) + (i > 0 ? spacing : 0);
    const engine::Vector2 own = OwnSize();
    engine::Vector2 size = content->sizeDelta();
    if (vertical())
      size.y = std::max(total + static_cast<float>(contentPadding.vertical()), own.y);
    else
      size.x = std::max(total + static_cast<float>(contentPadding.horizontal()), own.x);
    content->SetSizeDelta(size);

    if (isReset) {
      // Back at the start with the rows there are, rebound from the first item: making rows
      // anew from the template on every reset costs more than a frame allows.
      const engine::Vector2 start = content->anchorMin();
      _scrollRect->StopMovement();
      // The head's anchor doubles as its normalized scroll position: (0, 1) for the top, (0, 0)
      // for the bottom or the left, (1, 0) for the right.
      _scrollRect->SetNormalizedPosition(start);
      // Stored before the event below is raised, so OnScrolled sees a zero delta: it recycles
      // nothing and only fills. On a first load that fill is what creates the rows.
      scrollPosition = start;
      if (Cell* first = cells.empty() ? nullptr : cells.front().get()) {
        // Sized before it is placed: a row grows about its pivot.
        UpdateCell(first, 0);
        PlaceFirst(first);
        SetCrossOffsets(first);
        UpdateCells();
      }
      _scrollRect->onValueChanged.Invoke(start);
    } else {
      UpdateCells();
      FillCells();
    }
  }

  // Puts the content at an anchored position and rebinds the rows for it at once, so that a
  // list restored to where it was shows the rows of that place.
  void SetContentPosition(engine::Vector2 position) {
    engine::RectTransform* content = Content();
    if (!content) return;
    content->SetAnchoredPosition(position);
    OnScrolled(_scrollRect->normalizedPosition());
  }

  // The edges of the area that rows must cover, and of the rows there are, along the axis and
  // measured from the list's head.
  float ActiveHeadEdge() const {
    const engine::Vector2 p = Content()->anchoredPosition();
    const engine::Vector2 c = Content()->sizeDelta();
    // Reversed, the content hangs from the bottom but is positioned by its top: at 2000 high it
    // starts at p.y 2000, edge 0; moved down by 300, to 1700, the edge is 300.
    if (vertical()) return scrollReverse ? c.y - p.y - activePadding : p.y - activePadding;
    return scrollReverse ? c.x + p.x - activePadding : -p.x - activePadding;
  }
  float ActiveTailEdge() const {
    const engine::Vector2 p = Content()->anchoredPosition();
    const engine::Vector2 c = Content()->sizeDelta();
    const engine::Vector2 own = OwnSize();
    if (vertical()) return scrollReverse ? c.y - p.y + own.y + activePadding : p.y + own.y + activePadding;
    return scrollReverse ? c.x + p.x + own.x + activePadding : own.x - p.x + activePadding;
  }
  float CellsHeadEdge() const {
    const Cell* first = cells.empty() ? nullptr : cells.front().get();
    if (!first) return vertical() ? (scrollReverse ? pad(Bottom) : pad(Top)) : (scrollReverse ? pad(Right) : pad(Left));
    if (vertical()) return scrollReverse ? first->Bottom() : -first->Top();
    return scrollReverse ? -first->Right() : first->Left();
  }
  float CellsTailEdge() const {
    const Cell* last = cells.empty() ? nullptr : cells.back().get();
    if (!last) return vertical() ? (scrollReverse ? pad(Top) : pad(Bottom)) : (scrollReverse ? pad(Left) : pad(Right));
    if (vertical()) return scrollReverse ? last->Top() : -last->Bottom();
    return scrollReverse ? -last->Left() : last->Right();
  }

 protected:
  std::vector<T> cellData;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Vector2 scrollPosition{};
  std::list<engine::Ref<Cell>> cells;

  // A new row object under the content; the row template unless a subclass makes it otherwise.
  virtual engine::GameObject* NewCellObject(engine::GameObject* parent) {
    engine::TemplateHandle tmpl = LoadTemplate(cellObject);
    if (!tmpl) return nullptr;
    return engine::Instantiate(tmpl, parent);
  }

  void OnScrolled(engine::Vector2 position) {
    // Recycling comes before filling, so rows that left are used again before new objects are
    // made. The delta gives only the direction; the edges decide how many rows move.
    ReuseCells(position - scrollPosition);
    FillCells();
    scrollPosition = position;
  }

  Cell* CreateCell(int index) {
    engine::RectTransform* content = Content();
    engine::GameObject* go = NewCellObject(nullptr);
    Cell* cell = go ? go->GetComponent<Cell>() : nullptr;
    if (!cell) {
      if (go) engine::Destroy(go);
      throw HBBehaviour::newException("ReuseScroller: the row template has no cell");
    }
    cell->SetAnchors(content->anchorMin(), content->anchorMax());
    go->transform()->SetParent(content, false);
    OnCellCreate.Invoke(cell);
    UpdateCell(cell, index);
    if (cells.empty())
      PlaceFirst(cell);
    else
      PlaceAfter(cell, cells.back().get());
    SetCrossOffsets(cell);
    cells.emplace_back(cell);
    return cell;
  }

  void UpdateCell(Cell* cell, int index) {
    cell->dataIndex = index;
    // A row past either end is hidden, not removed. It keeps its new index and its last size, so
    // the sequence runs on and the area counts as covered even when the data is short or empty.
    if (index < 0 || index >= static_cast<int>(cellData.size())) {
      cell->gameObject()->SetActive(false);
      return;
    }
    if (vertical())
      cell->SetHeight(GetCellSize(index));
    else
      cell->SetWidth(GetCellSize(index));
    cell->gameObject()->SetActive(true);
    cell->UpdateContent(cellData[static_cast<std::size_t>(index)]);
  }

  void UpdateCells() {
    Cell* prev = nullptr;
    for (const engine::Ref<Cell>& ref : cells) {
      Cell* cell = ref.get();
      if (!cell) continue;
      // The first live row anchors the sequence and is not moved here: if it stands for item 7,
      // the next ones become 8, 9 and so on.
      if (!prev) {
        UpdateCell(cell, cell->dataIndex);
      } else {
        UpdateCell(cell, prev->dataIndex + 1);
        PlaceAfter(cell, prev);
        SetCrossOffsets(cell);
      }
      prev = cell;
    }
  }

  void FillCells() {
    if (!Content()) return;
    // Made even for empty data, as a hidden row, so that the loop below has a last row to continue
    // from.
    if (cells.empty()) CreateCell(0);
    // With an area of 900, no padding, rows of 200 and spacing 20, the tails fall at 200, 420,
    // 640, 860 and 1080. 900 reaches 860 + 20 but not 1080 + 20, so five rows are made.
    while (ActiveTailEdge() >= CellsTailEdge() + spacing) {
      const float before = CellsTailEdge();
      CreateCell(cells.back()->dataIndex + 1);
      // A row of no length would be added forever.
      if (CellsTailEdge() <= before) {
        engine::Debug::LogWarning("ReuseScroller: a new row did not lengthen the list; its rows stop here");
        break;
      }
    }
  }

  void ReuseCells(engine::Vector2 delta) {
    if (cells.empty()) return;
    float d = vertical() ? delta.y : delta.x;
    if (scrollReverse) d = -d;
    // Moving towards the tail lowers the normalized position on a top-down list and raises it on a
    // left-to-right one; the negation above covers the reversed lists.
    const bool fromHead = vertical() ? d < 0 : d > 0;
    const bool fromTail = vertical() ? d > 0 : d < 0;
    if (fromHead) {
      // A row moves once it lies wholly before the area: with its head edge at 0 and a length of
      // 200, when the area starts at 200 or later. One row has to stay, because a moved row is
      // placed against another.
      while (cells.size() > 1 && ActiveHeadEdge() >= CellsHeadEdge() + LengthOf(cells.front().get()))
        MoveCellFirstToLast();
    } else if (fromTail) {
      // Strictly past: at equality the fill that follows would make a new row at once.
      while (cells.size() > 1 && ActiveTailEdge() < CellsTailEdge() - LengthOf(cells.back().get()))
        MoveCellLastToFirst();
    }
  }

  void MoveCellFirstToLast() {
    Cell* cell = cells.front().get();
    Cell* last = cells.back().get();
    cells.pop_front();
    UpdateCell(cell, last->dataIndex + 1);
    PlaceAfter(cell, last);
    SetCrossOffsets(cell);
    cells.emplace_back(cell);
  }

  void MoveCellLastToFirst() {
    Cell* cell = cells.back().get();
    Cell* first = cells.front().get();
    cells.pop_back();
    // Can reach -1 when the list is pulled past its head; UpdateCell then hides the row, and it
    // still holds its place.
    UpdateCell(cell, first->dataIndex - 1);
    PlaceBefore(cell, first);
    SetCrossOffsets(cell);
    cells.emplace_front(cell);
  }

 private:
  enum Side { Left, Right, Top, Bottom };

  bool vertical() const { return scrollDirection == Direction::Vertical; }
  float pad(Side side) const {
    switch (side) {
      case Left: return static_cast<float>(contentPadding.left);
      case Right: return static_cast<float>(contentPadding.right);
      case Top: return static_cast<float>(contentPadding.top);
      case Bottom: return static_cast<float>(contentPadding.bottom);
    }
    return 0;
  }

  engine::RectTransform* Content() const { return _scrollRect ? _scrollRect->content() : nullptr; }
  engine::Vector2 OwnSize() const { return rectTransform() ? rectTransform()->rect().size() : engine::Vector2{}; }

  // The length a row takes along the axis: its item's size, or its own for a row past the data.
  float LengthOf(const Cell* cell) const {
    if (cell->dataIndex >= 0 && cell->dataIndex < static_cast<int>(cellData.size())) return GetCellSize(cell->dataIndex);
    return vertical() ? cell->Height() : cell->Width();
  }

  void SetUp() {
    if (_scrollRect) return;
    engine::GameObject* self = gameObject();
    _scrollRect = self->GetComponent<engine::ScrollRect>();
    engine::RectTransform* content = Content();
    if (!content) {
      engine::Debug::LogWarning("ReuseScroller: " + gameObject()->name + " has no scroll view with content");
      return;
    }
    // The content hangs from the list's head: top, bottom, left or right.
    engine::Vector2 min{0, 1}, max{1, 1};
    if (vertical() && scrollReverse) min = {0, 0}, max = {1, 0};
    if (!vertical()) min = scrollReverse ? engine::Vector2{1, 0} : engine::Vector2{0, 0};
    if (!vertical()) max = scrollReverse ? engine::Vector2{1, 1} : engine::Vector2{0, 1};
    content->SetAnchors(min, max);
    // The edge formulas measure the content from its top-left corner.
    content->SetPivot({0, 1});
    content->SetAnchoredPosition({0, 0});
    // The anchors meet along the scroll axis, so sizeDelta is the content's length there; across
    // it, 0 makes the content exactly as large as its parent.
    content->SetSizeDelta({0, 0});
    _scrollRect->onValueChanged.Add(this, &BaseController::OnScrolled);
  }

  // Rows run towards negative y from a top head, positive y from a bottom one, positive x from the
  // left and negative x from the right. The signs here and in the two methods below follow from
  // that.
  void PlaceFirst(Cell* cell) {
    if (vertical()) {
      if (scrollReverse) cell->SetBottom(pad(Bottom));
      else cell->SetTop(-pad(Top));
    } else {
      if (scrollReverse) cell->SetRight(-pad(Right));
      else cell->SetLeft(pad(Left));
    }
  }
  void PlaceAfter(Cell* cell, const Cell* prev) {
    if (vertical()) {
      if (scrollReverse) cell->SetBottom(prev->Top() + spacing);
      else cell->SetTop(prev->Bottom() - spacing);
    } else {
      if (scrollReverse) cell->SetRight(prev->Left() - spacing);
      else cell->SetLeft(prev->Right() + spacing);
    }
  }
  void PlaceBefore(Cell* cell, const Cell* next) {
    if (vertical()) {
      if (scrollReverse) cell->SetTop(next->Bottom() - spacing);
      else cell->SetBottom(next->Top() + spacing);
    } else {
      if (scrollReverse) cell->SetLeft(next->Right() + spacing);
      else cell->SetRight(next->Left() - spacing);
    }
  }
  // Stretches the row between the paddings on the cross axis. Only that axis's offsets change, so
  // the place along the scroll axis stays.
  void SetCrossOffsets(Cell* cell) {
    if (vertical())
      cell->SetOffsetHorizontal(pad(Left), pad(Right));
    else
      cell->SetOffsetVertical(pad(Top), pad(Bottom));
  }
};

}  // namespace ReuseScroller

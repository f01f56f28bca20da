/*
 * Checks how layout groups, grids, size fitters and layout elements place and size UI rects. Tests
 * build a small tree under the test canvas, change it through setters, then run the layout by
 * stepping frames, forcing a canvas update or rebuilding from one root at once. Results are read
 * from world corners, which are screen pixels here with y pointing up, so rows lower on the screen
 * have smaller top values. The fake label ties its height to its width, which makes the order of
 * passes matter: widths must be applied before heights are asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/gui/Canvas.h"
#include "engine/gui/ContentSizeFitter.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/HorizontalLayoutGroup.h"
#include "engine/gui/ILayoutElement.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/LayoutUtility.h"
#include "engine/gui/VerticalLayoutGroup.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;

// A label stand-in: its text is `length` units wide on one line of 20 and wraps to the width
// its rect has, as a real text does.
class FakeLabel : public Graphic, public ILayoutElement {
 public:
  // The dirty mark is what queues a new layout after the text changes; tests that step frames
  // after this call make no other request.
  void SetLength(float length) {
    length_ = length;
    SetLayoutDirty();
  }
  // Counts the horizontal passes that reach this label, so a test can prove that an unrelated
  // change left it alone.
  void CalculateLayoutInputHorizontal() override { ++horizontalInputs; }
  float preferredWidth() const override { return length_; }
  // Needs the width of the current pass to be set already: 700 units in a rect 380 wide give
  // ceil(1.84) = 2 lines, so 40. A rect with no width reports one line instead of dividing by
  // zero. The 1e-4 stops a text that fits exactly from gaining a line when the division comes out
  // slightly high, and the lower bound of 1 keeps an empty text one line tall.
  float preferredHeight() const override {
    float w = rectTransform()->rect().width;
    return w <= 0 ? 20 : 20 * std::max(1.0f, std::ceil(length_ / w - 1e-4f));
  }
  int horizontalInputs = 0;

 private:
  float length_ = 100;
};

// Top-left corner and size of a rect in screen pixels.
struct Placed {
  float left, top, width, height;
};

// Corner 0 is the bottom left, 1 the top left and 2 the top right. The differences give the size
// of an unrotated rect only, and the object must carry a RectTransform.
Placed Place(const GameObject* go) {
  auto c = dynamic_cast<RectTransform*>(go->transform())->GetWorldCorners();
  return {c[1].x, c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

// The tolerance absorbs float rounding from shares such as 400 / 7, and the name tells which
// object failed.
void ExpectPlaced(const GameObject* go, Placed e) {
  Placed p = Place(go);
  EXPECT_NEAR(p.left, e.left, 1e-3) << go->name;
  EXPECT_NEAR(p.top, e.top, 1e-3) << go->name;
  EXPECT_NEAR(p.width, e.width, 1e-3) << go->name;
  EXPECT_NEAR(p.height, e.height, 1e-3) << go->name;
}

class LayoutTest : public UiTest {
 protected:
  // A 400 x 600 panel with its top-left corner at (100, 700).
  GameObject* Panel() { return MakeRect("Panel", canvasObject(), {100, 100}, {400, 600}); }
  // The label keeps its default rect until a group or fitter sizes it, so tests run a layout
  // before checking it.
  GameObject* Label(const std::string& name, GameObject* parent, float length) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    go->AddComponent<FakeLabel>()->SetLength(length);
    return go;
  }
  static FakeLabel* L(GameObject* go) { return go->GetComponent<FakeLabel>(); }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTop) {
  GameObject* panel = Panel();
  auto* group = panel->AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom. The first row therefore starts at 700 - 20 = 680 and is
  // 400 - 10 - 10 = 380 wide.
  group->SetPadding({10, 10, 20, 20});
  group->SetSpacing(5);
  // With expansion on, the rows would share the panel's spare height instead of keeping the height
  // of their text.
  group->SetChildForceExpandHeight(false);
  GameObject* a = Label("A", panel, 100);
  GameObject* b = Label("B", panel, 700);  // wraps to two lines at 380
  GameObject* c = Label("C", panel, 50);
  StepFrames(1);
  ExpectPlaced(a, {110, 680, 380, 20});
  // A ends at 660 and the spacing of 5 puts B at 655; B's two lines and another gap put C at 655 -
  // 40 - 5 = 610.
  ExpectPlaced(b, {110, 655, 380, 40});
  ExpectPlaced(c, {110, 610, 380, 20});
  EXPECT_FLOAT_EQ(group->preferredHeight(), 20 + 20 + 40 + 20 + 2 * 5 + 20);

  // A change shows on the next frame, and only the rows below it move.
  L(a)->SetLength(900);  // three lines
  StepFrames(1);
  ExpectPlaced(a, {110, 680, 380, 60});
  // 680 - 60 - 5 = 615, while B keeps its own two lines.
  ExpectPlaced(b, {110, 615, 380, 40});
  // Inactive children leave the layout.
  b->SetActive(false);
  StepFrames(1);
  // C takes the slot B had, so B's gap has gone along with its height.
  ExpectPlaced(c, {110, 615, 380, 20});
  // Reverse arrangement starts from the last child.
  group->SetReverseArrangement(true);
  StepFrames(1);
  // C starts at the top padding and A follows at 680 - 20 - 5 = 655, still three lines high.
  ExpectPlaced(c, {110, 680, 380, 20});
  ExpectPlaced(a, {110, 655, 380, 60});
}

TEST_F(LayoutTest, GroupKeepsChildSizesWhenNotControllingAndAligns) {
  GameObject* panel = Panel();
  auto* row = panel->AddComponent<HorizontalLayoutGroup>();
  // With control off the group moves the children but leaves their sizes, so the boxes must keep
  // the sizes they are made with below.
  row->SetChildControlWidth(false);
  row->SetChildControlHeight(false);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  row->SetSpacing(10);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  GameObject* a = MakeBox("A", panel, {0, 0}, {100, 50});
  GameObject* b = MakeBox("B", panel, {0, 0}, {80, 30});
  Canvas::ForceUpdateCanvases();
  // 190 wide in 400: 105 free on each side; each centred vertically in the 600 high panel.
  ExpectPlaced(a, {205, 425, 100, 50});
  // B's left is 205 + 100 + 10 = 315, and its top is 700 - (600 - 30) / 2 = 415.
  ExpectPlaced(b, {315, 415, 80, 30});
  row->SetChildAlignment(TextAnchor::LowerRight);
  Canvas::ForceUpdateCanvases();
  // The pair now ends at the panel's right edge, 500 - 80 = 420, and B rests on the bottom edge at
  // 100, so its top is 130.
  ExpectPlaced(b, {420, 130, 80, 30});
}

TEST_F(LayoutTest, FlexibleSharesSplitTheSpaceLeft) {
  GameObject* panel = Panel();
  auto* row = panel->AddComponent<HorizontalLayoutGroup>();
  row->SetChildForceExpandWidth(false);
  GameObject* a = GameObject::CreateWith<RectTransform>("A", panel);
  GameObject* b = GameObject::CreateWith<RectTransform>("B", panel);
  auto* ea = a->AddComponent<LayoutElement>();
  auto* eb = b->AddComponent<LayoutElement>();
  // A has no preferred width, so its minimum of 40 serves as its base; B's base is its preferred
  // 60.
  ea->SetMinWidth(40);
  ea->SetFlexibleWidth(1);
  eb->SetPreferredWidth(60);
  eb->SetFlexibleWidth(2);
  Canvas::ForceUpdateCanvases();
  // 400 - (40 + 60) = 300 shared 1:2.
  EXPECT_NEAR(Place(a).width, 140, 1e-3);
  // 60 + 300 * 2 / 3 = 260, and B starts where A ends, at 100 + 140.
  EXPECT_NEAR(Place(b).width, 260, 1e-3);
  EXPECT_NEAR(Place(b).left, 240, 1e-3);
  // Force-expanded height fills the panel.
  EXPECT_NEAR(Place(a).height, 600, 1e-3);
  // Ignoring layout takes a child out.
  ea->SetIgnoreLayout(true);
  Canvas::ForceUpdateCanvases();
  // B is now the one child that counts: its base of 60 plus the whole remaining 340.
  EXPECT_NEAR(Place(b).width, 400, 1e-3);
}

struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  // Zero leaves the grid's constraint count untouched, as in the flexible case.
  int count;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  std::vector<std::pair<int, int>> cells;  // column, row of each child (row 0 at the top)
};

TEST_F(LayoutTest, GridPlacesCellsByConstraintCornerAndAxis) {
  using G = GridLayoutGroup;
  // Five children leave the last line short, which tells the fill directions apart: with two rows,
  // filling by columns puts the second child at (0, 1), filling by rows at (1, 0). The three
  // columns there come from 5 / 2 rounded up. From the lower right the first child takes (2, 1)
  // and the short line ends up on top.
  const GridCase cases[] = {
      {"three columns", G::Constraint::FixedColumnCount, 3, G::Corner::UpperLeft, G::Axis::Horizontal,
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
      {"two rows filled by columns", G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Vertical,
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
      {"two rows filled by rows", G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Horizontal,
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
      {"from the lower right", G::Constraint::FixedColumnCount, 3, G::Corner::LowerRight, G::Axis::Horizontal,
       {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}}},
      {"flexible fits the width", G::Constraint::Flexible, 0, G::Corner::UpperLeft, G::Axis::Horizontal,
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Less the left padding of 5, 335 is usable. Three cells with two gaps need 320 and a fourth
    // would need 430, so the flexible grid settles on three columns.
    GameObject* panel = MakeRect("Grid", canvasObject(), {100, 100}, {340, 600});
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 80});
    grid->SetSpacing({10, 20});
    grid->SetPadding({5, 0, 10, 0});
    grid->SetConstraint(c.constraint);
    if (c.count) grid->SetConstraintCount(c.count);
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    std::vector<GameObject*> cards;
    // The boxes start at 10 x 10, so the 100 x 80 checked below has to come from the cell size.
    for (int i = 0; i < 5; ++i) cards.push_back(MakeBox("Card" + std::to_string(i), panel, {0, 0}, {10, 10}));
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 5; ++i) {
      auto [col, row] = c.cells[i];
      // One step is a cell plus its spacing, 110 across and 100 down, so cell (0, 1) has its
      // top-left corner at (105, 590). The same origin serves the lower-right case: the start
      // corner changes the order inside the block, not where the block sits.
      ExpectPlaced(cards[i], {100 + 5 + col * 110.0f, 700 - 10 - row * 100.0f, 100, 80});
    }
    // The next case builds its panel on the same spot, so this one goes first.
    DestroyImmediate(panel);
  }
}

TEST_F(LayoutTest, GridWithFixedRowsReportsItsWidth) {
  GameObject* panel = Panel();
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({100, 80});
  grid->SetSpacing({10, 10});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  // Five cells in two rows need three columns.
  grid->SetConstraintCount(2);
  for (int i = 0; i < 5; ++i) MakeRect("Card", panel, {0, 0}, {10, 10});
  // The fitter sits on the grid's own object and turns the size the grid prefers into the size of
  // the panel.
  auto* fitter = panel->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Canvas::ForceUpdateCanvases();
  // Three cells with two gaps make 320 and two cells with one gap make 170; the 10 taken off is
  // the gap after the last cell.
  EXPECT_NEAR(Rt(panel)->rect().width, 3 * 110 - 10, 1e-3);
  EXPECT_NEAR(Rt(panel)->rect().height, 2 * 90 - 10, 1e-3);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAScrolledContentWithItsRows) {
  GameObject* viewport = Panel();
  GameObject* content = GameObject::CreateWith<RectTransform>("Content", viewport);
  RectTransform* crt = Rt(content);
  // Anchors and pivot lie on the viewport's top edge, so the content takes the viewport's width
  // and grows downwards as its height changes.
  crt->SetAnchors({0, 1}, {1, 1});
  crt->SetPivot({0.5f, 1});
  crt->SetSizeDelta({0, 0});
  auto* group = content->AddComponent<VerticalLayoutGroup>();
  group->SetSpacing(10);
  group->SetPadding({0, 0, 5, 5});
  group->SetChildForceExpandHeight(false);
  // Just the height is fitted; the width stays with the anchors, which keeps the rows 400 wide.
  content->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i) {
    GameObject* row = GameObject::CreateWith<RectTransform>("Row" + std::to_string(i), content);
    row->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    rows.push_back(row);
  }
  StepFrames(1);
  EXPECT_NEAR(crt->rect().height, 5 + 3 * 50 + 2 * 10 + 5, 1e-3);
  // Each row above takes 50 + 10, so the third starts 5 + 120 below the viewport's top, at 575.
  ExpectPlaced(rows[2], {100, 700 - 5 - 2 * 60, 400, 50});

  // A row without graphics hidden: the layout notices on the next frame.
  rows[1]->SetActive(false);
  StepFrames(1);
  // The hidden row takes one gap with it, so 180 becomes 120.
  EXPECT_NEAR(crt->rect().height, 5 + 2 * 50 + 10 + 5, 1e-3);
  // A new row made and parented later.
  GameObject* extra = GameObject::CreateWith<RectTransform>("Extra", content);
  extra->AddComponent<LayoutElement>()->SetPreferredHeight(100);
  StepFrames(1);
  EXPECT_NEAR(crt->rect().height, 5 + 50 + 50 + 100 + 2 * 10 + 5, 1e-3);
  // Destroying a row shrinks it back.
  Destroy(extra);
  // Destroy is not the immediate kind, so the removal gets one frame more than the changes above.
  StepFrames(2);
  EXPECT_NEAR(crt->rect().height, 5 + 2 * 50 + 10 + 5, 1e-3);
}

TEST_F(LayoutTest, LayoutElementCapsALabelThatThenWraps) {
  // No group is involved: the label hangs from the canvas and the fitter on the same object sizes
  // it.
  GameObject* label = Label("Label", canvasObject(), 500);
  auto* fitter = label->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  StepFrames(1);
  EXPECT_NEAR(Rt(label)->rect().width, 500, 1e-3);
  EXPECT_NEAR(Rt(label)->rect().height, 20, 1e-3);

  // The cap has to outrank the label, because at equal priority the larger 500 would win. It sets
  // no preferred height, so that still comes from the label, wrapped at the new width: 500 / 360
  // rounds up to two lines.
  auto* cap = label->AddComponent<LayoutElement>();
  cap->SetPreferredWidth(360);
  StepFrames(1);
  EXPECT_NEAR(Rt(label)->rect().width, 360, 1e-3);
  EXPECT_NEAR(Rt(label)->rect().height, 40, 1e-3);
  // A direct query must give the same width the fitter applied.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(Rt(label)), 360);

  // Nothing here asks for a rebuild, so the removal itself has to bring the label's own width
  // back.
  DestroyImmediate(cap);
  StepFrames(1);
  EXPECT_NEAR(Rt(label)->rect().width, 500, 1e-3);
  EXPECT_NEAR(Rt(label)->rect().height, 20, 1e-3);
}

TEST_F(LayoutTest, ForceRebuildAppliesAtOnce) {
  GameObject* panel = Panel();
  panel->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  GameObject* a = Label("A", panel, 100);
  GameObject* b = Label("B", panel, 100);
  // No frame passes in this test; the children must be in place when the call returns.
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(panel));
  ExpectPlaced(b, {100, 680, 400, 20});
  L(a)->SetLength(1000);  // three lines
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(panel));
  // 1000 / 400 rounds up to three lines, so B starts at 700 - 60 = 640.
  ExpectPlaced(b, {100, 640, 400, 20});
}

TEST_F(LayoutTest, RebuildFromAFitterAboveAGroupSeesItsCurrentChildren) {
  GameObject* outer = Panel();
  outer->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::Unconstrained);
  GameObject* inner = MakeStretched("Inner", outer, false);
  inner->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  GameObject* a = Label("A", inner, 100);
  GameObject* b = Label("B", inner, 100);
  StepFrames(1);
  ExpectPlaced(b, {100, 680, 400, 20});
  DestroyImmediate(a);
  // No frame runs between the destruction and this call, so the rebuild has to walk from the outer
  // rect down to the inner group and collect its children afresh. With the list from the last
  // frame, B would stay at 680 below a hole.
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(outer));
  ExpectPlaced(b, {100, 700, 400, 20});
}

TEST_F(LayoutTest, NestedGroupsFollowAChangeDeepInside) {
  GameObject* panel = Panel();
  auto* column = panel->AddComponent<VerticalLayoutGroup>();
  column->SetChildForceExpandHeight(false);
  std::vector<GameObject*> labels;
  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i) {
    GameObject* row = GameObject::CreateWith<RectTransform>("Row" + std::to_string(i), panel);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->SetChildForceExpandWidth(false);
    h->SetChildForceExpandHeight(false);  // else the row reports a flexible height and fills the column
    // Labels are stored in pairs: index 2 * i is a row's name and 2 * i + 1 its value.
    labels.push_back(Label("Name" + std::to_string(i), row, 100));
    labels.push_back(Label("Value" + std::to_string(i), row, 100));
    rows.push_back(row);
  }
  StepFrames(1);
  ExpectPlaced(rows[2], {100, 660, 400, 20});
  ExpectPlaced(labels[5], {200, 660, 100, 20});
  // The second row's value grows past the row: both labels shrink in proportion to their
  // preferred widths (100 : 600 of 400), wrap to two lines, the row gets taller, the rows below move.
  L(labels[3])->SetLength(600);
  StepFrames(1);
  // The widths are about 57.1 and 342.9. In both labels length over width is 1.75, hence two lines
  // each. This works only if the widths are settled at each level before the heights are gathered.
  ExpectPlaced(labels[2], {100, 680, 400.0f / 7, 40});
  ExpectPlaced(labels[3], {100 + 400.0f / 7, 680, 2400.0f / 7, 40});
  // 700 - 20 - 40 = 640: the first row is unchanged and the second is now two lines high.
  ExpectPlaced(rows[2], {100, 640, 400, 20});
}

TEST_F(LayoutTest, OnlyTheChangedLayoutIsRecomputed) {
  GameObject* left = MakeRect("Left", canvasObject(), {0, 0}, {400, 600});
  GameObject* right = MakeRect("Right", canvasObject(), {500, 0}, {400, 600});
  left->AddComponent<VerticalLayoutGroup>();
  right->AddComponent<VerticalLayoutGroup>();
  GameObject* a = Label("A", left, 100);
  GameObject* b = Label("B", right, 100);
  StepFrames(1);
  // Taken after the first layout, which does visit B; the three frames stepped below give a stray
  // rebuild time to show up in the count.
  int before = L(b)->horizontalInputs;
  L(a)->SetLength(200);
  StepFrames(3);
  EXPECT_EQ(L(b)->horizontalInputs, before);
  EXPECT_GT(L(a)->horizontalInputs, 0);
}

TEST_F(LayoutTest, TurningTheScreenRefitsAFlexibleGrid) {
  GameObject* area = MakeStretched("Area", canvasObject(), false);
  auto* grid = area->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({300, 100});
  std::vector<GameObject*> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(MakeBox("Cell", area, {0, 0}, {1, 1}));
  StepFrames(1);
  // Four cells take 1200 and a fifth would need 1500, so cell 4 opens the second row at 720 - 100
  // = 620.
  ExpectPlaced(cells[4], {0, 620, 300, 100});  // four columns in 1280
  // Nothing touches the grid itself: the stretched area follows the canvas, and its new width must
  // lead to a new layout.
  Canvas::SetScreenSize(720, 1280);
  StepFrames(1);
  // Two cells take 600 and a third would need 900, so cell 4 opens the third row at 1280 - 200 =
  // 1080.
  ExpectPlaced(cells[4], {0, 1080, 300, 100});  // two columns in 720
}

struct ChildChangeCase {
  const char* name;
  // Gets the map by reference, so a case that adds a child can enter it for the check that
  // follows. A destroyed child's pointer stays in the map, so the expected order must not name it.
  std::function<void(std::map<char, GameObject*>&, GameObject* elsewhere)> change;
  std::string order;  // the children the group places, top first
};

// Plain children (no graphic or layout part of their own to tell the group) that come, go, hide
// or change places: the group sees it by the next frames.
TEST_F(LayoutTest, GroupFollowsPlainChildrenThatChange) {
  const ChildChangeCase cases[] = {
      {"hidden", [](auto& k, GameObject*) { k['B']->SetActive(false); }, "AC"},
      {"hidden and shown in one frame", [](auto& k, GameObject*) {
         // The two calls cancel out within one frame, and B must keep its place between A and C.
         k['B']->SetActive(false);
         k['B']->SetActive(true);
       }, "ABC"},
      {"moved first", [](auto& k, GameObject*) { k['C']->transform()->SetAsFirstSibling(); }, "CAB"},
      {"destroyed", [](auto& k, GameObject*) { Destroy(k['A']); }, "BC"},
      {"moved elsewhere", [](auto& k, GameObject* elsewhere) { k['B']->SetParent(elsewhere, false); }, "AC"},
      {"added", [](auto& k, GameObject*) { k['D'] = MakeRect("D", k['A']->parent(), {0, 0}, {50, 20}); }, "ABCD"},
  };
  GameObject* elsewhere = MakeRect("Elsewhere", canvasObject(), {600, 100}, {100, 100});
  for (const ChildChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* panel = Panel();
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    // Plain rects offer no preferred height, so the group must leave their 20 alone. The width is
    // still controlled and grows from 50 to 400.
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    std::map<char, GameObject*> kids;
    for (char k : std::string("ABC")) kids[k] = MakeRect(std::string(1, k), panel, {0, 0}, {50, 20});
    StepFrames(2);
    ExpectPlaced(kids['C'], {100, 660, 400, 20});
    c.change(kids, elsewhere);
    StepFrames(2);
    // The place in the string is the expected slot: "CAB" wants C at 700, A at 680 and B at 660.
    for (std::size_t i = 0; i < c.order.size(); ++i)
      ExpectPlaced(kids[c.order[i]], {100, 700 - 20.0f * static_cast<float>(i), 400, 20});
    DestroyImmediate(panel);
  }
}

// A component with nothing to do with layout.
class Marker : public Behaviour {};

TEST_F(LayoutTest, LayoutFollowsComponentsSwappedAfterALayout) {
  GameObject* panel = Panel();
  panel->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
  GameObject* a = Label("A", panel, 100);
  GameObject* b = Label("B", panel, 100);
  auto* tall = a->AddComponent<LayoutElement>();
  // The minimum of 50 beats the 20 the label prefers, so B starts at 700 - 50 = 650.
  tall->SetMinHeight(50);
  StepFrames(1);
  ExpectPlaced(b, {100, 650, 400, 20});

  // Each step leaves the object with as many components as before, and the layout read them
  // all in the frame before.
  struct Step {
    const char* what;
    std::function<void()> swap;
    Placed b;
  };
  // The steps run in order and each starts from the components the one before left. The lambdas
  // capture the element pointer by reference, so a later step destroys the element an earlier one
  // made. As the number of components stays the same, a check that compares only counts would miss
  // these swaps.
  std::vector<Step> steps = {
      {"element replaced by a taller one",
       [&] {
         DestroyImmediate(tall);
         tall = a->AddComponent<LayoutElement>();
         tall->SetMinHeight(80);
       },
       {100, 620, 400, 20}},
      {"element replaced by a plain component",
       [&] {
         DestroyImmediate(tall);
         a->AddComponent<Marker>();
         // The rebuild is requested outright, so this step rests on what the layout reads, not on
         // what triggers it. Without an element A falls back to its text height of 20.
         LayoutRebuilder::MarkLayoutForRebuild(Rt(a));
       },
       {100, 680, 400, 20}},
      {"plain component replaced by an element",
       [&] {
         DestroyImmediate(a->GetComponent<Marker>());
         // The pointer still names the element destroyed in the step before, so it is assigned
         // anew before use.
         tall = a->AddComponent<LayoutElement>();
         tall->SetMinHeight(30);
       },
       {100, 670, 400, 20}},
      {"group replaced by a row",
       [&] {
         // The row puts B beside A instead of below it: left 100 + 100 = 200, at the panel's top,
         // as wide as its text.
         DestroyImmediate(panel->GetComponent<VerticalLayoutGroup>());
         auto* row = panel->AddComponent<HorizontalLayoutGroup>();
         row->SetChildForceExpandHeight(false);
         row->SetChildForceExpandWidth(false);
       },
       {200, 700, 100, 20}},
  };
  for (auto& step : steps) {
    step.swap();
    StepFrames(1);
    SCOPED_TRACE(step.what);
    ExpectPlaced(b, step.b);
  }
}

// One layout element on an object: priority, then min, preferred and flexible width (-1 for none).
struct ElementSetup {
  int priority;
  float min, preferred, flexible;
  bool enabled = true;
};

struct SizesCase {
  const char* name;
  std::vector<ElementSetup> elements;
  float min, preferred, flexible;
};

TEST_F(LayoutTest, TheHighestPriorityElementWithAValueGivesEachSize) {
  // Each size is decided on its own: in the third case the preferred 50 comes from priority 1, but
  // min and flexible fall through to priority 0. Zero is a value, unlike -1, so in the fourth case
  // a flexible 0 beats the 9 of the lower priority. Ties may mix elements: 25 and 3 come from the
  // second, 40 from the first. A size nobody gives is 0.
  const SizesCase cases[] = {
      {"None", {}, 0, 0, 0},
      {"One", {{1, 10, 50, 2}}, 10, 50, 2},
      {"NoValueFallsToTheLowerPriority", {{1, -1, 50, -1}, {0, 30, 80, 1}}, 30, 50, 1},
      {"LowerPriorityLoses", {{-1, 5, 500, 9}, {0, 20, 60, 0}}, 20, 60, 0},
      {"TiesTakeTheLargest", {{1, 10, 40, 1}, {1, 25, 30, 3}}, 25, 40, 3},
      {"PreferredIsAtLeastMin", {{1, 70, 40, -1}}, 70, 70, 0},
      {"DisabledOnesDoNotCount", {{2, 99, 99, 99, false}, {1, 10, 20, 1}}, 10, 20, 1},
  };
  GameObject* panel = Panel();
  for (const SizesCase& c : cases) {
    GameObject* go = GameObject::CreateWith<RectTransform>(c.name, panel);
    for (const ElementSetup& setup : c.elements) {
      auto* e = go->AddComponent<LayoutElement>();
      e->SetLayoutPriority(setup.priority);
      e->SetMinWidth(setup.min);
      e->SetPreferredWidth(setup.preferred);
      e->SetFlexibleWidth(setup.flexible);
      e->SetEnabled(setup.enabled);
    }
    const RectTransform* rt = Rt(go);
    // The start values match no case, so an output left unwritten fails even where 0 is expected.
    float min = -5, preferred = -5, flexible = -5;
    // Axis 0 is horizontal. The combined call and the three single getters below must agree.
    LayoutUtility::GetSizes(rt, 0, min, preferred, flexible);
    EXPECT_FLOAT_EQ(min, c.min) << c.name;
    EXPECT_FLOAT_EQ(preferred, c.preferred) << c.name;
    EXPECT_FLOAT_EQ(flexible, c.flexible) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rt), c.min) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), c.preferred) << c.name;
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rt), c.flexible) << c.name;
  }
}

}  // namespace
}  // namespace engine

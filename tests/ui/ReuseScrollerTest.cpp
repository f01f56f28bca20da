/*
 * Checks a scrolling list that reuses a small set of rows for any number of items. NumberList
 * counts the rows it makes and NumberCell records what it was bound to, so the tests can see both
 * placement and reuse. MakeList builds a configured list, SetCellData fills it, and simulated
 * wheel steps move it. A parameterized test runs the same checks over both axes and both
 * directions; the remaining tests cover content size, empty data, reloading, repositioning and
 * rows without length.
 */
#include "ui/ReuseScroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/ScrollRect.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "tests/ui/ControlTest.h"

namespace {

using ReuseScroller::Direction;

// A row that remembers what it was bound to, and whether it was announced first.
class NumberCell : public ReuseScroller::BaseCell<int> {
 public:
  const char* TypeName() const override { return "NumberCell"; }
  int shown = -1;
  int binds = 0;
  bool announced = false;
  // Set when a binding arrives before the creation callback, and never cleared, so an early
  // mistake stays visible after later bindings.
  bool boundBeforeAnnounced = false;
  void UpdateContent(const int& item) override {
    if (!announced) boundBeforeAnnounced = true;
    shown = item;
    ++binds;
  }
};

class NumberList : public ReuseScroller::BaseController<int> {
 public:
  const char* TypeName() const override { return "NumberList"; }
  // A negative value switches this off and gives every row the default size.
  float zeroSizedFrom = -1;  // items from this index on take no length
  int made = 0;

  float GetCellSize(int index) const override {
    if (zeroSizedFrom >= 0 && index >= zeroSizedFrom) return 0;
    return defaultCellSize;
  }
  using BaseController::cellData;
  using BaseController::cells;

 protected:
  // Each call counts one newly made row, which lets the tests put a limit on how many the list
  // creates instead of reusing.
  engine::GameObject* NewCellObject(engine::GameObject* parent) override {
    ++made;
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("row", parent);
    engine::RectTransform::Of(go)->SetSizeDelta({100, 50});
    go->AddComponent<NumberCell>();
    return go;
  }
};

class ReuseScrollerTest : public ControlTest {
 protected:
  static constexpr float kW = 300, kH = 500;

  // A list of the given orientation over a 300 x 500 view at (100, 50).
  NumberList* MakeList(Direction direction, bool reverse, engine::RectOffset pad = {}, float activePadding = 0) {
    engine::GameObject* go = MakeBox("list", canvasObject(), {100, 50}, {kW, kH});
    // Kept inactive while it is set up, so the list starts only once its direction, padding and
    // creation callback are in place.
    go->SetActive(false);
    engine::GameObject* content = MakeRect("content", go, {0, 0}, {0, 0});
    auto* scroll = go->AddComponent<engine::ScrollRect>();
    scroll->SetContent(Rt(content));
    scroll->SetVertical(direction == Direction::Vertical);
    scroll->SetHorizontal(direction == Direction::Horizontal);
    // Clamping and the lack of inertia make the content stop exactly at its ends, which the exact
    // positions and ScrollAllTheWay rely on.
    scroll->SetMovementType(engine::ScrollMovementType::Clamped);
    scroll->SetInertia(false);
    // Default cell size and spacing are left untouched; the expected numbers below take them as
    // 200 and 20.
    auto* list = go->AddComponent<NumberList>();
    list->scrollDirection = direction;
    list->scrollReverse = reverse;
    list->contentPadding = pad;
    list->activePadding = activePadding;
    list->OnCellCreate.Add([](ReuseScroller::BaseCell<int>* cell) { static_cast<NumberCell*>(cell)->announced = true; });
    go->SetActive(true);
    StepFrames(1);
    return list;
  }

  static std::vector<int> Range(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
  }

  // Searches by the item index assigned to the row, not by the value it shows, and returns null
  // when no row holds that index.
  static NumberCell* CellShowing(NumberList* list, int index) {
    for (const auto& ref : list->cells)
      if (ref && ref->dataIndex == index) return static_cast<NumberCell*>(ref.get());
    return nullptr;
  }

  static engine::Vector2 ContentSize(NumberList* list) { return list->scrollRect()->content()->sizeDelta(); }

  // The rows are laid end to end, spacing apart, in data order.
  static void ExpectContiguous(NumberList* list, Direction direction, bool reverse) {
    const NumberCell* prev = nullptr;
    for (const auto& ref : list->cells) {
      const auto* cell = static_cast<const NumberCell*>(ref.get());
      if (prev) {
        EXPECT_EQ(cell->dataIndex, prev->dataIndex + 1);
        float gap = 0;
        // Y grows upward, so in a list running down, the previous row's bottom lies above this
        // row's top: -230 minus -250 gives the spacing of 20.
        if (direction == Direction::Vertical) gap = reverse ? cell->Bottom() - prev->Top() : prev->Bottom() - cell->Top();
        else gap = reverse ? prev->Left() - cell->Right() : cell->Left() - prev->Right();
        EXPECT_NEAR(gap, list->spacing, 1e-3) << "after item " << prev->dataIndex;
      }
      prev = cell;
    }
  }

  // Wheel steps over the list until the content stops moving.
  void ScrollAllTheWay(NumberList* list, engine::Vector2 delta) {
    const engine::Vector2 at = engine::testing::ScreenCenterOf(list->gameObject());
    // The step limit ends the loop even if the content never settles.
    for (int i = 0; i < 200; ++i) {
      const engine::Vector2 before = list->scrollRect()->content()->anchoredPosition();
      engine::testing::Scroll(at, delta);
      if (list->scrollRect()->content()->anchoredPosition() == before) break;
    }
  }
};

struct Orientation {
  const char* name;
  Direction direction;
  bool reverse;
  // Where item 0's leading edge and item 1's leading edge sit, with padding 10/20/30/40
  // (left/right/top/bottom), size 200 and spacing 20.
  float first;
  float second;
  engine::Vector2 wheelToTail;  // a wheel step that moves toward the list's tail
};

class OrientationTest : public ReuseScrollerTest, public ::testing::WithParamInterface<Orientation> {};

// The edge facing the list's head: the top when running down, the bottom when running up, the left
// or right side when horizontal.
float LeadingEdge(const NumberCell* cell, Direction direction, bool reverse) {
  if (direction == Direction::Vertical) return reverse ? cell->Bottom() : cell->Top();
  return reverse ? cell->Right() : cell->Left();
}

TEST_P(OrientationTest, PlacesRowsFromTheHeadSizesTheContentAndComesBackToTheStart) {
  const Orientation o = GetParam();
  const engine::RectOffset pad{10, 20, 30, 40};
  NumberList* list = MakeList(o.direction, o.reverse, pad);

  list->SetCellData(Range(3));
  StepFrames(1);
  // Padding along the scroll axis: 30 + 40 for vertical lists, 10 + 20 for horizontal ones.
  const float padAlong = o.direction == Direction::Vertical ? 70.0f : 30.0f;
  const float viewLength = o.direction == Direction::Vertical ? kH : kW;
  const engine::Vector2 size = ContentSize(list);
  // Three rows of 200 with two gaps of 20 make 640. With padding that is 710 against a view of
  // 500, or 670 against 300, so the rows decide here and not the view.
  EXPECT_FLOAT_EQ(o.direction == Direction::Vertical ? size.y : size.x, std::max(640.0f + padAlong, viewLength));

  ASSERT_NE(CellShowing(list, 0), nullptr);
  EXPECT_NEAR(LeadingEdge(CellShowing(list, 0), o.direction, o.reverse), o.first, 1e-3);
  ASSERT_NE(CellShowing(list, 1), nullptr);
  EXPECT_NEAR(LeadingEdge(CellShowing(list, 1), o.direction, o.reverse), o.second, 1e-3);
  // Across the axis the rows keep the padding.
  const engine::RectTransform* r0 = CellShowing(list, 0)->rect();
  if (o.direction == Direction::Vertical) {
    EXPECT_FLOAT_EQ(r0->offsetMin().x, 10);
    // The far side's offset is measured back from the parent's edge, hence the negative padding.
    EXPECT_FLOAT_EQ(r0->offsetMax().x, -20);
  } else {
    EXPECT_FLOAT_EQ(r0->offsetMin().y, 40);
    EXPECT_FLOAT_EQ(r0->offsetMax().y, -30);
  }
  for (const auto& ref : list->cells) EXPECT_FALSE(static_cast<NumberCell*>(ref.get())->boundBeforeAnnounced);

  // A long list: scrolled to the end the last item shows; back at the start item 0 is in place.
  const int madeForLongList = list->made;
  list->SetCellData(Range(40));
  StepFrames(1);
  ScrollAllTheWay(list, o.wheelToTail);
  EXPECT_NE(CellShowing(list, 39), nullptr);
  EXPECT_TRUE(CellShowing(list, 39)->gameObject()->activeSelf());
  ExpectContiguous(list, o.direction, o.reverse);
  ScrollAllTheWay(list, o.wheelToTail * -1.0f);
  ASSERT_NE(CellShowing(list, 0), nullptr);
  EXPECT_NEAR(LeadingEdge(CellShowing(list, 0), o.direction, o.reverse), o.first, 1e-3);
  EXPECT_EQ(CellShowing(list, 0)->shown, 0);
  ExpectContiguous(list, o.direction, o.reverse);
  // Resets and scrolling rebind rows: every row ever made is in use, and no more than
  // view / (row + spacing) + 2 of them.
  const float view = o.direction == Direction::Vertical ? kH : kW;
  EXPECT_LE(madeForLongList, list->made);
  EXPECT_EQ(static_cast<std::size_t>(list->made), list->cells.size());
  // The division is cut to a whole number: 500 / 220 gives 2, so at most 4 rows, and 300 / 220
  // gives 1, so at most 3.
  EXPECT_LE(list->cells.size(), static_cast<std::size_t>(view / 220) + 2);
}

// The second edge is always one row and one gap, 220, further from the head: -30 - 220 = -250
// going down, 40 + 220 = 260 going up.
INSTANTIATE_TEST_SUITE_P(
    AllFour, OrientationTest,
    ::testing::Values(Orientation{"Vertical", Direction::Vertical, false, -30, -250, {0, -100}},
                      Orientation{"VerticalReversed", Direction::Vertical, true, 40, 260, {0, 100}},
                      Orientation{"Horizontal", Direction::Horizontal, false, 10, 230, {-100, 0}},
                      Orientation{"HorizontalReversed", Direction::Horizontal, true, -20, -240, {100, 0}}),
    [](const ::testing::TestParamInfo<Orientation>& info) { return std::string(info.param.name); });

TEST_F(ReuseScrollerTest, ThreeRowsOfTwoHundredMakeTheContentAtLeast640High) {
  NumberList* list = MakeList(Direction::Vertical, false);
  Rt(list->gameObject())->SetSizeDelta({kW, 800});
  list->SetCellData(Range(3));
  EXPECT_FLOAT_EQ(ContentSize(list).y, 800);
  Rt(list->gameObject())->SetSizeDelta({kW, 400});
  // Resizing the view is followed by a reload so that the content size is worked out again. The
  // rows need 640, which now exceeds the view of 400; before, the view of 800 set the size.
  list->ReloadData(true);
  EXPECT_FLOAT_EQ(ContentSize(list).y, 640);
}

TEST_F(ReuseScrollerTest, AnEmptyListHasOnlyHiddenRowsCoveringTheView) {
  NumberList* list = MakeList(Direction::Vertical, false);
  list->SetCellData({});
  StepFrames(1);
  EXPECT_FLOAT_EQ(ContentSize(list).y, kH);
  ASSERT_FALSE(list->cells.empty());
  for (const auto& ref : list->cells) {
    EXPECT_FALSE(ref->gameObject()->activeSelf());
    // Rows without an item are never bound, so UpdateContent does not see an index outside the
    // data.
    EXPECT_EQ(static_cast<NumberCell*>(ref.get())->binds, 0);
  }
  // Rows past the data still cover the view: 500 high, rows of 200 and 20 apart.
  EXPECT_GE(-list->cells.back()->Bottom() + list->spacing, kH);
}

TEST_F(ReuseScrollerTest, RowCountStaysBoundedWhateverTheLength) {
  // The limit is the same for both lengths: (500 + 200) / 220 is cut to 3, plus 2 makes 5 rows.
  for (int length : {10, 1000}) {
    NumberList* list = MakeList(Direction::Vertical, false, {}, 100);
    list->SetCellData(Range(length));
    StepFrames(1);
    ScrollAllTheWay(list, {0, -150});
    // (view + 2 x active padding) / (row + spacing) + 2
    EXPECT_LE(list->made, static_cast<int>((kH + 200) / 220) + 2) << length;
    // The next list is built in the same place, so this one goes first, with a frame for the
    // removal to take effect.
    Destroy(list->gameObject());
    StepFrames(1);
  }
}

TEST_F(ReuseScrollerTest, ReloadInPlaceRebindsTheShownRowsWithoutMoving) {
  NumberList* list = MakeList(Direction::Vertical, false);
  list->SetCellData(Range(30));
  StepFrames(1);
  engine::testing::Scroll(engine::testing::ScreenCenterOf(list->gameObject()), {0, -700});
  const engine::Vector2 at = list->scrollRect()->content()->anchoredPosition();
  // Past 600 the first rows have left the view, so an unwanted jump back to the start would show
  // in the checks below.
  ASSERT_GT(at.y, 600);
  const int firstShown = list->cells.front()->dataIndex;
  ASSERT_GT(firstShown, 0);

  // New contents, same count: the rows shown now show them, in place.
  for (int& v : list->cellData) v += 100;
  // False asks for a reload that keeps the scroll position, unlike the resetting reload used for
  // the content size.
  list->ReloadData(false);
  EXPECT_EQ(list->scrollRect()->content()->anchoredPosition(), at);
  EXPECT_EQ(list->cells.front()->dataIndex, firstShown);
  EXPECT_EQ(static_cast<NumberCell*>(list->cells.front().get())->shown, firstShown + 100);
  ExpectContiguous(list, Direction::Vertical, false);
}

TEST_F(ReuseScrollerTest, PuttingTheContentBackAfterAResetShowsTheRowsOfThatPlace) {
  NumberList* list = MakeList(Direction::Vertical, false);
  list->SetCellData(Range(30));
  StepFrames(1);
  engine::testing::Scroll(engine::testing::ScreenCenterOf(list->gameObject()), {0, -2000});
  const engine::Vector2 at = list->scrollRect()->content()->anchoredPosition();
  ASSERT_GT(at.y, 1500);

  list->SetCellData(Range(30));
  // SetCellData has gone back to the start, so the saved position must be applied after it; the
  // other way round it would be lost.
  list->SetContentPosition(at);
  // Without a frame in between: the rows of that place are bound at once.
  const int expectFirst = static_cast<int>(at.y / 220);
  // Items start every 220 units, so a position of 2000, for example, has item 9 at the view's top.
  ASSERT_NE(CellShowing(list, expectFirst), nullptr);
  EXPECT_EQ(CellShowing(list, expectFirst)->shown, expectFirst);
  EXPECT_EQ(CellShowing(list, 0), nullptr);
  ExpectContiguous(list, Direction::Vertical, false);
}

TEST_F(ReuseScrollerTest, RowsOfNoLengthStopFillingWithAWarning) {
  NumberList* list = MakeList(Direction::Vertical, false);
  // With spacing left in, even rows of no length would extend the list and the fill would end by
  // itself.
  list->spacing = 0;
  // Items 0 and 1 cover 400 of the 500 high view, and nothing after them adds length, so filling
  // until the view is covered would never finish.
  list->zeroSizedFrom = 2;
  // The capture has to exist before SetCellData, because the warning is expected during that call.
  engine::testing::LogCapture log;
  list->SetCellData(Range(10));
  EXPECT_TRUE(log.Contains("did not lengthen", engine::LogType::Warning));
  EXPECT_LE(list->made, 4);
}

}  // namespace

#include "engine/gui/Scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/RectMask2D.h"
#include "engine/gui/ScrollRect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

// A 20 x 300 bar at (520, 100): a sliding area spanning it and a handle stretched across it.
class ScrollbarTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* go = MakeBox("Scrollbar", canvasObject(), {520, 100}, {20, 300});
    GameObject* area = MakeStretched("Sliding Area", go, false);
    GameObject* h = MakeStretched("Handle", area, true);
    handle = Rt(h);
    bar = go->AddComponent<Scrollbar>();
    bar->SetDirection(ScrollbarDirection::BottomToTop);
    bar->SetHandleRect(handle);
    bar->SetSize(0.25f);
    bar->onValueChanged.Add([this](float v) { values.push_back(v); });
  }

  // A 400 x 300 scroll view at (100, 100) over a 1200 high list anchored at its top, bound to the bar.
  void MakeScrollView() {
    scroll = MakeVerticalList("Scroll View", canvasObject(), {100, 100}, {400, 300}, 1200);
    view = scroll->gameObject();
    content = scroll->content();
    scroll->SetVerticalScrollbar(bar);
    StepFrames(1);
    values.clear();
  }

  Rect HandleBox() const {
    Canvas::ForceUpdateCanvases();
    return handle->worldRect();
  }

  Scrollbar* bar = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> values;
  GameObject* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollbarTest, TheHandleSpansTheSizeAtTheValueInEachDirection) {
  struct Case {
    ScrollbarDirection direction;
    Vector2 anchorMin, anchorMax;
  };
  // value 0.25, size 0.5: the handle starts a quarter of the free half along the direction.
  const Case cases[] = {
      {ScrollbarDirection::BottomToTop, {0, 0.125f}, {1, 0.625f}},
      {ScrollbarDirection::TopToBottom, {0, 0.375f}, {1, 0.875f}},
      {ScrollbarDirection::LeftToRight, {0.125f, 0}, {0.625f, 1}},
      {ScrollbarDirection::RightToLeft, {0.375f, 0}, {0.875f, 1}},
  };
  for (const auto& c : cases) {
    handle->SetAnchors({0, 0}, {1, 1});
    bar->SetDirection(c.direction);
    bar->SetSize(0.5f);
    bar->SetValue(0.25f);
    EXPECT_NEAR(handle->anchorMin().x, c.anchorMin.x, 1e-5) << static_cast<int>(c.direction);
    EXPECT_NEAR(handle->anchorMin().y, c.anchorMin.y, 1e-5) << static_cast<int>(c.direction);
    EXPECT_NEAR(handle->anchorMax().x, c.anchorMax.x, 1e-5) << static_cast<int>(c.direction);
    EXPECT_NEAR(handle->anchorMax().y, c.anchorMax.y, 1e-5) << static_cast<int>(c.direction);
  }
  bar->SetValue(7);
  EXPECT_EQ(bar->value(), 1);
  bar->SetSize(-1);
  EXPECT_EQ(bar->size(), 0);
}

TEST_F(ScrollbarTest, DraggingTheHandleFollowsThePointerAndAPressBesideItPages) {
  // Size 0.25 of 300: a 75 high handle over 225 of travel, at the bottom for value 0.
  EXPECT_NEAR(HandleBox().yMin(), 100, 1e-3);
  testing::Drag({530, 120}, {530, 120 + 90});
  EXPECT_NEAR(bar->value(), 90.0f / 225, 1e-3);
  EXPECT_NEAR(HandleBox().yMin(), 190, 0.5);
  testing::Drag({530, 200}, {530, 900});  // past the end
  EXPECT_EQ(bar->value(), 1);
  EXPECT_EQ(values.back(), 1);

  // A press below the handle moves it one handle length down, until it reaches the press.
  values.clear();
  for (float expected : {150.0f, 75.0f, 50.0f, 50.0f}) {
    testing::ClickAt({530, 150});
    EXPECT_NEAR(bar->value() * 225, expected, 1e-2);  // the handle's bottom above the area's
  }
  EXPECT_EQ(values.size(), 3u);  // the last press was on the handle

  bar->SetInteractable(false);
  testing::Drag({530, 160}, {530, 390});
  EXPECT_NEAR(bar->value() * 225, 50, 1e-2);
}

TEST_F(ScrollbarTest, ABoundScrollViewAndItsBarMoveEachOther) {
  MakeScrollView();
  // At the top of the list: value 1, a quarter of it visible.
  EXPECT_EQ(bar->value(), 1);
  EXPECT_NEAR(bar->size(), 0.25f, 1e-5);

  // Dragging the list moves the bar (without the bar reporting it).
  testing::Drag({300, 200}, {300, 200 + 450}, 0.5);
  StepFrames(1);
  scroll->StopMovement();
  const float position = scroll->verticalNormalizedPosition();
  EXPECT_LT(position, 1);
  EXPECT_NEAR(bar->value(), position, 1e-4);
  EXPECT_TRUE(values.empty());

  // Dragging the bar or setting its value from code scrolls the list.
  const float handleTop = HandleBox().yMax();
  testing::Drag({530, handleTop - 5}, {530, 95});
  EXPECT_EQ(bar->value(), 0);
  EXPECT_NEAR(content->anchoredPosition().y, 900, 0.5);
  bar->SetValue(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 450, 0.5);
  StepFrames(1);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);

  // The list grows: the visible share follows.
  content->SetSizeDelta({0, 3000});
  StepFrames(1);
  EXPECT_NEAR(bar->size(), 0.1f, 1e-4);

  // Unbound, the two no longer talk.
  scroll->SetVerticalScrollbar(nullptr);
  const float before = scroll->verticalNormalizedPosition();
  bar->SetValue(0);
  EXPECT_EQ(scroll->verticalNormalizedPosition(), before);
  scroll->SetVerticalNormalizedPosition(1);
  StepFrames(1);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(ScrollbarTest, TemplatesBindABarByItsFields) {
  constexpr const char* kView = R"({"template": {
    "name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                              "anchoredPosition": [100, 100], "sizeDelta": [440, 300]},
    "children": [
      {"name": "View", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [400, 0]},
       "components": [
         {"type": "Graphic"}, {"type": "RectMask2D"},
         {"type": "ScrollRect", "content": "View/Content", "horizontal": false, "verticalScrollbar": "Bar"}],
       "children": [
         {"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 600]}}]},
      {"name": "Bar", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5], "sizeDelta": [20, 0]},
       "components": [
         {"type": "Graphic"},
         {"type": "Scrollbar", "handleRect": "Bar/Area/Handle", "direction": "BottomToTop", "value": 1, "size": 0.3}],
       "children": [
         {"name": "Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
          "children": [{"name": "Handle", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                        "components": [{"type": "Graphic"}]}]}]}
    ]}})";
  auto tpl = Template::Parse(kView, "Panel.json", "Panel");
  GameObject* panel = Instantiate(tpl, canvasObject());
  auto* scrollRect = panel->Find("View")->GetComponent<ScrollRect>();
  auto* scrollbar = panel->Find("Bar")->GetComponent<Scrollbar>();
  ASSERT_NE(scrollbar, nullptr);
  EXPECT_EQ(scrollRect->verticalScrollbar(), scrollbar);
  EXPECT_EQ(scrollbar->direction(), ScrollbarDirection::BottomToTop);
  StepFrames(1);
  EXPECT_NEAR(scrollbar->size(), 0.5f, 1e-5);  // the view shows 300 of 600
  scrollbar->SetValue(0);
  EXPECT_NEAR(scrollRect->content()->anchoredPosition().y, 300, 0.5);
}

}  // namespace
}  // namespace engine

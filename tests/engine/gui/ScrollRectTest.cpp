#include "engine/gui/ScrollRect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/RectMask2D.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

// A 400 x 300 viewport at (100, 100) showing a 1000 high list anchored at its top.
class ScrollRectTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scroll = MakeVerticalList("Scroll View", canvasObject(), {100, 100}, {400, 300}, 1000);
    view = scroll->gameObject();
    content = scroll->content();
    scroll->onValueChanged.Add([this](Vector2 p) { changes.push_back(p); });
    StepFrames(1);
    changes.clear();  // the content was set after the scroll view: reported once
  }
  float y() const { return content->anchoredPosition().y; }

  GameObject* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContentAtOnce) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 700);  // the bottom of the list at the bottom of the view
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  scroll->SetNormalizedPosition({0.3f, 0.5f});
  EXPECT_FLOAT_EQ(y(), 350);
  EXPECT_EQ(content->anchoredPosition().x, 0);  // no room across: x stays
  EXPECT_TRUE(changes.empty());
  StepFrames(1);
  ASSERT_EQ(changes.size(), 1u);  // reported once, with where it is now
  EXPECT_FLOAT_EQ(changes[0].y, 0.5f);
  StepFrames(3);
  EXPECT_EQ(changes.size(), 1u);

  // a list shorter than the view rests at the top whatever is asked
  content->SetSizeDelta({0, 100});
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, DragMovesTheContentAndInertiaGlidesToAStop) {
  scroll->SetMovementType(ScrollMovementType::Clamped);
  testing::Drag({300, 150}, {300, 350});
  float released = y();
  EXPECT_GT(released, 150);  // followed the finger up, less the drag threshold
  EXPECT_LE(released, 200);
  ASSERT_FALSE(changes.empty());
  EXPECT_LT(changes.back().y, 1);
  StepFrames(2);
  EXPECT_GT(y(), released);  // still gliding after the finger left
  EXPECT_GT(scroll->velocity().y, 0);
  StepSeconds(6);
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
  float rest = y();
  StepSeconds(1);
  EXPECT_EQ(y(), rest);
  EXPECT_LE(rest, 700);

  // without inertia the content stops where the finger left it
  scroll->SetInertia(false);
  scroll->SetVerticalNormalizedPosition(1);
  testing::Drag({300, 150}, {300, 350});
  float left = y();
  StepSeconds(1);
  EXPECT_EQ(y(), left);
}

TEST_F(ScrollRectTest, ElasticPullsPastTheEdgeAndSpringsBack) {
  std::vector<float> during;
  scroll->onValueChanged.Add([&](Vector2) { during.push_back(y()); });
  testing::Drag({300, 350}, {300, 150});  // pull down at the top
  ASSERT_FALSE(during.empty());
  float deepest = *std::min_element(during.begin(), during.end());
  EXPECT_LT(deepest, -20);
  EXPECT_GT(deepest, -190);  // pulled less than the finger moved
  StepSeconds(1.5);
  EXPECT_NEAR(y(), 0, 0.5f);

  scroll->SetMovementType(ScrollMovementType::Clamped);
  during.clear();
  testing::Drag({300, 350}, {300, 150});
  for (float v : during) EXPECT_GT(v, -1e-3f);
  EXPECT_NEAR(y(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, ScrollWheelMovesByItsSensitivity) {
  scroll->SetMovementType(ScrollMovementType::Clamped);
  scroll->SetScrollSensitivity(40);
  testing::Scroll({300, 250}, {0, -1});  // towards the user: further down the list
  EXPECT_FLOAT_EQ(y(), 40);
  testing::Scroll({300, 250}, {0, 3});
  EXPECT_FLOAT_EQ(y(), 0);  // clamped at the top
  testing::Scroll({700, 250}, {0, -1});  // outside the view
  EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollRectTest, DraggingOverAButtonScrollsWithoutClicking) {
  GameObject* row = MakeBox("Row", content->gameObject(), {0, 900}, {400, 100});
  int clicks = 0;
  row->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
  testing::Drag({300, 330}, {300, 380});
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(y(), 0);
  testing::Click(row);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine

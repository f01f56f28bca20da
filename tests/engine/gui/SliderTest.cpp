#include "engine/gui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/UiTest.h"

namespace engine {
namespace {

// A 200 wide slider at (100, 100): a fill area and a handle area spanning it.
class SliderTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* go = MakeBox("Slider", canvasObject(), {100, 100}, {200, 20});
    GameObject* fillArea = MakeStretched("Fill Area", go, false);
    fill = Rt(MakeStretched("Fill", fillArea, true));
    GameObject* handleArea = MakeStretched("Handle Area", go, false);
    GameObject* h = GameObject::CreateWith<RectTransform>("Handle", handleArea);
    handle = Rt(h);
    handle->SetSizeDelta({20, 20});
    h->AddComponent<Graphic>();
    slider = go->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->onValueChanged.Add([this](float v) { values.push_back(v); });
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, PressJumpsAndDragFollows) {
  testing::ClickAt({250, 110});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4);
  EXPECT_NEAR(handle->anchorMin().x, 0.75f, 1e-4);
  ASSERT_EQ(values.size(), 1u);

  // gripping the handle off its centre does not jump; the drag moves it by the pointer's travel
  testing::Drag({255, 110}, {215, 110});
  EXPECT_NEAR(slider->value(), 0.55f, 1e-3);
  testing::Drag({215, 110}, {900, 110});  // past the end
  EXPECT_EQ(slider->value(), 1);
}

TEST_F(SliderTest, WholeNumbersRangesAndDirections) {
  slider->SetMinValue(0);
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  testing::ClickAt({163, 110});  // 31.5 % of the way
  EXPECT_EQ(slider->value(), 3);
  values.clear();
  slider->SetValue(3.2f);  // rounds to the same value: no change
  EXPECT_TRUE(values.empty());
  slider->SetValue(42);
  EXPECT_EQ(slider->value(), 10);
  slider->SetValueWithoutNotify(-5);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(values, std::vector<float>{10});

  slider->SetDirection(SliderDirection::RightToLeft);
  testing::ClickAt({150, 110});
  EXPECT_EQ(slider->value(), 8);  // 75 % from the right
  EXPECT_NEAR(fill->anchorMin().x, 0.2f, 1e-4);
  EXPECT_EQ(fill->anchorMax().x, 1);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
  slider->SetInteractable(false);
  testing::ClickAt({250, 110});
  testing::Drag({110, 110}, {290, 110});
  EXPECT_EQ(slider->value(), 0);
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace engine

/*
 * Checks how CanvasScaler turns the screen size into a scale factor and how the canvas rect and
 * anchored children follow from it. AddScaler sets a 1280x720 reference; the tests then change the
 * screen or the scaler and read the factor at once, without stepping a frame. A last fixture
 * changes the device Screen instead and checks that the new size reaches Canvas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;
using ScaleMode = CanvasScaler::ScaleMode;
using MatchMode = CanvasScaler::ScreenMatchMode;

class CanvasScalerTest : public UiTest {
 protected:
  // `match` weighs the two ratios: 0 takes the width ratio, 1 the height ratio. Expand and Shrink
  // pick a ratio themselves.
  CanvasScaler* AddScaler(float match, MatchMode mode = MatchMode::MatchWidthOrHeight) {
    auto* s = canvasObject()->AddComponent<CanvasScaler>();
    s->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    s->SetReferenceResolution({1280, 720});
    s->SetScreenMatchMode(mode);
    s->SetMatchWidthOrHeight(match);
    return s;
  }
};

struct ScreenCase {
  int width, height;
  float match;
  float expected;
};

// The factor is (width / 1280)^(1 - match) * (height / 720)^match. For 2560x720 at 0.5 that is
// sqrt(2 * 1) = 1.414, where a plain average would give 1.5.
TEST_F(CanvasScalerTest, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
  const ScreenCase cases[] = {
      {1280, 720, 0, 1},          {1280, 720, 0.5f, 1},        {1280, 720, 1, 1},
      {1920, 1080, 0, 1.5f},      {1920, 1080, 0.5f, 1.5f},    {1920, 1080, 1, 1.5f},
      {720, 1280, 0, 0.5625f},    {720, 1280, 0.5f, 1},        {720, 1280, 1, 1280.0f / 720.0f},
      {2560, 720, 0.5f, std::sqrt(2.0f)},
  };
  CanvasScaler* scaler = AddScaler(0);
  GameObject* fill = MakeStretched("Fill", canvasObject(), true);
  for (const auto& c : cases) {
    Canvas::SetScreenSize(c.width, c.height);
    scaler->SetMatchWidthOrHeight(c.match);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    EXPECT_NEAR(canvas()->scaleFactor(), c.expected, 1e-4);
    // The canvas covers the screen in its own units; its stretched child covers the screen pixels.
    Rect r = Rt(canvasObject())->rect();
    EXPECT_NEAR(r.width * c.expected, c.width, 1e-2);
    EXPECT_NEAR(r.height * c.expected, c.height, 1e-2);
    auto corners = Rt(fill)->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2);
    EXPECT_NEAR(corners[0].y, 0, 1e-2);
    EXPECT_NEAR(corners[2].x, c.width, 1e-2);
    EXPECT_NEAR(corners[2].y, c.height, 1e-2);
  }
}

TEST_F(CanvasScalerTest, ExpandAndShrinkTakeTheSmallerAndLargerRatio) {
  CanvasScaler* scaler = AddScaler(0, MatchMode::Expand);
  // The ratios are 720 / 1280 = 0.5625 and 1280 / 720 = 1.778. Expand takes the first, so the
  // whole reference area fits on the screen; Shrink takes the second.
  Canvas::SetScreenSize(720, 1280);
  EXPECT_NEAR(canvas()->scaleFactor(), 0.5625f, 1e-5);
  scaler->SetScreenMatchMode(MatchMode::Shrink);
  EXPECT_NEAR(canvas()->scaleFactor(), 1280.0f / 720.0f, 1e-5);
}

TEST_F(CanvasScalerTest, ConstantPixelSizeUsesItsFactorAndIgnoresTheScreen) {
  // No mode is set, so this also shows that constant pixel size is the default.
  auto* s = canvasObject()->AddComponent<CanvasScaler>();
  s->SetScaleFactor(2);
  EXPECT_FLOAT_EQ(canvas()->scaleFactor(), 2);
  Canvas::SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(canvas()->scaleFactor(), 2);
  EXPECT_NEAR(Rt(canvasObject())->rect().width, 960, 1e-3);
  s->SetScaleFactor(-1);  // refused
  EXPECT_FLOAT_EQ(canvas()->scaleFactor(), 2);
}

TEST_F(CanvasScalerTest, TurningThePortraitKeepsAnchoredControlsInTheirCorner) {
  AddScaler(0.5f);
  GameObject* button = GameObject::CreateWith<RectTransform>("Close", canvasObject());
  RectTransform* rt = Rt(button);
  // With anchors and pivot all at the top right, the anchored position is the offset between the
  // button's top right corner and the screen's.
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetSizeDelta({100, 50});
  rt->SetAnchoredPosition({-10, -10});

  Canvas::SetScreenSize(1920, 1080);  // factor 1.5
  auto c = rt->GetWorldCorners();
  // Corner 2 is the top right and corner 0 the bottom left. The offset of 10 units becomes 10 *
  // 1.5 = 15 pixels and the width 100 * 1.5 = 150.
  EXPECT_NEAR(c[2].x, 1920 - 15, 1e-2);
  EXPECT_NEAR(c[2].y, 1080 - 15, 1e-2);
  EXPECT_NEAR(c[2].x - c[0].x, 150, 1e-2);

  Canvas::SetScreenSize(720, 1280);  // factor 1
  c = rt->GetWorldCorners();
  EXPECT_NEAR(c[2].x, 710, 1e-2);
  EXPECT_NEAR(c[2].y, 1270, 1e-2);
  EXPECT_NEAR(c[2].x - c[0].x, 100, 1e-2);

  // A click follows the button to its new place.
  EXPECT_TRUE(button->AddComponent<Graphic>());
  // The button now covers x 610 to 710 and y 1220 to 1270. The second point is where it was on the
  // wide screen.
  EXPECT_TRUE(testing::ClickAt({700, 1260}));
  EXPECT_FALSE(testing::ClickAt({1900, 1060}));
}

TEST_F(CanvasScalerTest, ChangingTheReferenceResolutionRescales) {
  CanvasScaler* scaler = AddScaler(0.5f);
  Canvas::SetScreenSize(720, 1280);
  scaler->SetReferenceResolution({720, 1280});
  EXPECT_NEAR(canvas()->scaleFactor(), 1, 1e-5);
  Canvas::SetScreenSize(1280, 720);
  scaler->SetReferenceResolution({1280, 720});
  EXPECT_NEAR(canvas()->scaleFactor(), 1, 1e-5);
  // The width ratio divides by this value, so zero is turned down and the previous reference stays
  // in force.
  scaler->SetReferenceResolution({0, 720});  // refused with a warning
  EXPECT_TRUE(log_->Contains("reference resolution", LogType::Warning));
  EXPECT_EQ(scaler->referenceResolution(), Vector2(1280, 720));
}

}  // namespace
}  // namespace engine

#include "engine/device/Screen.h"
#include "engine/gui/Canvas.h"

namespace engine {
namespace {

// Built on EngineTest, so the test makes its own canvas after setting the device resolution.
class CanvasFollowsScreenTest : public testing::EngineTest {};

TEST_F(CanvasFollowsScreenTest, DeviceScreenChangesReachTheCanvases) {
  Screen::SetResolution(1280, 720);
  auto* root = GameObject::CreateWith<RectTransform>("canvas");
  root->AddComponent<Canvas>();
  Screen::SetResolution(1920, 1080);
  EXPECT_EQ(Canvas::screenWidth(), 1920);
  // Portrait swaps the sides of 1920x1080, so the width becomes 1080.
  Screen::SetOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Canvas::screenWidth(), 1080);
  EXPECT_TRUE(Canvas::screenIsPortrait());
}

}  // namespace
}  // namespace engine

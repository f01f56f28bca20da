#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/testing/EngineTest.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

class UiTweenTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = GameObject::CreateWith<RectTransform>("Toast");
    rect = static_cast<RectTransform*>(go->transform());
  }
  GameObject* go = nullptr;
  RectTransform* rect = nullptr;
};

TEST_F(UiTweenTest, ToastFadesInAndOutThenHides) {
  auto* group = go->AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  Tween::Fade(group, 1, 0.3f).SetEase(Ease::Linear);
  Tween::Fade(group, 0, 0.3f).SetEase(Ease::Linear).SetDelay(2).OnComplete([&] { go->SetActive(false); });
  StepSeconds(0.15);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-3);
  StepSeconds(1.85);
  EXPECT_EQ(group->alpha(), 1);
  EXPECT_TRUE(go->activeSelf());
  StepSeconds(0.15);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-3);
  StepSeconds(0.15);
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(UiTweenTest, GraphicColourAndAlphaAndAnchoredPosition) {
  auto* image = go->AddComponent<Image>();
  image->SetColor(Color(1, 0, 0, 1));
  Tween::ColorTo(image, Color(0, 0, 1, 1), 1).SetEase(Ease::Linear);
  StepSeconds(0.5);
  EXPECT_NEAR(image->color().r, 0.5f, 1e-3);
  EXPECT_NEAR(image->color().b, 0.5f, 1e-3);
  StepSeconds(0.5);
  EXPECT_EQ(image->color(), Color(0, 0, 1, 1));

  Tween::Fade(image, 0.25f, 0.5f);
  StepSeconds(0.5);
  EXPECT_EQ(image->color(), Color(0, 0, 1, 0.25f));  // only the alpha moves

  rect->SetAnchoredPosition({0, -750});
  Tween::AnchorPosY(rect, 0, 0.5f).SetEase(Ease::OutBack).SetDelay(4);
  StepSeconds(4.25);
  EXPECT_GT(rect->anchoredPosition().y, -750);
  StepSeconds(0.25);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));

  // a graphic destroyed mid-fade ends its tween without a trace
  Tween fading = Tween::Fade(image, 1, 1);
  StepFrames(2);
  DestroyImmediate(image);
  StepFrames(2);
  EXPECT_FALSE(fading.IsActive());
  EXPECT_EQ(log_->Count(LogType::Exception), 0u);
}

TEST_F(UiTweenTest, ACardTurnAndAPunchRotationAboutYShowOnScreen) {
  rect->SetSizeDelta({100, 100});
  auto width = [&] {
    auto c = rect->GetWorldCorners();
    return c[2].x - c[0].x;
  };
  Tween::Rotate(rect, {0, 180, 0}, 1).SetEase(Ease::Linear);
  StepSeconds(0.5);
  EXPECT_NEAR(width(), 0, 1e-3);  // edge-on half way
  StepSeconds(0.5);
  EXPECT_NEAR(width(), -100, 1e-3);  // turned over: mirrored

  rect->SetLocalEulerAngles({});
  Tween::PunchRotation(rect, {0, 60, 0}, 1, 4);
  float narrowest = 100;
  for (int i = 0; i < 60; ++i) {
    StepFrames(1);
    narrowest = std::min(narrowest, width());
  }
  EXPECT_LT(narrowest, 75);  // swung well out of the plane
  EXPECT_NEAR(width(), 100, 1e-3);
  EXPECT_EQ(rect->localEulerAngles(), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace engine

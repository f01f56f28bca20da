/*
 * Steps simulated time over a small scene to check that a loading label cycles from one dot to
 * three and back to its bare text. It also checks that the original text is restored each time the
 * label is hidden or shown again.
 */
#include "book/VideoLoading.h"

#include <gtest/gtest.h>

#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

class VideoLoadingTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Loading");
    label = go->AddComponent<engine::Text>();
    label->SetText("Loading");
    loading = go->AddComponent<VideoLoading>();
    loading->lbLoading = label;
    go->SetActive(false);
  }
  engine::Text* label = nullptr;
  VideoLoading* loading = nullptr;
};

TEST_F(VideoLoadingTest, DotsGrowEveryThirdOfASecondAndTheTextComesBack) {
  loading->SetActive(true);
  EXPECT_TRUE(loading->gameObject()->activeSelf());
  // Four steps make one cycle: after three dots comes the bare text, and the fifth step shows one
  // dot again.
  const char* expected[] = {"Loading.", "Loading..", "Loading...", "Loading", "Loading."};
  for (const char* text : expected) {
    StepSeconds(VideoLoading::kDotSeconds);
    EXPECT_EQ(label->text(), text);
  }
  loading->SetActive(false);
  EXPECT_FALSE(loading->gameObject()->activeSelf());
  EXPECT_EQ(label->text(), "Loading");

  // Shown again, it starts over from the same text; hidden by other means, it does as well.
  loading->SetActive(true);
  StepSeconds(VideoLoading::kDotSeconds * 2);
  EXPECT_EQ(label->text(), "Loading..");
  // Hides the object directly, bypassing the component's own SetActive while two dots are showing.
  loading->gameObject()->SetActive(false);
  loading->SetActive(true);
  EXPECT_EQ(label->text(), "Loading");
  StepSeconds(VideoLoading::kDotSeconds);
  EXPECT_EQ(label->text(), "Loading.");
}

}  // namespace

#include "book/speech/UIRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

constexpr int kRate = 44100;
constexpr int kPerFrame = 735;  // 44,100 Hz at 60 frames a second

class UIRecorderTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = engine::GameObject::CreateWith<engine::RectTransform>("recorder");
    recorder_ = root_->AddComponent<UIRecorder>();
  }

  engine::VirtualMicrophone& mic() { return *engine().audio().virtualMicrophone(); }
  int blockers() { return HBBehaviour::screenLoading()->refCount(); }

  // Steps frame by frame, feeding the microphone what a frame of speech holds: a ramp that
  // tells every sample's position in the take.
  void StepFeeding(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      std::vector<float> block(kPerFrame);
      for (int k = 0; k < kPerFrame; ++k) block[static_cast<std::size_t>(k)] = Fed(fed_ + k);
      if (mic().Feed(block) > 0) fed_ += kPerFrame;
      StepFrames(1);
    }
  }
  static float Fed(int k) { return static_cast<float>((k % 997) + 1) / 1000.0f; }

  void Start(float duration) {
    recorder_->StartRecord(duration, false, [this](std::shared_ptr<engine::AudioClip> clip) {
      ++delivered_;
      clip_ = std::move(clip);
      deliveredAt_ = engine::Time::time();
    });
  }

  engine::GameObject* root_ = nullptr;
  UIRecorder* recorder_ = nullptr;
  int fed_ = 0;
  int delivered_ = 0;
  double deliveredAt_ = 0;
  std::shared_ptr<engine::AudioClip> clip_;
};

TEST(UIRecorderLength, RecordsTheCeilingOfOneAndAHalfTimesTheSentence) {
  struct Case {
    float duration, seconds;
  };
  for (const Case& c : {Case{2.3f, 4}, Case{2.0f, 3}, Case{0.4f, 1}, Case{1.0f, 2}, Case{3.34f, 6}, Case{0.0f, 0}}) {
    SCOPED_TRACE(c.duration);
    EXPECT_EQ(UIRecorder::RecTime(c.duration), c.seconds);
  }
}

TEST_F(UIRecorderTest, ATakeLastsItsLengthPlusTheTailAndKeepsItsStart) {
  recorder_->SetData();
  ASSERT_TRUE(recorder_->isMic);
  EXPECT_EQ(recorder_->_maxFreq, kRate);
  const double startedAt = engine::Time::time();
  Start(2.3f);
  EXPECT_TRUE(recorder_->stopRec());
  EXPECT_EQ(blockers(), 1);  // until the first sample arrives
  StepFeeding(4.0);
  EXPECT_EQ(blockers(), 0);
  EXPECT_EQ(delivered_, 0);
  StepFeeding(0.5);
  ASSERT_EQ(delivered_, 1);
  EXPECT_NEAR(deliveredAt_ - startedAt, 4.2, 3 * kFrame);
  EXPECT_FALSE(recorder_->stopRec());
  EXPECT_FALSE(mic().IsRecording(""));
  ASSERT_TRUE(clip_);
  EXPECT_EQ(clip_->frequency(), kRate);
  // The whole take fits: nothing wrapped round onto its start.
  ASSERT_GE(clip_->samples(), fed_);
  std::vector<float> start(static_cast<std::size_t>(kRate / 5));
  ASSERT_TRUE(clip_->GetData(start, 0));
  for (std::size_t k = 0; k < start.size(); ++k) ASSERT_EQ(start[k], Fed(static_cast<int>(k))) << k;
  EXPECT_TRUE(log_->Contains("Recording here playing"));
  // Playing it back gives the clip's length.
  EXPECT_FLOAT_EQ(recorder_->PlayClip(), clip_->length());
}

TEST_F(UIRecorderTest, ASecondPressDeliversAtOnceAndResetsTheGauge) {
  auto* gauge = engine::GameObject::Create("gauge", root_)->AddComponent<engine::Image>();
  recorder_->imgTimeGauge = gauge;
  recorder_->SetData();
  Start(2.0f);
  StepFeeding(1.0);
  EXPECT_GT(gauge->fillAmount(), 0.25f);
  EXPECT_LT(gauge->fillAmount(), 0.4f);
  Start(2.0f);  // the second press
  ASSERT_EQ(delivered_, 1);
  EXPECT_EQ(gauge->fillAmount(), 0.0f);
  EXPECT_FALSE(recorder_->stopRec());
  EXPECT_FALSE(mic().IsRecording(""));
  StepFeeding(5.0);
  EXPECT_EQ(delivered_, 1);  // the stopped routine delivers nothing later
  EXPECT_EQ(blockers(), 0);
}

TEST_F(UIRecorderTest, TheRadialTimerRunsTheTakeAndReturnsToTheIcon) {
  auto* timerGo = engine::GameObject::Create("timer", root_);
  auto* timer = timerGo->AddComponent<RecTimer>();
  timer->imgIcon = engine::GameObject::Create("icon", timerGo)->AddComponent<engine::Image>();
  timer->goTimer = engine::GameObject::Create("goTimer", timerGo);
  timer->imgPrgress = engine::GameObject::Create("fill", timer->goTimer.get())->AddComponent<engine::Image>();
  recorder_->recTimer = timer;
  recorder_->SetData();
  Start(1.0f);  // 2 s
  StepFeeding(1.0);
  EXPECT_TRUE(timer->goTimer->activeSelf());
  EXPECT_FALSE(timer->imgIcon->gameObject()->activeSelf());
  EXPECT_NEAR(timer->imgPrgress->fillAmount(), 0.5f, 0.05f);
  StepFeeding(1.5);
  EXPECT_EQ(delivered_, 1);
  EXPECT_FALSE(timer->goTimer->activeSelf());
  EXPECT_TRUE(timer->imgIcon->gameObject()->activeSelf());
}

TEST_F(UIRecorderTest, ASilentMicrophoneIsGivenUpAfterFiveSecondsWithNothingDelivered) {
  recorder_->SetData();
  Start(2.0f);
  StepSeconds(4.5);
  EXPECT_EQ(blockers(), 1);
  EXPECT_TRUE(mic().IsRecording(""));
  StepSeconds(1.0);
  EXPECT_EQ(blockers(), 0);
  EXPECT_FALSE(mic().IsRecording(""));
  EXPECT_FALSE(recorder_->stopRec());
  EXPECT_TRUE(log_->Contains("microphone delivered nothing", engine::LogType::Warning));
  StepSeconds(5.0);
  EXPECT_EQ(delivered_, 0);
  // A later press records again.
  Start(1.0f);
  EXPECT_TRUE(recorder_->stopRec());
  recorder_->StopRecord();
}

TEST_F(UIRecorderTest, StopEndsEverythingWithoutACallback) {
  recorder_->SetData();
  for (double after : {0.0, 1.0}) {  // while waiting for the first sample, and while recording
    SCOPED_TRACE(after);
    Start(2.0f);
    StepFeeding(after);
    recorder_->StopRecord();
    EXPECT_FALSE(recorder_->stopRec());
    EXPECT_FALSE(mic().IsRecording(""));
    EXPECT_EQ(blockers(), 0);
    StepFeeding(4.0);
    EXPECT_EQ(delivered_, 0);
  }
}

TEST_F(UIRecorderTest, WithoutAMicrophoneNothingIsOfferedOrPlayed) {
  mic().SetDevices({});
  recorder_->SetData();
  EXPECT_FALSE(recorder_->isMic);
  EXPECT_EQ(recorder_->PlayClip(), 0.0f);
  mic().SetDevices({engine::VirtualMicrophone::kDefaultDevice});
  recorder_->SetData();
  EXPECT_TRUE(recorder_->isMic);
  EXPECT_EQ(recorder_->PlayClip(), 0.0f);  // nothing recorded yet
}

TEST_F(UIRecorderTest, AnalyzingDotsCycle) {
  auto* anim = root_->AddComponent<STTRecAnim>();
  anim->goAnalyzing = engine::GameObject::Create("analyzing", root_);
  anim->lbAnalyzingDot = engine::GameObject::Create("dots", root_)->AddComponent<engine::Text>();
  anim->StartRoutine(anim->PlayAnalyzingDot());
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    StepSeconds(0.3);
    seen.push_back(anim->lbAnalyzingDot->text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "...", "", "."}));
  anim->StopAnalyzingDot();
  EXPECT_FALSE(anim->goAnalyzing->activeSelf());
  EXPECT_FALSE(root_->activeSelf());
}

TEST_F(UIRecorderTest, AWaveBarSwingsBetweenItsHeights) {
  auto* barGo = engine::GameObject::CreateWith<engine::RectTransform>("bar", root_);
  barGo->GetComponent<engine::RectTransform>()->SetSizeDelta({4, 0});
  auto* bar = barGo->AddComponent<STTRecEffect>();
  EXPECT_EQ(barGo->GetComponent<engine::RectTransform>()->sizeDelta().y, 15.0f);
  auto* anim = root_->AddComponent<STTRecAnim>();
  anim->goEffect = engine::GameObject::Create("effect", root_);
  anim->recEffects = {bar};
  anim->PlayWave();
  float lo = 100, hi = 0;
  for (int i = 0; i < 150; ++i) {
    StepFrames(1);
    const float h = barGo->GetComponent<engine::RectTransform>()->sizeDelta().y;
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  EXPECT_FLOAT_EQ(hi, 30.0f);
  EXPECT_LT(lo, 16.0f);  // it came back down
  EXPECT_EQ(barGo->GetComponent<engine::RectTransform>()->sizeDelta().x, 4.0f);
  anim->StopWave();
  EXPECT_FALSE(bar->isStart());
  EXPECT_FALSE(anim->goEffect->activeSelf());
  EXPECT_EQ(barGo->GetComponent<engine::RectTransform>()->sizeDelta().y, 15.0f);
}

}  // namespace

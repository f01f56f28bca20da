/*
 * Runs whole speech takes through the screen: a press starts the manager, synthetic samples enter
 * a virtual microphone frame by frame, the streamer cuts them into half-second blocks, and a
 * scripted recognizer answers by block count. The fixture collects what comes back through the
 * manager's callbacks. One sample counter runs on through a test, so a block's expected contents
 * follow from its position alone and can be compared exactly. The last test stands apart and
 * checks how an accuracy value becomes a percentage and a colour.
 */
#include "book/speech/TarvelSTT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "book/speech/SpeechRecognize.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "engine/testing/UiTest.h"
#include "platform/SpeechRecognizer.h"

namespace {

constexpr int kPerFrame = 735;  // 44,100 Hz at 60 frames a second
// Half a second of sound, or 30 frames of feeding (30 * 735 = 22050). The frame counts below are
// read against this: 70 frames make two full blocks and leave 7350 samples over.
constexpr int kBlock = 22050;

// A speech button wired to the streamer and a scripted recognizer, pressed through the screen.
class SpeechStreamTest : public engine::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject* host = MakeRect("stt", canvasObject(), {0, 0}, {200, 200});
    stt_ = host->AddComponent<TarvelSTT>();
    stt_->SetRecognizer(&recognizer_);
    engine::GameObject* btnGo = MakeBox("btnStartSTT", canvasObject(), {300, 300}, {80, 80});
    btnGo->AddComponent<engine::Button>();
    engine::GameObject* mgrGo = MakeRect("sttManager", canvasObject(), {0, 0}, {10, 10});
    // The manager's object stays inactive until its button, streamer and gauge are wired, so
    // whatever runs on activation finds them set.
    mgrGo->SetActive(false);
    mgr_ = mgrGo->AddComponent<STTManager>();
    mgr_->btn = btnGo->GetComponent<engine::Button>();
    mgr_->tarvelSTT = stt_;
    mgr_->imgTimeGauge = MakeRect("gauge", mgrGo, {0, 0}, {5, 5})->AddComponent<engine::Image>();
    mgrGo->SetActive(true);
    mgr_->SetData(10);
    mgr_->OnStart.Add([this] { ++started_; });
    mgr_->OnResult.Add([this](const STTResult& r) { results_.push_back(r); });
  }
  void TearDown() override {
    // The recognizer is a member of this fixture while the streamer lives in the scene, so the
    // streamer lets go of it before the base class tears down.
    stt_->SetRecognizer(nullptr);
    SpeechRecognize::RRperScore = 0;
    UiTest::TearDown();
  }

  engine::VirtualMicrophone& mic() { return *engine().audio().virtualMicrophone(); }
  int blockers() { return HBBehaviour::screenLoading()->refCount(); }

  // Speech whose loudness rises block by block, so each block has its own peak.
  static float Fed(int k) {
    // The integer division makes loudness a step per block: 0.1, 0.25, 0.4, then 0.55. A block
    // reported with its neighbour's peak would therefore fail the comparison.
    return std::sin(static_cast<float>(k) * 0.05f) * (0.1f + 0.15f * static_cast<float>(k / kBlock));
  }
  void StepFeeding(int frames) {
    for (int i = 0; i < frames; ++i) {
      std::vector<float> frame(kPerFrame);
      for (int k = 0; k < kPerFrame; ++k) frame[static_cast<std::size_t>(k)] = Fed(fed_ + k);
      // The counter is never reset between takes. A later take starts further along the wave, and
      // its expected samples must be offset by the value held when it began.
      fed_ += kPerFrame;
      mic().Feed(frame);
      StepFrames(1);
    }
  }
  // The press, then the frame in which the microphone is found running.
  void Press() {
    ASSERT_TRUE(engine::testing::Click(mgr_->btn->gameObject()));
    StepFrames(1);
  }

  platform::ScriptedSpeechRecognizer recognizer_;
  TarvelSTT* stt_ = nullptr;
  STTManager* mgr_ = nullptr;
  int started_ = 0;
  int fed_ = 0;
  std::vector<STTResult> results_;
};

TEST_F(SpeechStreamTest, BlocksGoOutInOrderWithTheirPeaksAndTheTakeIsKeptWhole) {
  // The first argument is the number of blocks received so far, and the trailing flag marks a
  // final result. The interim answer at block 2 must not reach OnResult; the final one at block 4
  // ends the take.
  recognizer_.ScriptResults(2, {{{{"red apple", 0.4f}}, false}});
  recognizer_.ScriptResults(4, {{{{"red apples", 0.9f}, {"red apple", 0.5f}}, true}});
  Press();
  EXPECT_EQ(mgr_->state(), STTManager::State::ING);
  EXPECT_EQ(started_, 1);
  EXPECT_EQ(blockers(), 1);
  EXPECT_TRUE(mic().IsRecording(""));
  StepFeeding(150);  // 2.5 s of speech; the final result comes with the fourth block

  const auto& got = recognizer_.received();
  // 150 frames hold exactly five blocks of samples, but the take ends with the fourth at frame
  // 120, so the fifth must not go out.
  ASSERT_EQ(got.size(), 4u);
  for (std::size_t b = 0; b < got.size(); ++b) {
    SCOPED_TRACE(b);
    ASSERT_EQ(got[b].samples.size(), static_cast<std::size_t>(kBlock));
    EXPECT_EQ(got[b].frequency, 44100);
    EXPECT_EQ(got[b].channels, 1);
    float peak = 0;
    for (int k = 0; k < kBlock; ++k) {
      const float want = Fed(static_cast<int>(b) * kBlock + k);
      ASSERT_EQ(got[b].samples[static_cast<std::size_t>(k)], want) << k;
      peak = std::max(peak, std::fabs(want));
    }
    EXPECT_EQ(got[b].peak, peak);
  }
  ASSERT_EQ(results_.size(), 1u);
  ASSERT_EQ(results_[0].transList.size(), 2u);
  EXPECT_EQ(results_[0].transList[0]->text, "red apples");
  EXPECT_EQ(results_[0].transList[0]->transRate, 0.9f);
  EXPECT_EQ(mgr_->state(), STTManager::State::NONE);
  EXPECT_FALSE(mgr_->isRecord());
  EXPECT_FALSE(stt_->isActive);
  EXPECT_FALSE(mic().IsRecording(""));
  EXPECT_EQ(blockers(), 0);

  const auto& take = stt_->_lastRecClip;
  ASSERT_TRUE(take);
  ASSERT_EQ(take->samples(), 4 * kBlock);
  std::vector<float> joined(static_cast<std::size_t>(take->samples()));
  ASSERT_TRUE(take->GetData(joined, 0));
  for (int k = 0; k < take->samples(); ++k) ASSERT_EQ(joined[static_cast<std::size_t>(k)], Fed(k)) << k;
  EXPECT_TRUE(stt_->_recordClips.empty());
  EXPECT_FLOAT_EQ(mgr_->PlayLastRecClip(), 2.0f);

  // A second take starts clean.
  Press();
  // 40 frames are 29400 samples: one full block, which brings the running total to five, and a
  // remainder that is not sent.
  StepFeeding(40);
  EXPECT_EQ(recognizer_.received().size(), 5u);
  mgr_->CancelSTT();
  EXPECT_EQ(results_.size(), 1u);  // cancelled: no result
  EXPECT_EQ(blockers(), 0);
  EXPECT_EQ(stt_->_lastRecClip, take);  // and nothing stored
}

TEST_F(SpeechStreamTest, ACancelledTakeLeavesNothingInTheNextTakesRecording) {
  Press();
  StepFeeding(70);  // two blocks of a take that is then cancelled
  ASSERT_EQ(recognizer_.received().size(), 2u);
  mgr_->CancelSTT();
  EXPECT_FALSE(stt_->_lastRecClip);

  // The recognizer's count carries over from the cancelled take: its two blocks plus three of the
  // new take make five.
  recognizer_.ScriptResults(5, {{{{"red apples", 0.9f}}, true}});
  Press();
  // Taken after the press, because the new recording begins at this sample of the wave. Any sample
  // left from the cancelled take would shift the comparison below.
  const int from = fed_;
  StepFeeding(100);
  ASSERT_EQ(recognizer_.received().size(), 5u);
  ASSERT_EQ(results_.size(), 1u);
  const auto& take = stt_->_lastRecClip;
  ASSERT_TRUE(take);
  ASSERT_EQ(take->samples(), 3 * kBlock) << "this take's three blocks only";
  std::vector<float> joined(static_cast<std::size_t>(take->samples()));
  ASSERT_TRUE(take->GetData(joined, 0));
  for (int k = 0; k < take->samples(); ++k) ASSERT_EQ(joined[static_cast<std::size_t>(k)], Fed(from + k)) << k;
}

TEST_F(SpeechStreamTest, AnErrorOrALostMicrophoneEndsTheTakeWithAnEmptyResult) {
  struct Case {
    bool unplug;
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.unplug);
    results_.clear();
    log_->Clear();
    // Aims the error at the next block to arrive, whatever earlier takes have already sent.
    if (!c.unplug) recognizer_.ScriptError(static_cast<int>(recognizer_.received().size()) + 1, "quota exceeded");
    Press();
    // 20 frames are 14700 samples, short of a block. The microphone is thus lost before anything
    // was sent, while in the error case the block completes ten frames into the next stretch.
    StepFeeding(20);
    if (c.unplug) mic().SetDevices({});
    StepFeeding(40);
    ASSERT_EQ(results_.size(), 1u);
    EXPECT_TRUE(results_[0].transList.empty());
    EXPECT_EQ(blockers(), 0);
    EXPECT_EQ(mgr_->state(), STTManager::State::NONE);
    EXPECT_FALSE(mic().IsRecording(""));
    if (c.unplug) {
      // Pulling a headset out is no fault of the app: a warning, not an error for the crash alert.
      EXPECT_TRUE(log_->Contains("Microphone disconnected.", engine::LogType::Warning));
      EXPECT_FALSE(log_->Contains("Microphone disconnected.", engine::LogType::Error));
    } else {
      EXPECT_TRUE(log_->Contains("quota exceeded"));
    }
    // Plugs the default microphone back in, so that a case added after the unplugged one could
    // still record.
    mic().SetDevices({engine::VirtualMicrophone::kDefaultDevice});
  }
}

TEST_F(SpeechStreamTest, TheCountdownEndsTheTakeWithItsOwnResult) {
  mgr_->SetDuration(1.0f);  // 1.5 s
  EXPECT_FLOAT_EQ(mgr_->duration(), 1.5f);
  Press();
  StepFeeding(30);
  // After 0.5 s of 1.5 s about two thirds of the gauge is left; the bounds leave room for a few
  // frames either way.
  EXPECT_GT(mgr_->imgTimeGauge->fillAmount(), 0.5f);
  EXPECT_LT(mgr_->imgTimeGauge->fillAmount(), 0.8f);
  EXPECT_TRUE(results_.empty());
  // 100 frames in total are about 1.67 s, past the 1.5 s limit. No recognizer result is scripted,
  // so the one that arrives comes from the countdown.
  StepFeeding(70);
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(mgr_->imgTimeGauge->fillAmount(), 0.0f);
  EXPECT_EQ(blockers(), 0);
  ASSERT_TRUE(stt_->_lastRecClip);
  EXPECT_GE(stt_->_lastRecClip->samples(), 2 * kBlock);
}

TEST_F(SpeechStreamTest, WithoutAMicrophoneTheButtonIsHidden) {
  mic().SetDevices({});
  // SetData is called again because the devices changed after SetUp had already called it with a
  // microphone present.
  mgr_->SetData(10);
  EXPECT_FALSE(mgr_->isMic);
  EXPECT_FALSE(mgr_->btn->gameObject()->activeSelf());
  EXPECT_FALSE(engine::testing::Click(mgr_->btn->gameObject()));
}

TEST_F(SpeechStreamTest, AccuracyShowsARescoredPercentageInItsBand) {
  engine::GameObject* go = MakeRect("accuracy", canvasObject(), {0, 0}, {100, 40});
  auto* acc = go->AddComponent<UISTTAccuracy>();
  acc->lbAccuracy = MakeRect("lb", go, {0, 0}, {100, 40})->AddComponent<engine::Text>();
  SpeechRecognize::RRperScore = 1.25f;
  struct Case {
    float accuracy;
    const char* text;
    engine::Color color;
  };
  // The shown value is accuracy times 1.25, capped at 100%: 0.95 would give 118.75. Halves round
  // up, as 0.5 gives 62.5 and shows 63%. The cases at 63% and 59% lie on either side of the line
  // between retry and wrong.
  for (const Case& c : {Case{0.8f, "100%", acc->_colCorrect}, Case{0.95f, "100%", acc->_colCorrect},
                        Case{0.7f, "88%", acc->_colCorrect}, Case{0.5f, "63%", acc->_colRetry},
                        Case{0.47f, "59%", acc->_colWrong}}) {
    SCOPED_TRACE(c.accuracy);
    acc->Show(c.accuracy);
    EXPECT_TRUE(acc->lbAccuracy->gameObject()->activeSelf());
    EXPECT_EQ(acc->lbAccuracy->text(), c.text);
    EXPECT_EQ(acc->lbAccuracy->color(), c.color);
  }
  acc->Hide();
  EXPECT_FALSE(acc->lbAccuracy->gameObject()->activeSelf());
}

}  // namespace

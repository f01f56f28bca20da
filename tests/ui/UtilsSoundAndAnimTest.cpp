/*
 * Exercises sound level readings, the animation wait routine and the creation of a file browser
 * from a template. The sound tests play generated samples through a real source and read the level
 * after a few frames. The animation tests start a routine on a host object and step time to just
 * before and just after its expected end. Time scale is global, so the test that changes it sets
 * it back after each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "engine/testing/EngineTest.h"
#include "ui/AnimatorExternal.h"
#include "ui/FileBrowser.h"
#include "ui/Utils.h"

using engine::LogType;

namespace {

class UtilsSoundTest : public engine::testing::EngineTest {
 protected:
  // A source that has played a steady sound of the given level for a few frames.
  float After(float level, float volume, std::vector<float> pattern = {}) {
    if (pattern.empty()) pattern = {level, -level};  // the sign must not cancel out
    // At 48000 samples a second in one channel this is at least one second of sound.
    std::vector<float> data;
    while (data.size() < 48000) data.insert(data.end(), pattern.begin(), pattern.end());
    engine::AudioSource source(engine().audio());
    source.SetClip(engine::AudioClip::FromSamples("tone", std::move(data), 1, 48000));
    source.SetVolume(volume);
    source.Play();
    StepFrames(3);
    mic = Utils::GetMicWav(source);
    return Utils::GetAveragedVolume(source);
  }
  float mic = 0;
};

TEST_F(UtilsSoundTest, VolumeFollowsTheSourcesOutput) {
  struct Case {
    float level, volume;
    float wav, averaged;
  };
  // The averaged value is the level times 100, held between 1 and 1.3: 0.012 gives 1.2, 0.005
  // gives 0.5 and so 1, and 0.5 gives 50 and so 1.3.
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f, 1.0f},        // silence rests at 1
      {0.005f, 1.0f, 0.005f, 1.0f},    // 0.5 is raised to 1
      {0.012f, 1.0f, 0.012f, 1.2f},
      {0.024f, 0.5f, 0.012f, 1.2f},    // the source's volume counts
      {0.5f, 1.0f, 0.5f, 1.3f},        // loud sound is held at 1.3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " volume " << c.volume);
    EXPECT_NEAR(After(c.level, c.volume), c.averaged, 1e-4);
    // After() stores this reading as a side effect, so the call above has to come first.
    EXPECT_NEAR(mic, c.wav, 1e-6);
  }
}

TEST_F(UtilsSoundTest, AnUnplayedSourceIsSilent) {
  engine::AudioSource source(engine().audio());
  StepFrames(2);
  EXPECT_EQ(Utils::GetMicWav(source), 0.0f);
  EXPECT_EQ(Utils::GetAveragedVolume(source), 1.0f);
}

// Has no behaviour of its own; it is there to run the routines.
class Host : public engine::Behaviour {};

class WaitForPlayTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = engine::GameObject::Create("anim");
    host = go->AddComponent<Host>();
    animator = go->AddComponent<engine::Animator>();
    animator->AddState("Idle", 5, true);
    animator->AddState("Pop", 1);
    animator->Play("Idle");
  }
  engine::GameObject* go = nullptr;
  Host* host = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(WaitForPlayTest, PlaysTheClipAndWaitsOnePass) {
  // The wait is what is left of the one-second clip, divided by speed and, unless unscaled, by
  // time scale. From the middle it is 0.5 s; at half time scale 1 / 0.5 = 2 s.
  struct Case {
    const char* name;
    float from;
    float speed;
    bool unscaled;
    float timeScale;
    double wait;  // real seconds
  };
  const Case cases[] = {
      {"from the start", 0, 1, false, 1, 1.0},
      {"from the middle", 0.5f, 1, false, 1, 0.5},
      {"twice as fast", 0, 2, false, 1, 0.5},
      {"at half time scale", 0, 1, false, 0.5f, 2.0},
      {"unscaled at half time scale", 0, 1, true, 0.5f, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animator->Play("Idle");
    animator->SetSpeed(c.speed);
    animator->SetUnscaledTime(c.unscaled);
    engine::Time::SetTimeScale(c.timeScale);
    auto handle = host->StartRoutine(AnimatorExternal::WaitForPlay(animator, "Pop", c.from));
    EXPECT_TRUE(animator->IsInState("Pop"));
    // The end is pinned to a narrow window: still running 0.1 s before it, finished 0.05 s after
    // it.
    StepSeconds(c.wait - 0.1);
    EXPECT_TRUE(handle.IsRunning());
    StepSeconds(0.15);
    EXPECT_FALSE(handle.IsRunning());
    engine::Time::SetTimeScale(1.0f);
  }
  EXPECT_EQ(log_->Count(LogType::Warning), 0);
}

TEST_F(WaitForPlayTest, AMissingClipEndsAtOnceWithAMessage) {
  auto handle = host->StartRoutine(AnimatorExternal::WaitForPlay(animator, "Jump"));
  // No frame is stepped here: the routine must already be over when StartRoutine returns.
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(log_->Contains("Not Found Animation Clip", LogType::Warning));
}

TEST_F(WaitForPlayTest, AnAnimatorDestroyedWhileWaitingLeavesNothingBehind) {
  auto handle = host->StartRoutine(AnimatorExternal::WaitForPlay(animator, "Pop"));
  engine::DestroyImmediate(animator);
  // Longer than the one-second clip, so a routine that kept waiting for the destroyed animator
  // would have had time to fail.
  StepSeconds(1.2);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(log_->Count(LogType::Exception), 0);
}

class FileBrowserTest : public engine::testing::EngineTest {};

TEST_F(FileBrowserTest, ATemplateMayCarryIt) {
  // The type name in the template can be resolved once the app's components are registered, so
  // this precedes Instantiate.
  RegisterAppComponents();
  engine::GameObject* go = engine::Instantiate(engine::Template::Parse(
      R"({"template": {"name": "B", "components": [{"type": "FileBrowser"}]}})", "inline.json", "B"));
  ASSERT_NE(go->GetComponent<FileBrowser>(), nullptr);
  StepFrames(2);
  EXPECT_EQ(log_->Count(LogType::Warning) + log_->Count(LogType::Error), 0);
}

}  // namespace

/*
 * Creates tweens on a game object, steps the engine by whole frames or seconds, and compares
 * transforms, callback counts and handle states at chosen moments. The arithmetic rests on 60
 * frames a second, and several tests stop one frame short of an event before taking the last step.
 * Values on the way are compared with a tolerance, while end values must match exactly. Nothing
 * moves between steps, so a change seen right after a call was made by that call. The last test
 * runs without the fixture and builds its own engines.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/EngineTest.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

class TweenTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because a game object can only be created once an engine is
    // running.
    EngineTest::SetUp();
    go = GameObject::Create("Card");
    t = go->transform();
  }
  GameObject* go = nullptr;
  Transform* t = nullptr;
};

// Steps 1/60 s frames; n frames are n/60 s of frame time.
constexpr double kF = 1.0 / 60.0;

TEST_F(TweenTest, LinearMoveIsHalfwayAtHalfTimeAndEndsExactly) {
  t->SetLocalPosition({10, 5, 0});
  Tween tw = Tween::LocalMoveX(t, 110, 1).SetEase(Ease::Linear);
  // 30 frames are half of the one second, so x is 10 + 100 * 0.5 = 60.
  StepFrames(30);
  EXPECT_NEAR(t->localPosition().x, 60, 1e-3);
  EXPECT_EQ(t->localPosition().y, 5);  // the other axes are left alone
  EXPECT_TRUE(tw.IsActive());
  StepFrames(30);
  // Exact equality is meant: the end value has to be written as given, not reached by adding up
  // steps.
  EXPECT_EQ(t->localPosition().x, 110);
  EXPECT_FALSE(tw.IsActive());
  // The handle still answers after the tween has ended and is no longer counted as active.
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, BackOutScaleCloseOvershootsPastZeroAndEndsInAQuarterSecond) {
  t->SetLocalScale(Vector3::one());
  int completes = 0;
  float lowest = 1;
  Tween::Scale(t, 0.0f, 0.25f)
      .SetEase(Ease::OutBack)
      .OnUpdate([&] { lowest = std::min(lowest, t->localScale().x); })
      .OnComplete([&] { ++completes; });
  // 14 frames are 0.233 s, just short of the 0.25 s duration.
  StepFrames(14);
  EXPECT_EQ(completes, 0);
  StepFrames(1);  // 15 frames = 0.25 s
  EXPECT_EQ(completes, 1);
  // OutBack peaks at about 1.1, so a scale going from 1 to 0 dips to about 1 - 1.1 = -0.1. The
  // looser bound allows for frames that miss the exact peak.
  EXPECT_LT(lowest, -0.05f);
  EXPECT_EQ(t->localScale(), Vector3::zero());
  StepFrames(30);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, ClockStartsWhenTheTweenIsMadeInsideAFrame) {
  struct Starter : Behaviour {
    Tween made;
    std::uint64_t frameMade = 0;
    void Update() override {
      if (made) return;
      // The tween is made during the update of the third frame, which is the last frame of the
      // first StepFrames call in this test.
      if (Time::frameCount() == 3) {
        made = Tween::RotateZ(transform(), 90, 0.25f).SetEase(Ease::Linear);
        frameMade = Time::frameCount();
      }
    }
  };
  auto* s = go->AddComponent<Starter>();
  StepFrames(3);
  ASSERT_TRUE(s->made.IsActive());
  EXPECT_EQ(t->localEulerAngles().z, 0);  // no time has passed since it was made
  // The 15 frames of the duration are counted from the frame after creation: still active after
  // 14, finished after one more. If the creating frame counted too, the tween would end one frame
  // early.
  StepFrames(14);
  EXPECT_TRUE(s->made.IsActive());
  StepFrames(1);
  EXPECT_FALSE(s->made.IsActive());
  EXPECT_EQ(t->localEulerAngles().z, 90);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValueWhenItBegins) {
  t->SetLocalPosition({0, 0, 0});
  bool started = false;
  Tween::LocalMoveY(t, 100, 0.5f).SetEase(Ease::Linear).SetDelay(1).OnStart([&] { started = true; });
  StepSeconds(0.5);
  t->SetLocalPosition({0, 50, 0});  // moved during the delay: the tween starts from here
  // This brings the total to 59 frames, one short of the one second delay.
  StepSeconds(0.5 - kF);
  EXPECT_FALSE(started);
  EXPECT_EQ(t->localPosition().y, 50);
  StepFrames(1);
  EXPECT_TRUE(started);
  StepSeconds(0.25);
  // Half way from 50 to 100 is 75. Had the start been read when the tween was made, it would be
  // half way from 0 to 100, which is 50.
  EXPECT_NEAR(t->localPosition().y, 75, 1e-3);
  StepSeconds(0.25);
  EXPECT_EQ(t->localPosition().y, 100);
}

TEST_F(TweenTest, FromWritesTheGivenStartAtOnceAndEndsAtTheCurrentValue) {
  // slide a window down out of the screen: place it below, tween y from 0 down to there
  t->SetLocalPosition({0, -720, 0});
  // From turns the tween round: the given 0 becomes the start, and the position held at this
  // moment, -720, becomes the end. That is why the position has to be set first.
  Tween::LocalMoveY(t, -720, 0.25f).From(0.0f).SetEase(Ease::Linear);
  StepFrames(1);
  // One of 15 frames has passed, so y is -720 / 15 = -48.
  EXPECT_NEAR(t->localPosition().y, -720.0f / 15, 1e-2);
  StepSeconds(0.25);
  EXPECT_EQ(t->localPosition().y, -720);

  t->SetLocalScale(Vector3::one());
  // Without an argument, From uses the target value 0 as the start and the current scale as the
  // end.
  Tween::Scale(t, 0.0f, 0.5f).From();
  EXPECT_EQ(t->localScale(), Vector3::zero());  // at once, before any frame
  StepSeconds(0.5);
  EXPECT_EQ(t->localScale(), Vector3::one());

  // A move along y has a single number as its value, so a vector start does not fit and is refused
  // at the call.
  EXPECT_THROW(Tween::LocalMoveY(t, 1, 1).From(Vector3::one()), std::invalid_argument);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    // Yoyo ends where it began after an even number of cycles and at the far end after an odd
    // number; Restart ends at the far end either way.
    float endX;
  } cases[] = {
      {"restart x3", LoopType::Restart, 3, 10},
      {"yoyo x2 comes back", LoopType::Yoyo, 2, 0},
      {"yoyo x3 ends out", LoopType::Yoyo, 3, 10},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    t->SetLocalPosition({0, 0, 0});
    int steps = 0, completes = 0;
    Tween tw = Tween::LocalMoveX(t, 10, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetLoops(c.loops, c.type)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
    // 0.75 s is one and a half cycles. Restart is then on its way out again and Yoyo on its way
    // back, and both are at 5.
    StepSeconds(0.75);
    // half way through the second cycle
    EXPECT_NEAR(t->localPosition().x, 5, 1e-3);
    EXPECT_EQ(steps, 1);
    StepSeconds(0.5 * c.loops - 0.75);
    // The final cycle counts as a step too, so OnStepComplete runs once per loop and OnComplete
    // once in total.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->localPosition().x, c.endX);
    EXPECT_FALSE(tw.IsActive());
  }

  t->SetLocalPosition({0, 0, 0});
  Tween endless = Tween::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // 10.25 s hold 20.5 cycles of 0.5 s: 20 are complete, and the next one, an outward one, is half
  // done at x = 5.
  StepSeconds(10.25);
  EXPECT_TRUE(endless.IsActive());
  EXPECT_EQ(endless.CompletedLoops(), 20);
  EXPECT_NEAR(t->localPosition().x, 5, 1e-3);
  endless.Complete();  // ends the cycle it is in: an even cycle goes out
  EXPECT_EQ(t->localPosition().x, 10);
}

TEST_F(TweenTest, KillByHandleAndByTarget) {
  t->SetLocalPosition({0, 0, 0});
  int completes = 0;
  Tween a = Tween::LocalMoveX(t, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  StepSeconds(0.5);
  // Kill without an argument neither jumps to the end value nor runs OnComplete.
  a.Kill();
  StepSeconds(1);
  EXPECT_NEAR(t->localPosition().x, 50, 1e-3);  // stays where it was
  EXPECT_EQ(completes, 0);

  // by target, completing: the end values are written and OnComplete runs once
  Tween::Scale(t, 2.0f, 1).OnComplete([&] { ++completes; });
  Tween::RotateZ(t, 45, 1).OnComplete([&] { ++completes; });
  GameObject* other = GameObject::Create("Other");
  // A tween on another object shows that killing by target does not reach beyond that target.
  Tween untouched = Tween::Scale(other->transform(), 3.0f, 1);
  StepFrames(2);
  // The returned number counts the tweens ended by this call: the scale and the rotation.
  EXPECT_EQ(Tween::KillTweensOf(t, true), 2);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(t->localEulerAngles().z, 45);
  EXPECT_FALSE(Tween::IsTweening(t));
  EXPECT_TRUE(untouched.IsActive());

  // by the game object: reaches the tweens of its transform; a second kill finds nothing
  EXPECT_EQ(Tween::KillTweensOf(other), 1);
  EXPECT_EQ(Tween::KillTweensOf(other), 0);
  EXPECT_FALSE(untouched.IsActive());
  StepSeconds(1);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  int calls = 0;
  Tween tw = Tween::Scale(t, 0.0f, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  StepFrames(5);
  calls = 0;
  Destroy(go);
  StepFrames(1);  // destroyed at the end of this frame
  // Reset again, because updates during the frame in which the object was destroyed are allowed;
  // from here on no callback may run.
  calls = 0;
  StepSeconds(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  tw.Complete();  // completing a tween of a destroyed target writes nothing
  EXPECT_EQ(calls, 0);
  // Losing the target is an ordinary end for a tween, so it must not show up as an error or an
  // exception in the log.
  EXPECT_EQ(log_->Count(LogType::Exception), 0u);
  EXPECT_EQ(log_->Count(LogType::Error), 0u);
}

TEST_F(TweenTest, TimeScaleZeroPausesScaledTweensButNotUnscaledOnes) {
  GameObject* other = GameObject::Create("Other");
  Tween scaled = Tween::LocalMoveX(t, 100, 1).SetEase(Ease::Linear);
  Tween unscaled = Tween::LocalMoveX(other->transform(), 100, 1).SetEase(Ease::Linear).SetUnscaledTime();
  engine().SetTimeScale(0);
  StepSeconds(0.5);
  EXPECT_EQ(t->localPosition().x, 0);
  EXPECT_NEAR(other->transform()->localPosition().x, 50, 1e-3);
  engine().SetTimeScale(2);
  // At double speed 0.25 s count as 0.5 s for the scaled tween, which reaches 50. The unscaled one
  // has had 0.5 + 0.25 s and stands at 75.
  StepSeconds(0.25);
  EXPECT_NEAR(t->localPosition().x, 50, 1e-3);
  EXPECT_NEAR(other->transform()->localPosition().x, 75, 1e-3);
}

TEST_F(TweenTest, PauseHoldsTheTween) {
  Tween tw = Tween::LocalMoveX(t, 100, 1).SetEase(Ease::Linear);
  StepSeconds(0.25);
  tw.Pause();
  // This second passes while the tween is paused and must not count: x stays at 25, and the
  // remaining 0.75 s are still needed afterwards.
  StepSeconds(1);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_FALSE(tw.IsPlaying());
  EXPECT_NEAR(t->localPosition().x, 25, 1e-3);
  tw.Play();
  StepSeconds(0.75);
  EXPECT_EQ(t->localPosition().x, 100);
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStart) {
  t->SetLocalEulerAngles({0, 0, 0});
  float widest = 0;
  Tween::PunchRotation(t, {0, 180, 0}, 0.5f).OnUpdate([&] {
    widest = std::max(widest, std::abs(t->localEulerAngles().y));
  });
  StepSeconds(0.5);
  // The swing must come near the full 180 degrees without exceeding it. The lower bound leaves
  // room because only whole frames are sampled.
  EXPECT_GT(widest, 150);
  EXPECT_LE(widest, 180);
  EXPECT_EQ(t->localEulerAngles(), Vector3::zero());

  // Runs one shake from the same starting position and returns x for each update. The callback
  // holds a reference to the local vector, so the tween has to finish within the stepped 0.5 s,
  // before the function returns.
  auto shakeTrace = [&](std::uint32_t seed) {
    t->SetLocalPosition({5, 5, 0});
    std::vector<float> xs;
    Tween::ShakePosition(t, {10, 10, 0}, 0.5f, 10, seed).OnUpdate([&] { xs.push_back(t->localPosition().x); });
    StepSeconds(0.5);
    EXPECT_EQ(t->localPosition(), Vector3(5, 5, 0));
    return xs;
  };
  auto first = shakeTrace(7);
  // The same seed over the same frames must repeat exactly, and another seed must differ.
  EXPECT_EQ(first, shakeTrace(7));
  EXPECT_NE(first, shakeTrace(8));
  for (float x : first) EXPECT_LE(std::abs(x - 5), 10);
}

TEST_F(TweenTest, ValueTweensDelayedCallsAndCallbackOrder) {
  std::vector<std::string> order;
  std::vector<float> values;
  Tween::Value(2.0f, 4.0f, 0.1f, [&](float v) { values.push_back(v); })
      .SetEase(Ease::Linear)
      .OnStart([&] { order.push_back("start"); })
      .OnComplete([&] { order.push_back("complete"); });
  int called = 0;
  Tween::DelayedCall(0.5f, [&] { ++called; });
  // 0.1 s are 6 frames. The first value is recorded after one of them, at 2 + 2 / 6 = 2.333, not
  // at the start value 2.
  StepSeconds(0.1);
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.front(), 2 + 2.0f / 6, 1e-4);  // one frame of the 0.1 s has passed
  EXPECT_EQ(values.back(), 4.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"start", "complete"}));
  // Together with the first 0.1 s this makes 29 frames; the delayed call is due on the 30th, at
  // 0.5 s.
  StepSeconds(0.4 - kF);
  EXPECT_EQ(called, 0);
  StepFrames(1);
  EXPECT_EQ(called, 1);
  StepSeconds(1);
  EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenStillEnds) {
  int completes = 0;
  Tween tw = Tween::Scale(t, 2.0f, 0.1f)
                 .OnUpdate([] { throw std::runtime_error("update failed"); })
                 .OnComplete([&] { ++completes; });
  StepSeconds(0.2);
  EXPECT_TRUE(log_->Contains("update failed", LogType::Exception));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, KillingInsideACallbackStopsThatTween) {
  int completes = 0;
  // Declared before it is assigned, because the callback captures the handle by reference and
  // needs it filled in by the time it runs.
  Tween tw;
  tw = Tween::LocalMoveX(t, 100, 1).SetEase(Ease::Linear).OnUpdate([&] {
    if (t->localPosition().x > 40) tw.Kill();
  }).OnComplete([&] { ++completes; });
  // a callback that starts a new tween of the same target from another one's end
  Tween::DelayedCall(0.1f, [&] { Tween::Scale(t, 3.0f, 0.1f); });
  StepSeconds(2);
  // The kill comes soon after x passes 40, at about frame 25, so x must stay well short of the
  // end.
  EXPECT_LT(t->localPosition().x, 50);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
}

TEST(TweenEngineTest, EachEngineHasItsOwnTweens) {
  Tween outlived;
  for (int round = 0; round < 3; ++round) {
    // The engine is destroyed at the end of each round with its tween only half done. The count of
    // 0 in the next round shows that nothing is carried over.
    Engine e;
    EXPECT_EQ(Tween::ActiveCount(), 0) << "round " << round;
    GameObject* go = GameObject::Create("A");
    Tween tw = Tween::Scale(go->transform(), 2.0f, 1);
    EXPECT_EQ(Tween::ActiveCount(), 1);
    // A single step of 0.5 s covers half of the tween. OutQuad gives 0.75 there, so the scale is 1
    // + 0.75 = 1.75.
    e.Step(0.5);
    EXPECT_NEAR(go->transform()->localScale().x, 1.75f, 1e-3);  // OutQuad at half time
    outlived = tw;
  }
  EXPECT_FALSE(outlived.IsActive());  // its engine is gone
  outlived.Complete();                // and completing it touches nothing
  EXPECT_THROW(Tween::Value(0.0f, 1.0f, 1, [](float) {}), std::logic_error);  // no engine running
}

}  // namespace
}  // namespace engine

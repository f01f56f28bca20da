/*
 * Drives Animator by stepping the engine's clock by hand, then reads back what the tracks wrote to
 * transforms, colours and alpha, and how far the current state has got. The fixture builds a
 * parent object with one child, puts the animator on the parent and gathers the names passed to
 * onStateEnd, so a test can check which states ended, how often and in what order. A test adds
 * states, calls Play and steps time. The last test fills an animator from JSON through its
 * registered fields instead.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/json/Reader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

// One step at 60 frames a second; tests use it to stop exactly one frame before a boundary, or as
// a tolerance.
constexpr double kF = 1.0 / 60.0;

class AnimatorTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    go = GameObject::Create("Bubble");
    child = GameObject::Create("Icon", go);
    animator = go->AddComponent<Animator>();
    animator->onStateEnd.Add([this](const std::string& s) { ended.push_back(s); });
  }
  GameObject* go = nullptr;
  GameObject* child = nullptr;
  Animator* animator = nullptr;
  // Names of ended states in the order they ended; a state left early by Play adds nothing.
  std::vector<std::string> ended;
};

TEST_F(AnimatorTest, NonLoopingStateEndsOnceAndRestsOnItsLastValues) {
  // Keys are in seconds, not fractions of the length: the second one sits at 0.5, the end of this
  // state.
  animator->AddState("Appear", 0.5f).Track(AnimatedProperty::ScaleX, {{0, 0}, {0.5f, 1}});
  animator->Play("Appear");
  EXPECT_EQ(go->transform()->localScale().x, 0);  // the first values are written at once
  StepSeconds(0.25);
  EXPECT_EQ(animator->currentStateName(), "Appear");
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4);
  EXPECT_NEAR(go->transform()->localScale().x, 0.5f, 1e-4);
  // 0.25 + 0.25 - 1/60 s is one frame short of the 0.5 s length, so the next single frame has to
  // be the one that ends it.
  StepSeconds(0.25 - kF);
  EXPECT_TRUE(ended.empty());
  StepFrames(1);
  EXPECT_EQ(ended, std::vector<std::string>{"Appear"});
  EXPECT_TRUE(animator->hasEnded());
  // Long after the end nothing more may happen: no second event, the time held at 1 and the state
  // still current.
  StepSeconds(2);
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_EQ(animator->normalizedTime(), 1);
  EXPECT_EQ(go->transform()->localScale().x, 1);
  EXPECT_EQ(animator->currentStateName(), "Appear");
}

TEST_F(AnimatorTest, LoopingStateNeverEndsAndWraps) {
  animator->AddState("Idle", 1, true).Track(AnimatedProperty::RotationZ, {{0, 0}, {1, 360}});
  animator->Play("Idle");
  // 10.25 s over a length of 1 s is ten full loops plus a quarter, and a quarter of 360 degrees is
  // 90.
  StepSeconds(10.25);
  EXPECT_TRUE(ended.empty());
  EXPECT_FALSE(animator->hasEnded());
  EXPECT_EQ(animator->loopCount(), 10);
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4);
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 1e-2);
}

TEST_F(AnimatorTest, PlaySwitchesStatesAndRestarts) {
  animator->AddState("A", 1).Track(AnimatedProperty::PositionX, {{0, 0}, {1, 100}});
  animator->AddState("B", 1).Track(AnimatedProperty::PositionX, {{0, 500}, {1, 600}});
  animator->Play("A");
  StepSeconds(0.5);
  animator->Play("B");
  EXPECT_TRUE(animator->IsInState("B"));
  // B's first key is written by Play itself, before any frame runs.
  EXPECT_EQ(go->transform()->localPosition().x, 500);
  StepSeconds(0.5);
  animator->Play("B");  // again: back to its start
  EXPECT_EQ(animator->normalizedTime(), 0);
  StepSeconds(1);
  EXPECT_EQ(ended, std::vector<std::string>{"B"});  // A was left before its end

  // Started at 0.75 of a 1 s state, X is 0 + 0.75 * 100 = 75 without a step in between.
  animator->Play("A", 0.75f);
  EXPECT_NEAR(go->transform()->localPosition().x, 75, 1e-3);

  // An unknown name logs a warning and leaves the current state as it was.
  animator->Play("Missing");
  EXPECT_TRUE(log_->Contains("Missing", LogType::Warning));
  EXPECT_TRUE(animator->IsInState("A"));
}

TEST_F(AnimatorTest, TracksEaseBetweenKeysAndReachChildren) {
  AnimatorState s;
  s.name = "Pop";
  s.length = 1;
  // keys out of order are taken in time order
  s.Track(AnimatedProperty::ScaleY, {{1, 1}, {0, 0, Ease::OutQuad}}, "Icon");
  s.Track(AnimatedProperty::PositionY, {{0.5f, 10}});
  s.Track(AnimatedProperty::PositionX, {{0, 0}, {1, 1}}, "Nowhere");
  animator->AddState(s);
  animator->Play("Pop");
  StepSeconds(0.5);
  // The ease of the earlier key shapes the stretch up to the next one: OutQuad at 0.5 gives 1 -
  // 0.5 * 0.5 = 0.75, where a linear track would give 0.5.
  EXPECT_NEAR(child->transform()->localScale().y, 0.75f, 1e-4);
  EXPECT_EQ(go->transform()->localPosition().y, 10);  // a single key holds its value
  StepSeconds(0.5);
  EXPECT_EQ(child->transform()->localScale().y, 1);
  // the missing object is reported once, and the other tracks still play
  std::size_t warnings = 0;
  for (auto& l : log_->lines())
    if (l.text.find("Nowhere") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

TEST_F(AnimatorTest, NextStateTakesOverWithTheRestOfTheFrame) {
  // AddState returns the stored state, so next can be set on it, and it may name a state that is
  // added later.
  animator->AddState("Appear", 0.1f).next = "Idle";
  animator->AddState("Idle", 1, true);
  animator->Play("Appear");
  // One long frame of 0.25 s: Appear uses 0.1 s and the remaining 0.15 s goes to Idle, which is 1
  // s long.
  StepFrames(1, 0.25);
  EXPECT_EQ(ended, std::vector<std::string>{"Appear"});
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_NEAR(animator->normalizedTime(), 0.15f, 1e-4);

  // states of no length that lead to each other go round once per frame
  animator->AddState("Ping", 0).next = "Pong";
  animator->AddState("Pong", 0).next = "Ping";
  animator->Play("Ping");
  ended.clear();
  StepFrames(4);
  // One end per frame for four frames; without such a limit, two states of zero length would hand
  // over to each other endlessly within one frame.
  EXPECT_EQ(ended.size(), 4u);
}

TEST_F(AnimatorTest, HandlerThatPlaysAnotherStateWins) {
  animator->AddState("Show", 0.2f).next = "Idle";
  animator->AddState("Idle", 1, true);
  animator->AddState("Hide", 0.2f);
  // The handler calls Play while Show's end is being processed, and its choice must hold over the
  // next state, Idle.
  animator->onStateEnd.Add([this](const std::string& s) {
    if (s == "Show") animator->Play("Hide");
  });
  animator->Play("Show");
  StepSeconds(0.2);
  EXPECT_TRUE(animator->IsInState("Hide"));
}

TEST_F(AnimatorTest, SpeedTimeScaleAndInactiveObjects) {
  animator->AddState("Slow", 1).speed = 0.5f;
  animator->Play("Slow");
  // The state's speed and the animator's multiply: 0.5 * 2 = 1, so half a second covers half of
  // the 1 s state.
  animator->SetSpeed(2);
  StepSeconds(0.5);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4);

  engine().SetTimeScale(0);
  StepSeconds(0.5);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4);
  // Unscaled time ignores the time scale of 0, so the state moves on from 0.5 to 0.75.
  animator->SetUnscaledTime(true);
  StepSeconds(0.25);
  EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-4);
  engine().SetTimeScale(1);

  go->SetActive(false);
  StepSeconds(1);
  EXPECT_NEAR(animator->normalizedTime(), 0.75f, 1e-4);
  EXPECT_TRUE(ended.empty());
  go->SetActive(true);  // no default state: it goes on where it was
  // The quarter left over from before the object was switched off is just enough to reach the end.
  StepSeconds(0.25);
  EXPECT_EQ(ended, std::vector<std::string>{"Slow"});
}

TEST_F(AnimatorTest, HintBubbleAppearsThenDisappearsAfterItsDuration) {
  // the bubble plays its appear state when shown, and its disappear state a second before the end
  animator->AddState("NotificationPopup_Appear", 0.3f).Track(AnimatedProperty::ScaleX, {{0, 0}, {0.3f, 1, Ease::OutBack}});
  animator->AddState("NotificationPopup_Disappear", 1).Track(AnimatedProperty::ScaleX, {{0, 1}, {1, 0}});
  struct Bubble : Behaviour {
    Animator* anim = nullptr;
    bool hidden = false;
    Routine Show(float duration) {
      anim->Play("NotificationPopup_Appear");
      // For a duration of 5 the bubble waits 4 s, and the last second belongs to the disappear
      // state; durations under 1 would make this wait negative.
      co_await Seconds(duration - 1);
      anim->Play("NotificationPopup_Disappear");
      co_await Seconds(1);
      hidden = true;
    }
  };
  auto* b = go->AddComponent<Bubble>();
  // Must be set before the routine runs, since Show uses it in its first statement.
  b->anim = animator;
  b->StartRoutine(b->Show(5));
  // Appear ended at 0.3 s but has no next state, so it stays current with the scale resting at 1.
  StepSeconds(0.5);
  EXPECT_TRUE(animator->IsInState("NotificationPopup_Appear"));
  EXPECT_EQ(go->transform()->localScale().x, 1);
  ASSERT_TRUE(StepUntil([&] { return animator->IsInState("NotificationPopup_Disappear"); }));
  EXPECT_NEAR(engine().time(), 4, 2 * kF);
  ASSERT_TRUE(StepUntil([&] { return b->hidden; }));
  EXPECT_NEAR(engine().time(), 5, 2 * kF);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(ended, (std::vector<std::string>{"NotificationPopup_Appear", "NotificationPopup_Disappear"}));
  EXPECT_EQ(go->transform()->localScale().x, 0);
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenEnabledAndDestroyInHandlerIsSafe) {
  animator->AddState("In", 0.1f);
  animator->SetDefaultState("In");
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(animator->IsInState("In"));
  // The raw pointer go cannot tell that its object was destroyed; this reference turns false when
  // that happens.
  Ref<GameObject> bubble(go);
  // Destroys the animator's own object from inside its callback, so the animator must not go on
  // using it after the handler returns.
  animator->onStateEnd.Add([this](const std::string&) { Destroy(go); });
  StepSeconds(0.5);
  EXPECT_FALSE(bubble);
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_EQ(log_->Count(LogType::Exception), 0u);
}

TEST_F(AnimatorTest, AlphaDrivesTheCanvasGroupOrElseTheGraphic) {
  // The parent has a CanvasGroup, which takes the alpha; the child has just an Image, so there the
  // alpha goes into its colour.
  auto* group = go->AddComponent<CanvasGroup>();
  auto* icon = child->AddComponent<Image>();
  icon->SetColor(Color(1, 0.5f, 0, 1));
  animator->AddState("Fade", 1)
      .Track(AnimatedProperty::Alpha, {{0, 1}, {1, 0}})
      .Track(AnimatedProperty::Alpha, {{0, 1}, {1, 0.5f}}, "Icon")
      .Track(AnimatedProperty::ColorG, {{0, 0.5f}, {1, 1}}, "Icon");
  animator->Play("Fade");
  // Halfway, the group is at 0.5, the icon's alpha between 1 and 0.5 is 0.75, and its green
  // between 0.5 and 1 is 0.75; red has no track and keeps its value.
  StepSeconds(0.5);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-3);
  EXPECT_NEAR(icon->color().a, 0.75f, 1e-3);
  EXPECT_NEAR(icon->color().g, 0.75f, 1e-3);
  EXPECT_EQ(icon->color().r, 1);
  StepSeconds(0.5);
  EXPECT_EQ(group->alpha(), 0);
}

TEST_F(AnimatorTest, StatesReadFromTemplateFields) {
  // Registering yields the type's field table, which reads the JSON object straight into an
  // existing component.
  const auto& type = ComponentRegistry::Register<Animator>();
  auto doc = json::Parse(R"({
    "defaultState": "Appear",
    "states": [
      {"name": "Appear", "length": 0.5, "next": "Idle",
       "tracks": [{"path": "Icon", "property": "ScaleX",
                   "keys": [{"time": 0, "value": 0, "ease": "OutBack"}, {"time": 0.5, "value": 1}]}]},
      {"name": "Idle", "length": 2, "loop": true}
    ]})");
  ASSERT_TRUE(doc.Ok()) << doc.error;
  auto* a = GameObject::Create("Loaded")->AddComponent<Animator>();
  FieldReadContext ctx;
  type.fields.ReadObject(a, *doc.value.AsObject(), ctx);
  ASSERT_EQ(a->states().size(), 2u);
  const AnimatorState* appear = a->FindState("Appear");
  ASSERT_NE(appear, nullptr);
  EXPECT_EQ(appear->next, "Idle");
  ASSERT_EQ(appear->tracks.size(), 1u);
  EXPECT_EQ(appear->tracks[0].property, AnimatedProperty::ScaleX);
  EXPECT_EQ(appear->tracks[0].keys[0].ease, Ease::OutBack);
  EXPECT_TRUE(a->FindState("Idle")->loop);
  EXPECT_EQ(a->defaultState(), "Appear");

  // A property name that matches no AnimatedProperty makes the read throw instead of being
  // skipped.
  auto bad = json::Parse(R"({"states": [{"name": "X", "tracks": [{"property": "Wobble"}]}]})");
  EXPECT_THROW(type.fields.ReadObject(a, *bad.value.AsObject(), ctx), FieldError);
}

}  // namespace
}  // namespace engine

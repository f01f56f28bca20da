#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Plays one named state at a time, writing the state's tracks every frame in the engine's
// animate phase while the animator is active and enabled.
//
//   animator->AddState("Appear", 0.3f).Track(AnimatedProperty::ScaleX, {{0, 0}, {0.3f, 1, Ease::OutBack}});
//   animator->onStateEnd.Add([](const std::string& state) { ... });
//   animator->Play("Appear");
//
// A non-looping state ends once per Play: it rests on its last values, raises onStateEnd with
// its name and goes on to its `next` state when it names one. A looping state never ends.
// Play starts its state from the beginning (even the one already playing) and writes its first
// values at once; the state's clock starts at the frame time of the call.
class Animator : public Behaviour {
  ENGINE_COMPONENT(Animator)

 public:
  // Adds a state, replacing one of the same name.
  AnimatorState& AddState(AnimatorState state);
  AnimatorState& AddState(std::string name, float length, bool loop = false);
  const AnimatorState* FindState(const std::string& name) const;
  bool HasState(const std::string& name) const { return FindState(name) != nullptr; }
  const std::vector<AnimatorState>& states() const { return states_; }

  // Starts a state at a point of its length (0 start, 1 end). An unknown name logs a warning and
  // changes nothing.
  void Play(const std::string& stateName, float normalizedTime = 0);
  // Leaves the current state where it is; nothing plays until the next Play.
  void Stop();

  // The state playing (or resting at its end); empty when none.
  const std::string& currentStateName() const { return current_ < 0 ? empty_ : states_[current_].name; }
  bool IsInState(const std::string& name) const { return current_ >= 0 && states_[current_].name == name; }
  // Progress through the current cycle of the state: 0..1 (a looping state wraps to 0).
  float normalizedTime() const;
  // Cycles a looping state has completed since it was played.
  int loopCount() const { return loops_; }
  // Whether the current non-looping state has ended.
  bool hasEnded() const { return ended_; }

  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s > 0 ? s : 0; }
  bool unscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool on) { unscaledTime_ = on; }
  // The state played whenever the animator becomes enabled; empty plays nothing.
  const std::string& defaultState() const { return defaultState_; }
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  // The name of a non-looping state that reached its end.
  Event<const std::string&> onStateEnd;

  // Writes the current state's values at its current time.
  void Sample();

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  static void DeclareFields(FieldList<Animator>& f);

  // Advances the current state by this frame's time.
  void Advance(double dt, double scaledDt, std::uint64_t frame);
  void Begin(int index, double time, std::uint64_t frame);
  double Length() const;
  void Write(const AnimationTrack& track, GameObject* target, float time);

  std::vector<AnimatorState> states_;
  std::string defaultState_;
  float speed_ = 1;
  bool unscaledTime_ = false;

  int current_ = -1;
  double time_ = 0;
  int loops_ = 0;
  bool ended_ = false;
  std::uint64_t playedFrame_ = 0;
  std::uint64_t playCount_ = 0;  // tells a handler's Play apart from the state that ended
  std::vector<Ref<GameObject>> targets_;  // per track of the current state
  std::vector<bool> warned_;
  bool listed_ = false;
  std::string empty_;
};

}  // namespace engine

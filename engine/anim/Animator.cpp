/*
 * Plays named states made of property tracks on a tree of game objects. Each frame AnimatorSystem
 * calls Advance on the enabled animators; Advance moves the time, handles loops and ends, and has
 * Sample write the tracks through Write. Begin is the one way into a state: it resets the clock
 * and finds each track's target. Event handlers may play another state or destroy the animator in
 * mid-step, so Advance checks for both after invoking them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Graphic.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Transform.h"
#include "engine/tween/PerEngine.h"

namespace engine {

// Frame times are sums of many small steps; this keeps 30 steps of 1/60 s a full 0.5 s.
constexpr double kEps = 1e-6;

// The enabled animators of one engine, stepped in its animate phase in the order they were
// enabled.
class AnimatorSystem {
 public:
  static constexpr FramePhase kPhase = FramePhase::Animate;

  void Add(Animator* a) { list_.emplace_back(a); }
  // Empties the entry instead of erasing it, because Step may be walking the list by index. An
  // animator disabled and enabled again within a pass moves to the end and waits for the next
  // frame.
  void Remove(Animator* a) {
    for (auto& r : list_)
      if (r.get() == a) r.Reset();
  }
  void Step(double dt) {
    Engine* e = Engine::Find();
    if (!e) return;
    double scaled = dt * e->timeScale();
    std::uint64_t frame = e->frameCount();
    // Animators enabled by a handler during this pass wait for the next frame.
    std::size_t n = list_.size();
    // Goes by index, since Add may grow the vector during Advance and invalidate iterators.
    for (std::size_t i = 0; i < n; ++i) {
      Animator* a = list_[i].get();
      if (a && a->isActiveAndEnabled()) a->Advance(dt, scaled, frame);
    }
    // Emptied entries are dropped here, once the pass no longer depends on positions.
    std::erase_if(list_, [](const Ref<Animator>& r) { return !r; });
  }

 private:
  std::vector<Ref<Animator>> list_;
};

// Just the setup is declared; the play position, loop count and resolved targets are left out.
void Animator::DeclareFields(FieldList<Animator>& f) {
  f.Add("states", &Animator::states_);
  f.Add("defaultState", &Animator::defaultState_);
  f.Add("speed", &Animator::speed_);
  f.Add("unscaledTime", &Animator::unscaledTime_);
}

// A state of the same name is replaced, which keeps names unique. If it is playing, its time
// carries on, but loops_ and ended_ are cleared and it counts as a new play.
AnimatorState& Animator::AddState(AnimatorState state) {
  std::string playing = currentStateName();
  for (auto& s : states_) {
    if (s.name == state.name) {
      s = std::move(state);
      if (playing == s.name) Begin(current_, time_, playedFrame_);  // re-resolve its tracks
      return s;
    }
  }
  states_.push_back(std::move(state));
  return states_.back();
}

AnimatorState& Animator::AddState(std::string name, float length, bool loop) {
  AnimatorState s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  return AddState(std::move(s));
}

const AnimatorState* Animator::FindState(const std::string& name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

double Animator::Length() const {
  if (current_ < 0) return 0;
  float l = states_[current_].length;
  return l > 0 ? l : 0;  // NaN and negative lengths end at once
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  int index = -1;
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == stateName) index = static_cast<int>(i);
  if (index < 0) {
    Debug::LogWarning("Animator on \"" + name() + "\": no state named \"" + stateName + "\"");
    return;
  }
  // Written as a negation so that NaN also becomes 0.
  if (!(normalizedTime > 0)) normalizedTime = 0;
  Engine* e = Engine::Find();
  double length = states_[index].length > 0 ? states_[index].length : 0;
  // A normalized time of 0.5 in a state 2 seconds long starts at 1 second. Passing the current
  // frame keeps Advance from adding this frame's time as well.
  Begin(index, std::min(1.0f, normalizedTime) * length, e ? e->frameCount() : 0);
  // Writes the starting pose at once instead of at the next step.
  Sample();
}

// The index must be valid. targets_ and warned_ run parallel to the state's tracks, so they are
// rebuilt here whenever the state or its tracks change. The raised playCount_ tells a running
// Advance that something else was played.
void Animator::Begin(int index, double time, std::uint64_t frame) {
  current_ = index;
  time_ = time;
  loops_ = 0;
  ended_ = false;
  playedFrame_ = frame;
  ++playCount_;
  const AnimatorState& s = states_[index];
  targets_.assign(s.tracks.size(), Ref<GameObject>());
  warned_.assign(s.tracks.size(), false);
  for (std::size_t i = 0; i < s.tracks.size(); ++i) {
    const std::string& path = s.tracks[i].path;
    targets_[i] = path.empty() ? gameObject() : gameObject()->Find(path);
  }
}

// The animated properties keep the values last written to them.
void Animator::Stop() {
  current_ = -1;
  time_ = 0;
  loops_ = 0;
  ended_ = false;
  targets_.clear();
  warned_.clear();
}

float Animator::normalizedTime() const {
  double length = Length();
  if (current_ < 0) return 0;
  // A state of no length counts as complete.
  if (length <= 0) return 1;
  return static_cast<float>(std::clamp(time_ / length, 0.0, 1.0));
}

void Animator::Sample() {
  if (current_ < 0) return;
  const AnimatorState& s = states_[current_];
  auto t = static_cast<float>(time_);
  for (std::size_t i = 0; i < s.tracks.size(); ++i) {
    GameObject* target = targets_[i].get();
    if (!target) {
      // the object may have appeared since Play (a child added later)
      const std::string& path = s.tracks[i].path;
      target = path.empty() ? gameObject() : gameObject()->Find(path);
      targets_[i] = target;
    }
    if (!target) {
      // Begin clears these flags, so a missing object is reported once per track and play, not in
      // every frame.
      if (!warned_[i]) {
        warned_[i] = true;
        Debug::LogWarning("Animator on \"" + name() + "\", state \"" + s.name + "\": no object at \"" +
                          s.tracks[i].path + "\"");
      }
      continue;
    }
    Write(s.tracks[i], target, t);
  }
}

void Animator::Write(const AnimationTrack& track, GameObject* target, float time) {
  float v = track.Evaluate(time);
  Transform* tr = target->transform();
  // Changes one component of a copy, so the other two keep their current values. The index comes
  // from subtracting enum values (PositionY minus PositionX is 1, so y), which needs X, Y and Z to
  // stay consecutive in AnimatedProperty.
  auto axis = [](Vector3 vec, int i, float value) {
    (i == 0 ? vec.x : i == 1 ? vec.y : vec.z) = value;
    return vec;
  };
  using P = AnimatedProperty;
  switch (track.property) {
    case P::PositionX:
    case P::PositionY:
    case P::PositionZ:
      tr->SetLocalPosition(axis(tr->localPosition(), static_cast<int>(track.property) - static_cast<int>(P::PositionX), v));
      break;
    case P::RotationX:
    case P::RotationY:
    case P::RotationZ:
      tr->SetLocalEulerAngles(
          axis(tr->localEulerAngles(), static_cast<int>(track.property) - static_cast<int>(P::RotationX), v));
      break;
    case P::ScaleX:
    case P::ScaleY:
    case P::ScaleZ:
      tr->SetLocalScale(axis(tr->localScale(), static_cast<int>(track.property) - static_cast<int>(P::ScaleX), v));
      break;
    // A CanvasGroup takes precedence; without one, alpha goes to the Graphic's colour below.
    case P::Alpha:
      if (auto* group = target->GetComponent<CanvasGroup>()) {
        group->SetAlpha(v);
        break;
      }
      [[fallthrough]];
    case P::ColorR:
    case P::ColorG:
    case P::ColorB: {
      auto* g = target->GetComponent<Graphic>();
      if (!g) break;
      Color c = g->color();
      (track.property == P::Alpha ? c.a : track.property == P::ColorR ? c.r : track.property == P::ColorG ? c.g : c.b) = v;
      g->SetColor(c);
      break;
    }
  }
}

void Animator::Advance(double dt, double scaledDt, std::uint64_t frame) {
  if (current_ < 0 || ended_) return;
  // A state played this frame has had no frame time yet.
  double d = frame == playedFrame_ ? 0 : (unscaledTime_ ? dt : scaledDt);
  // A zero, negative or NaN state speed holds the state still.
  float stateSpeed = states_[current_].speed;
  time_ += d * speed_ * (stateSpeed > 0 ? stateSpeed : 0);
  double length = Length();
  const AnimatorState& s = states_[current_];
  // A looping state returns from this branch, so it neither fires onStateEnd nor goes on to its
  // next state.
  if (s.loop) {
    if (length > 0) {
      // One long frame may cover several rounds: at length 0.5, a time of 1.2 becomes 0.2 with two
      // loops counted. The max keeps a time that kEps rounded up from going below zero.
      while (time_ + kEps >= length) {
        time_ = std::max(0.0, time_ - length);
        ++loops_;
      }
    }
    Sample();
    return;
  }
  if (time_ + kEps < length) {
    Sample();
    return;
  }
  // What lies past the end is passed to the next state: at length 0.5, a time of 0.53 leaves 0.03.
  // The time is then set to the length, so the last sample shows the exact end pose.
  double over = std::max(0.0, time_ - length);
  time_ = length;
  ended_ = true;
  Sample();
  // Copied because a handler may add or replace states, after which s can no longer be relied on.
  std::string ended = s.name;
  std::string next = s.next;
  std::uint64_t play = playCount_;
  auto life = this->life();
  Guarded([&] { onStateEnd.Invoke(ended); });
  // life is tested first, since playCount_ must not be read once the handler has destroyed this
  // animator.
  if (!life->alive || playCount_ != play || next.empty()) return;  // a handler played another state
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == next) {
      // If 0.03 is left over and the next state lasts 0.02, the Advance below ends that one too
      // and hands on 0.01.
      Begin(static_cast<int>(i), over, frame);
      // The part of this frame beyond the end belongs to the next state. A state of no length
      // ends in the next frame, so states that lead to each other never loop within one.
      if (Length() > 0)
        Advance(0, 0, frame);
      else
        Sample();
      return;
    }
  }
  Debug::LogWarning("Animator on \"" + name() + "\": state \"" + ended + "\" goes on to unknown state \"" + next + "\"");
}

void Animator::OnEnable() {
  if (!listed_) {
    PerEngine<AnimatorSystem>::Get().Add(this);
    listed_ = true;
  }
  // Starts the default state afresh on each enable. Without one, a state that was playing goes on
  // from where it stood, as OnDisable doesn't reset it.
  if (!defaultState_.empty() && HasState(defaultState_)) Play(defaultState_);
}

void Animator::OnDisable() {
  if (listed_) {
    if (AnimatorSystem* s = PerEngine<AnimatorSystem>::Find()) s->Remove(this);
    listed_ = false;
  }
}

}  // namespace engine

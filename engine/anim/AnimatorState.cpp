/*
 * Samples keyframed tracks and describes keys, tracks and states to the field system by name.
 * Track appends to the state it is called on and returns it, so calls can be chained. Evaluate
 * works from the keys and the given time alone, so times may be asked for in any order.
 */
#include "engine/anim/AnimatorState.h"

#include <algorithm>

namespace engine {

void Keyframe::DeclareFields(FieldList<Keyframe>& f) {
  f.Add("time", &Keyframe::time);
  f.Add("value", &Keyframe::value);
  f.Add("ease", &Keyframe::ease);
}

std::span<const EnumName<AnimatedProperty>> EnumNames(AnimatedProperty) {
  using P = AnimatedProperty;
  static constexpr EnumName<P> names[] = {
      {"PositionX", P::PositionX}, {"PositionY", P::PositionY}, {"PositionZ", P::PositionZ},
      {"RotationX", P::RotationX}, {"RotationY", P::RotationY}, {"RotationZ", P::RotationZ},
      {"ScaleX", P::ScaleX},       {"ScaleY", P::ScaleY},       {"ScaleZ", P::ScaleZ},
      {"Alpha", P::Alpha},         {"ColorR", P::ColorR},       {"ColorG", P::ColorG},
      {"ColorB", P::ColorB},
  };
  return names;
}

float AnimationTrack::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const Keyframe* prev = nullptr;  // the latest key at or before time
  const Keyframe* next = nullptr;  // the earliest key after time
  // One pass finds both neighbours without sorting. Keys sharing a time form a jump: with (0, 0),
  // (1, 5), (1, 9) the value heads for 5 before time 1 and is 9 at it.
  for (const Keyframe& k : keys) {
    if (k.time <= time) {
      if (!prev || k.time >= prev->time) prev = &k;
    } else if (!next || k.time < next->time) {
      next = &k;
    }
  }
  if (!prev) return next->value;
  if (!next) return prev->value;
  // Here prev->time <= time < next->time, so the divisor is above zero. Keys at 0 and 0.3 give u =
  // 0.5 at time 0.15.
  float u = (time - prev->time) / (next->time - prev->time);
  return prev->value + (next->value - prev->value) * Easing::Evaluate(prev->ease, u);
}

void AnimationTrack::DeclareFields(FieldList<AnimationTrack>& f) {
  f.Add("path", &AnimationTrack::path);
  f.Add("property", &AnimationTrack::property);
  f.Add("keys", &AnimationTrack::keys);
}

AnimatorState& AnimatorState::Track(AnimatedProperty property, std::vector<Keyframe> keys, std::string path) {
  tracks.push_back({std::move(path), property, std::move(keys)});
  return *this;
}

void AnimatorState::DeclareFields(FieldList<AnimatorState>& f) {
  f.Add("name", &AnimatorState::name);
  f.Add("length", &AnimatorState::length);
  f.Add("loop", &AnimatorState::loop);
  f.Add("speed", &AnimatorState::speed);
  f.Add("next", &AnimatorState::next);
  f.Add("tracks", &AnimatorState::tracks);
}

}  // namespace engine

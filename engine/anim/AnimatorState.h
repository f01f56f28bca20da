#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/scene/FieldList.h"
#include "engine/tween/Easing.h"

namespace engine {

inline std::span<const EnumName<Ease>> EnumNames(Ease) {
  static constexpr EnumName<Ease> names[] = {
      {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
      {"InOutSine", Ease::InOutSine},   {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
      {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
      {"InOutBounce", Ease::InOutBounce},
  };
  return names;
}

// One value of a track at a time (seconds into the state); `ease` shapes the way to the next key.
struct Keyframe {
  float time = 0;
  float value = 0;
  Ease ease = Ease::Linear;

  static void DeclareFields(FieldList<Keyframe>& f);
};

// The number a track writes. Positions, rotations (euler degrees) and scales are local; Alpha is
// the alpha of a canvas group on the object, or else the alpha of its graphic's colour; the
// colour channels are the graphic's.
enum class AnimatedProperty {
  PositionX, PositionY, PositionZ,
  RotationX, RotationY, RotationZ,
  ScaleX, ScaleY, ScaleZ,
  Alpha,
  ColorR, ColorG, ColorB,
};

std::span<const EnumName<AnimatedProperty>> EnumNames(AnimatedProperty);

// Keyframed values of one property of one object: the animator's own object when path is empty,
// else the descendant at path ("Window/Icon").
struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  std::vector<Keyframe> keys;

  // The value at a time: the first key's before it, the last key's after it, eased between.
  // Keys are taken in time order whatever order they were written in.
  float Evaluate(float time) const;

  static void DeclareFields(FieldList<AnimationTrack>& f);
};

// A named state of an animator: how long it lasts, whether it loops, and the tracks it plays.
// A non-looping state that names `next` goes on to that state when it ends.
struct AnimatorState {
  std::string name;
  float length = 1;  // seconds
  bool loop = false;
  float speed = 1;
  std::string next;
  std::vector<AnimationTrack> tracks;

  // Adds a track of this property on the object at path, with (time, value) keys.
  AnimatorState& Track(AnimatedProperty property, std::vector<Keyframe> keys, std::string path = {});

  static void DeclareFields(FieldList<AnimatorState>& f);
};

}  // namespace engine

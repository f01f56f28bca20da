#pragma once

#include <span>

#include "engine/scene/FieldList.h"

namespace engine {

// Where content sits inside a rect: text alignment and the alignment of layout groups.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// Names for templates ("UpperLeft", ...), defined here with the enum so every type with a
// TextAnchor field shares them.
inline std::span<const EnumName<TextAnchor>> EnumNames(TextAnchor) {
  using A = TextAnchor;
  static constexpr EnumName<A> names[] = {
      {"UpperLeft", A::UpperLeft},   {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
      {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
      {"LowerLeft", A::LowerLeft},   {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight},
  };
  return names;
}

// 0, 0.5 or 1 along x (left to right) and along y (top to bottom) for an anchor.
constexpr float TextAnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
constexpr float TextAnchorY(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine

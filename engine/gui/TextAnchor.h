#pragma once

#include <span>

namespace engine {

template <class E>
struct EnumName;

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

// Names for templates ("UpperLeft", ...).
std::span<const EnumName<TextAnchor>> EnumNames(TextAnchor);

// 0, 0.5 or 1 along x (left to right) and along y (top to bottom) for an anchor.
constexpr float TextAnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
constexpr float TextAnchorY(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine

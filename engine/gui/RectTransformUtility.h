#pragma once

#include "engine/runtime/Math.h"

namespace engine {

class RectTransform;

// Conversions between screen pixels (y up) and rect spaces, for controls that follow a pointer.
class RectTransformUtility {
 public:
  // The screen point in the rect's local space (pivot at the origin); false when the rect is
  // scaled to nothing.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
  // Whether the screen point lies inside the rect (its shape, turned as it is).
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
  // The screen point of a point in the rect's local space.
  static Vector2 LocalPointToScreenPoint(const RectTransform* rect, Vector2 localPoint);
};

}  // namespace engine

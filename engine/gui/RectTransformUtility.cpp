/*
 * Carries points through a rect's world matrix or its inverse. Containment is tested in local
 * space, so a turned rect is not mistaken for its bounding box.
 */
#include "engine/gui/RectTransformUtility.h"

#include "engine/gui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
  if (!rect) return false;
  Affine2D m = rect->worldMatrix();
  // A zero scale on one axis already makes the matrix impossible to invert; localPoint is then
  // left untouched.
  if (m.Determinant() == 0) return false;
  localPoint = m.Inverse().Apply(screenPoint);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform* rect, Vector2 localPoint) {
  return rect ? rect->worldMatrix().Apply(localPoint) : localPoint;
}

}  // namespace engine

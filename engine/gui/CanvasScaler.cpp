/*
 * Turns the scaler's settings and the screen size into a scale factor and passes it, with the
 * reference pixels per unit, to the root canvas on the same object. Setters store their value, the
 * numeric ones after a check, and call Handle, which does nothing while the component is inactive.
 * OnEnable calls Handle again, so values set before that take effect then. Screen size changes are
 * listened for between OnEnable and OnDisable, and disabling puts the canvas back to a factor of
 * 1.
 */
#include "engine/gui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Canvas.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(ScaleMode m) {
  uiScaleMode_ = m;
  Handle();
}

void CanvasScaler::SetScaleFactor(float f) {
  // NaN compares false with 0, so isfinite has to catch it; a refused value leaves the old factor
  // in place.
  if (!std::isfinite(f) || f <= 0) {
    Debug::LogWarning("CanvasScaler scale factor must be a positive number");
    return;
  }
  scaleFactor_ = f;
  Handle();
}

void CanvasScaler::SetReferenceResolution(Vector2 r) {
  // Both sides are divisors in ComputeScaleFactor, so a zero would give an infinite scale.
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || r.x <= 0 || r.y <= 0) {
    Debug::LogWarning("CanvasScaler reference resolution must be positive");
    return;
  }
  referenceResolution_ = r;
  Handle();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
  screenMatchMode_ = m;
  Handle();
}

void CanvasScaler::SetMatchWidthOrHeight(float m) {
  // NaN would pass through clamp unchanged, so it is dropped first; 1.5 is stored as 1.
  if (!std::isfinite(m)) return;
  matchWidthOrHeight_ = std::clamp(m, 0.0f, 1.0f);
  Handle();
}

void CanvasScaler::SetReferencePixelsPerUnit(float v) {
  if (!std::isfinite(v) || v <= 0) return;
  referencePixelsPerUnit_ = v;
  Handle();
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  // A screen without area gets the neutral 1, as log2 of zero is minus infinity.
  if (screen.x <= 0 || screen.y <= 0) return 1;
  float sx = screen.x / referenceResolution_.x, sy = screen.y / referenceResolution_.y;
  switch (screenMatchMode_) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blending in log space makes a screen twice as wide and half as high come out at 1.
      float logW = std::log2(sx), logH = std::log2(sy);
      // With reference 800x600 and a 1600x600 screen, sx is 2 and sy is 1: match 0 gives 2, match
      // 1 gives 1, and 0.5 gives 2^0.5, about 1.41.
      return std::pow(2.0f, logW + (logH - logW) * matchWidthOrHeight_);
    }
    // The smaller ratio keeps the whole reference area on screen; with ratios 2 and 1 this gives
    // 1, while Shrink gives 2.
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
  }
  return 1;
}

void CanvasScaler::Handle() {
  if (!isActiveAndEnabled()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas()) return;
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
  float f = ComputeScaleFactor(
      {static_cast<float>(Canvas::screenWidth()), static_cast<float>(Canvas::screenHeight())});
  if (std::isfinite(f) && f > 0) canvas->SetScaleFactor(f);
}

void CanvasScaler::OnScreenSizeChanged() { Handle(); }

void CanvasScaler::OnEnable() {
  if (!listening_) {
    Canvas::screenSizeChanged().Add(this, &CanvasScaler::OnScreenSizeChanged);
    listening_ = true;
  }
  Handle();
}

void CanvasScaler::OnDisable() {
  if (listening_) {
    Canvas::screenSizeChanged().Remove(this, &CanvasScaler::OnScreenSizeChanged);
    listening_ = false;
  }
  if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) canvas->SetScaleFactor(1);
}

std::span<const EnumName<CanvasScaler::ScaleMode>> EnumNames(CanvasScaler::ScaleMode) {
  using M = CanvasScaler::ScaleMode;
  static constexpr EnumName<M> names[] = {{"ConstantPixelSize", M::ConstantPixelSize},
                                          {"ScaleWithScreenSize", M::ScaleWithScreenSize}};
  return names;
}

std::span<const EnumName<CanvasScaler::ScreenMatchMode>> EnumNames(CanvasScaler::ScreenMatchMode) {
  using M = CanvasScaler::ScreenMatchMode;
  static constexpr EnumName<M> names[] = {
      {"MatchWidthOrHeight", M::MatchWidthOrHeight}, {"Expand", M::Expand}, {"Shrink", M::Shrink}};
  return names;
}

void CanvasScaler::DeclareFields(FieldList<CanvasScaler>& f) {
  f.Property("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode);
  f.Property("scaleFactor", &CanvasScaler::scaleFactor, &CanvasScaler::SetScaleFactor);
  f.Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution);
  f.Property("screenMatchMode", &CanvasScaler::screenMatchMode, &CanvasScaler::SetScreenMatchMode);
  f.Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight);
  f.Property("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit,
             &CanvasScaler::SetReferencePixelsPerUnit);
}

}  // namespace engine

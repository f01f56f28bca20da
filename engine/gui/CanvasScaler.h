#pragma once

#include <span>

#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine {

class Canvas;
template <class T>
class FieldList;
template <class E>
struct EnumName;

// Sets the scale factor of the root canvas on its object from the screen size.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  const char* TypeName() const override { return "CanvasScaler"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<CanvasScaler>& f);

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode m);
  // The factor used in ConstantPixelSize mode.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f);
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r);
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m);
  // 0 matches the width, 1 the height; in between the scale is the logarithmic blend.
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v);

  // The factor these settings give for a screen of the given size in pixels.
  float ComputeScaleFactor(Vector2 screenSize) const;
  // Applies the settings to the canvas now (also done when the screen size changes).
  void Handle();

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnScreenSizeChanged();

  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1;
  Vector2 referenceResolution_{800, 600};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
  float referencePixelsPerUnit_ = 100;
  bool listening_ = false;
};

std::span<const EnumName<CanvasScaler::ScaleMode>> EnumNames(CanvasScaler::ScaleMode);
std::span<const EnumName<CanvasScaler::ScreenMatchMode>> EnumNames(CanvasScaler::ScreenMatchMode);

}  // namespace engine

#pragma once

#include <span>

#include "engine/gui/ILayoutElement.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Component.h"

namespace engine {

template <class T>
class FieldList;
template <class E>
struct EnumName;

// Sizes its own rect to the minimum or preferred layout size of its object (a text, a group).
class ContentSizeFitter : public Behaviour, public ILayoutSelfController, public IRectTransformDimensionsListener {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  const char* TypeName() const override { return "ContentSizeFitter"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<ContentSizeFitter>& f);
  FitMode horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode m);
  FitMode verticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode m);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  void OnRectTransformDimensionsChange() override;

  bool WantsUpdate() const override { return false; }
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

 private:
  void Fit(int axis);
  void SetDirty();
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

std::span<const EnumName<ContentSizeFitter::FitMode>> EnumNames(ContentSizeFitter::FitMode);

}  // namespace engine

/*
 * Resizes the object's rect along each constrained axis to the minimum or preferred size that
 * LayoutUtility reports. Changing a fit mode, enabling, disabling or an outside resize marks the
 * rect for a layout rebuild; the actual sizing happens in Fit, through SetLayoutHorizontal and
 * SetLayoutVertical.
 */
#include "engine/gui/ContentSizeFitter.h"

#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/LayoutUtility.h"
#include "engine/scene/FieldList.h"

namespace engine {

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  if (m == fit_[0]) return;
  fit_[0] = m;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode m) {
  if (m == fit_[1]) return;
  fit_[1] = m;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
  // Fit itself changes the rect during a rebuild; marking it dirty again from there would ask for
  // another rebuild in answer to our own resize.
  if (!LayoutRebuilder::IsRebuilding()) SetDirty();
}

void ContentSizeFitter::Fit(int axis) {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  // An unconstrained axis keeps the size it has, so one axis can be fitted and the other set by
  // hand.
  if (!rt || fit_[axis] == FitMode::Unconstrained) return;
  float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                              : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

std::span<const EnumName<ContentSizeFitter::FitMode>> EnumNames(ContentSizeFitter::FitMode) {
  using M = ContentSizeFitter::FitMode;
  static constexpr EnumName<M> names[] = {
      {"Unconstrained", M::Unconstrained}, {"MinSize", M::MinSize}, {"PreferredSize", M::PreferredSize}};
  return names;
}

void ContentSizeFitter::DeclareFields(FieldList<ContentSizeFitter>& f) {
  f.Property("horizontalFit", &ContentSizeFitter::horizontalFit, &ContentSizeFitter::SetHorizontalFit);
  f.Property("verticalFit", &ContentSizeFitter::verticalFit, &ContentSizeFitter::SetVerticalFit);
}

}  // namespace engine

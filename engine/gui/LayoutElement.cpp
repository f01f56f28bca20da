/*
 * Keeps one object's layout sizes in a six-slot array and asks for a rebuild when a value really
 * changes. Each setter compares before it calls SetDirty, so writing the same value again costs
 * nothing.
 */
#include "engine/gui/LayoutElement.h"

#include <cmath>

#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/RectTransform.h"
#include "engine/scene/FieldList.h"

namespace engine {

void LayoutElement::Set(int i, float v) {
  // NaN never equals the stored value, so without the finite test it would be stored and mark the
  // layout on each call.
  if (!std::isfinite(v) || v == values_[i]) return;
  values_[i] = v;
  SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool on) {
  if (on == ignoreLayout_) return;
  ignoreLayout_ = on;
  SetDirty();
}

void LayoutElement::SetLayoutPriority(int p) {
  if (p == layoutPriority_) return;
  layoutPriority_ = p;
  SetDirty();
}

void LayoutElement::SetDirty() {
  // The cast gives null on an object whose transform is not a RectTransform; there is then nothing
  // to mark.
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::DeclareFields(FieldList<LayoutElement>& f) {
  f.Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout);
  f.Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth);
  f.Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight);
  f.Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth);
  f.Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight);
  f.Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth);
  f.Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight);
  f.Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority);
}

}  // namespace engine

#include "engine/gui/LayoutElement.h"

#include <cmath>

#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/RectTransform.h"

namespace engine {

void LayoutElement::Set(int i, float v) {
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
  if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

}  // namespace engine

/*
 * Turns clipping on and off by counting enabled masks in the rect's clippers_: OnEnable adds one,
 * OnDisable takes one away, and both tell the rect and refresh the graphic's material.
 */
#include "engine/gui/Mask.h"

#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"

namespace engine {

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

void Mask::SetShowMaskGraphic(bool on) {
  if (on == showMaskGraphic_) return;
  showMaskGraphic_ = on;
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

void Mask::OnEnable() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) {
    Debug::LogWarning("Mask on '" + gameObject()->name + "' needs a RectTransform");
    return;
  }
  ++rt->clippers_;
  rt->ClipperChanged();
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

void Mask::OnDisable() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  // OnEnable counts nothing without a RectTransform; the test on the count keeps it from going
  // below zero.
  if (!rt || rt->clippers_ <= 0) return;
  --rt->clippers_;
  rt->ClipperChanged();
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

void Mask::DeclareFields(FieldList<Mask>& f) {
  f.Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::SetShowMaskGraphic);
}

}  // namespace engine

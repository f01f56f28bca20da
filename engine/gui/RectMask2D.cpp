/*
 * Counts an enabled mask in its rect's clippers_ and takes it out again on disable; each change
 * advances the world clock, so rects below recompute their clip on next read.
 */
#include "engine/gui/RectMask2D.h"

#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"

namespace engine {

void RectMask2D::OnEnable() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) {
    Debug::LogWarning("RectMask2D on '" + gameObject()->name + "' needs a RectTransform");
    return;
  }
  ++rt->clippers_;
  rt->ClipperChanged();
}

void RectMask2D::OnDisable() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt || rt->clippers_ <= 0) return;
  --rt->clippers_;
  rt->ClipperChanged();
}

}  // namespace engine

/*
 * Turns a value and a size into the anchors of a handle, and pointer input back into a value.
 * Changes to value, size, direction or handle end in UpdateVisuals, which places the handle. A
 * press either grips the handle for the following drag events or pages toward the pointer, and
 * both routes go through SetValue, so listeners hear of changes.
 */
#include "engine/gui/Scrollbar.h"

#include <cmath>

#include "engine/runtime/GameObject.h"

namespace engine {

void Scrollbar::DeclareFields(FieldList<Scrollbar>& f) {
  Selectable::DeclareFields(f);
  f.Ref("handleRect", &Scrollbar::handleRect_);
  f.Add("direction", &Scrollbar::direction_);
  // Uses the silent setter, so setting the value through this field raises no event.
  f.Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify);
  f.Property("size", &Scrollbar::size, &Scrollbar::SetSize);
}

void Scrollbar::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool sendCallback) {
  // Clamp01 is reached only by finite input; NaN and infinities become 0.
  float next = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
  float old = value_;
  value_ = next;
  UpdateVisuals();
  if (sendCallback && next != old) onValueChanged.Invoke(next);
}

void Scrollbar::SetSize(float s) {
  size_ = std::isfinite(s) ? Mathf::Clamp01(s) : 0.0f;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect_.get();
  if (!handle) return;
  float start = value_ * (1 - size_);
  // With value 0.25 and size 0.2 the start is 0.2, so the handle spans 0.2..0.4, or 0.6..0.8 when
  // reversed. The cross-axis anchors stay as they are.
  float lo = reversed() ? 1 - start - size_ : start;
  Vector2 min = handle->anchorMin(), max = handle->anchorMax();
  (axis() == 0 ? min.x : min.y) = lo;
  (axis() == 0 ? max.x : max.y) = lo + size_;
  handle->SetAnchors(min, max);
}

bool Scrollbar::MayUse(const PointerEventData& e) const {
  return isActiveAndEnabled() && IsInteractable() && e.button == PointerButton::Left;
}

bool Scrollbar::PointerAlong(const PointerEventData& e, float& along) const {
  RectTransform* handle = handleRect_.get();
  RectTransform* area = handle ? handle->parentRect() : nullptr;
  if (!area) return false;
  Affine2D m = area->worldMatrix();
  // A sliding area scaled to zero cannot be inverted, so the pointer has no position along it.
  if (m.Determinant() == 0) return false;
  Vector2 local = m.Inverse().Apply(e.position);
  Rect r = area->rect();
  float length = axis() == 0 ? r.width : r.height;
  if (length <= 0) return false;
  // As a fraction of the area, from the start of the direction.
  float t = (axis() == 0 ? local.x - r.xMin() : local.y - r.yMin()) / length;
  along = reversed() ? 1 - t : t;
  return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  if (!MayUse(e)) return;
  Selectable::OnPointerDown(e);
  float at = 0;
  dragging_ = false;
  if (!PointerAlong(e, at)) return;
  float start = value_ * (1 - size_);
  if (at >= start && at <= start + size_) {
    dragging_ = true;
    // Remembering where the handle was gripped keeps it from jumping under the pointer when the
    // drag begins.
    grip_ = at - start;
    return;
  }
  // Beside the handle: a page toward the press, never past it.
  float room = 1 - size_;
  // A handle filling the whole area has nowhere to go, and the divisions below would be by zero.
  if (room <= 0) return;
  float target = Mathf::Clamp01((at < start ? at : at - size_) / room);
  float page = size_ / room;
  // With size 0.2, value 0 and a press at 0.9, the target is 0.875 but a page is 0.25, so the
  // value becomes 0.25.
  SetValue(at < start ? std::max(target, value_ - page) : std::min(target, value_ + page));
}

// Without a threshold, the handle follows from the first small movement.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (!MayUse(e)) dragging_ = false;
}

void Scrollbar::OnDrag(PointerEventData& e) {
  float at = 0;
  if (!dragging_ || !MayUse(e) || !PointerAlong(e, at)) return;
  float room = 1 - size_;
  if (room <= 0) return;
  // May fall outside 0..1 when the pointer leaves the area; Set clamps it.
  SetValue((at - grip_) / room);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  dragging_ = false;
  UpdateVisuals();
}

}  // namespace engine

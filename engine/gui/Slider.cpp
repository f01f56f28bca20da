/*
 * Keeps a number within two limits and mirrors it in the anchors of a fill and a handle rect.
 * Pointer input is converted to a fraction along the slider, then to a value, and ends in Set, as
 * the setters for limits and rounding do. Set clamps, stores, redraws and then optionally
 * notifies. The pressed and disabled looks come from Selectable, whose handlers are called
 * explicitly from the overrides.
 */
#include "engine/gui/Slider.h"

#include <cmath>

#include "engine/runtime/GameObject.h"

namespace engine {

std::span<const EnumName<SliderDirection>> EnumNames(SliderDirection) {
  using D = SliderDirection;
  static constexpr EnumName<D> names[] = {{"LeftToRight", D::LeftToRight},
                                          {"RightToLeft", D::RightToLeft},
                                          {"BottomToTop", D::BottomToTop},
                                          {"TopToBottom", D::TopToBottom}};
  return names;
}

void Slider::DeclareFields(FieldList<Slider>& f) {
  Selectable::DeclareFields(f);
  f.Ref("fillRect", &Slider::fillRect_);
  f.Ref("handleRect", &Slider::handleRect_);
  f.Add("direction", &Slider::direction_);
  f.Add("minValue", &Slider::minValue_);
  f.Add("maxValue", &Slider::maxValue_);
  f.Add("wholeNumbers", &Slider::wholeNumbers_);
  // Its setter clamps at once, so the limits should be in place first: 50 applied while maxValue_
  // is still 1 is stored as 1. Loading through this property raises no onValueChanged.
  f.Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
}

// The limits may be given in either order: with minValue_ 10 and maxValue_ 0, an input of 12 gives
// 10. NaN and infinity become minValue_ before clamping.
float Slider::ClampValue(float v) const {
  if (!std::isfinite(v)) v = minValue_;
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::value() const { return ClampValue(value_); }

// The value is stored and drawn before the event, so a listener that reads the slider sees the new
// state.
void Slider::Set(float v, bool sendCallback) {
  float next = ClampValue(v);
  float old = value_;
  value_ = next;
  UpdateVisuals();
  if (sendCallback && next != old) onValueChanged.Invoke(next);
}

void Slider::SetMinValue(float v) {
  if (!std::isfinite(v)) return;
  minValue_ = v;
  // Runs the stored value through the new limit: 0.2 with a new minimum of 0.5 becomes 0.5 and
  // raises onValueChanged.
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (!std::isfinite(v)) return;
  maxValue_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Equal limits leave no range to divide by; the slider then shows as empty.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

// Only the anchors along the slider's axis change; the other axis keeps its layout. For
// RightToLeft at 0.3 the fill spans 0.7 to 1 and the handle sits at 0.7.
void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  auto set = [a](Vector2& v, float x) { (a == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 min = fill->anchorMin(), max = fill->anchorMax();
    if (reversed()) {
      set(min, 1 - n);
      set(max, 1);
    } else {
      set(min, 0);
      set(max, n);
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    float at = reversed() ? 1 - n : n;
    set(min, at);
    set(max, at);
    handle->SetAnchors(min, max);
  }
}

RectTransform* Slider::clickRect() const {
  if (RectTransform* h = handleRect_.get())
    if (RectTransform* p = h->parentRect()) return p;
  if (RectTransform* f = fillRect_.get())
    if (RectTransform* p = f->parentRect()) return p;
  return nullptr;
}

bool Slider::MayDrag(const PointerEventData& e) const {
  return isActiveAndEnabled() && IsInteractable() && e.button == PointerButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = clickRect();
  if (!area) return;
  Affine2D m = area->worldMatrix();
  // A rect scaled to zero has no inverse, so the value is left alone.
  if (m.Determinant() == 0) return;
  Vector2 local = m.Inverse().Apply(e.position) - offset_;
  Rect r = area->rect();
  float length = axis() == 0 ? r.width : r.height;
  if (length <= 0) return;
  // With xMin -100 and a width of 200, a local x of -50 gives 0.25, or 0.75 once reversed.
  float t = Mathf::Clamp01(((axis() == 0 ? local.x - r.xMin() : local.y - r.yMin())) / length);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!MayDrag(e)) return;
  Selectable::OnPointerDown(e);
  // Clears the grip of an earlier press, so a press beside the handle lands exactly under the
  // pointer.
  offset_ = {};
  RectTransform* handle = handleRect_.get();
  RectTransform* area = clickRect();
  if (handle && area && handle->worldRect().Contains(e.position)) {
    // Gripped on the handle: keep the grip point under the pointer, do not jump.
    Affine2D toArea = area->worldMatrix().Inverse();
    Vector2 pointer = toArea.Apply(e.position);
    Vector2 center = toArea.Apply(handle->worldMatrix().Apply(handle->rect().center()));
    // Measured in the area's local space, where UpdateDrag subtracts it: gripped at 30 with the
    // centre at 26, the offset is 4, and a drag to 50 aims for 46.
    offset_ = pointer - center;
    (axis() == 0 ? offset_.y : offset_.x) = 0;
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
  // A slider moves with the first pixel of a drag.
  e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
  // Checked on each drag event, so a slider disabled in mid-drag stops following.
  if (!MayDrag(e)) return;
  UpdateDrag(e);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
}

}  // namespace engine

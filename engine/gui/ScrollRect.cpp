/*
 * Moves a content rectangle inside a view in response to drags, wheel input, a bound bar and code.
 * UpdateBounds measures both rectangles in the view's local space and caches the result, and the
 * offset and position calculations read that cache, so it has to be refreshed before them. Input
 * handlers write the content's anchored position at once. LateUpdate then applies spring and
 * glide, derives drag speed, and compares the outcome with the last snapshot to refresh the bar
 * and notify listeners.
 */
#include "engine/gui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Canvas.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/Scrollbar.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Applies the matrix without its translation, so it converts distances between spaces; points need
// Apply instead.
Vector2 Linear(const Affine2D& m, Vector2 d) { return {m.a * d.x + m.c * d.y, m.b * d.x + m.d * d.y}; }

// Pulling past an edge by `over` moves the content less and less, never beyond one view size.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result keeps the sign of over. With a view of 100, pulling 100 past the edge gives (1 - 1
  // / 1.55) * 100, about 35.5.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward target (the usual game smoothing step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when elasticity is set to zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x). For positive x it stays between 0 and 1, so a long frame cannot make the
  // spring explode.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // passed the target: stop on it
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

std::span<const EnumName<ScrollMovementType>> EnumNames(ScrollMovementType) {
  using M = ScrollMovementType;
  static constexpr EnumName<M> names[] = {
      {"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}};
  return names;
}

void ScrollRect::DeclareFields(FieldList<ScrollRect>& f) {
  f.Ref("content", &ScrollRect::content_);
  f.Ref("viewport", &ScrollRect::viewport_);
  f.Ref("verticalScrollbar", &ScrollRect::verticalScrollbar_);
  f.Add("horizontal", &ScrollRect::horizontal_);
  f.Add("vertical", &ScrollRect::vertical_);
  f.Add("movementType", &ScrollRect::movementType_);
  f.Add("elasticity", &ScrollRect::elasticity_);
  f.Add("inertia", &ScrollRect::inertia_);
  // Paired with the clamping setter: a rate above 1 would make the glide speed up instead of
  // slowing down.
  f.Property("decelerationRate", &ScrollRect::decelerationRate, &ScrollRect::SetDecelerationRate);
  f.Add("scrollSensitivity", &ScrollRect::scrollSensitivity_);
}

// Null when no viewport is set and the object is missing or its transform is not a RectTransform,
// so callers check the result.
RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport_.get()) return v;
  return gameObject() ? dynamic_cast<RectTransform*>(transform()) : nullptr;
}

// Unsubscribes through listenedBar_ because verticalScrollbar_ may already have been replaced
// through its field. Removing first also means that passing the same bar again does not subscribe
// twice. While disabled, the bar is only stored, and OnEnable calls this again to subscribe.
void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  if (Scrollbar* old = listenedBar_.get()) old->onValueChanged.Remove(this, &ScrollRect::OnVerticalScrollbar);
  listenedBar_ = nullptr;
  verticalScrollbar_ = bar;
  if (bar && isActiveAndEnabled()) {
    bar->onValueChanged.Add(this, &ScrollRect::OnVerticalScrollbar);
    listenedBar_ = bar;
    UpdateScrollbar();
  }
}

void ScrollRect::OnVerticalScrollbar(float value) { SetVerticalNormalizedPosition(value); }

void ScrollRect::UpdateScrollbar() {
  Scrollbar* bar = verticalScrollbar_.get();
  if (!bar || !content_) return;
  UpdateBounds();
  float contentSize = contentBounds_.size().y;
  // Pulled past an edge, the visible share shrinks by the part pulled in.
  float visible = view_.size().y - std::fabs(CalculateOffset({}).y);
  // A view 100 high over content 400 high gives 0.25; pulled 20 past an edge, it gives 80 / 400 =
  // 0.2.
  bar->SetSize(contentSize > 0 ? visible / contentSize : 1.0f);
  // Notifying here would call OnVerticalScrollbar with the bar's clamped value and snap
  // elastically pulled content back to its edge.
  bar->SetValueWithoutNotify(verticalNormalizedPosition());
}

// Applies pending canvas updates so that measurements are current. Skipped during a rebuild, so a
// call made from inside layout does not start another update.
void ScrollRect::EnsureLayout() const {
  if (!LayoutRebuilder::IsRebuilding()) Canvas::ForceUpdateCanvases();
}

// Const because it changes only the mutable caches. With no view both boxes become empty; with no
// content the content box equals the view, so nothing counts as hidden.
void ScrollRect::UpdateBounds() const {
  RectTransform* vr = viewRect();
  if (!vr) {
    view_ = contentBounds_ = {};
    return;
  }
  Rect r = vr->rect();
  view_ = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
  RectTransform* c = content_.get();
  if (!c) {
    contentBounds_ = view_;
    return;
  }
  Affine2D toView = vr->worldMatrix().Inverse() * c->worldMatrix();
  Rect cr = c->rect();
  // All four corners are needed, since under rotation any of them can be the outermost one.
  Vector2 corners[4] = {toView.Apply({cr.xMin(), cr.yMin()}), toView.Apply({cr.xMin(), cr.yMax()}),
                        toView.Apply({cr.xMax(), cr.yMax()}), toView.Apply({cr.xMax(), cr.yMin()})};
  Vector2 lo = corners[0], hi = corners[0];
  for (auto& p : corners) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view counts as view-sized, placed by its pivot, so it rests at the
  // side its pivot names.
  Vector2 size = hi - lo, center = (lo + hi) * 0.5f, viewSize = view_.size();
  Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(viewSize, axis) - At(size, axis);
    if (excess > 0) {
      // For a view of 100 and content spanning -30..30 with pivot 1, the excess is 40 and the
      // center moves from 0 to -20. The box becomes -70..30, so the top edge stays and the padding
      // goes below.
      At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(viewSize, axis);
    }
  }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Moves between the content's parent space (where its anchored position lives) and the view's.
namespace {
// Without a parent rect, the parent space is taken to be world space. The view must not be null.
Affine2D ParentToViewMatrix(const RectTransform* content, const RectTransform* view) {
  Affine2D parentWorld = content && content->parentRect() ? content->parentRect()->worldMatrix() : Affine2D{};
  return view->worldMatrix().Inverse() * parentWorld;
}
}  // namespace

// Both delta and the result are in the content's parent space, while the comparison is done in
// view space against the cached bounds. Axes that are switched off, and unrestricted movement,
// give zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  RectTransform* vr = viewRect();
  if (movementType_ == ScrollMovementType::Unrestricted || !vr || !content_) return offset;
  Affine2D toView = ParentToViewMatrix(content_.get(), vr);
  Vector2 d = Linear(toView, delta);
  Vector2 min = contentBounds_.min + d, max = contentBounds_.max + d;
  if (horizontal_) {
    // UpdateBounds makes the content at least view-sized, so an axis can have a gap on one side at
    // a time. With the view at 0..100 and content at 20..320, the offset is -20.
    if (min.x > view_.min.x)
      offset.x = view_.min.x - min.x;
    else if (max.x < view_.max.x)
      offset.x = view_.max.x - max.x;
  }
  if (vertical_) {
    if (max.y < view_.max.y)
      offset.y = view_.max.y - max.y;
    else if (min.y > view_.min.y)
      offset.y = view_.min.y - min.y;
  }
  return Linear(toView.Inverse(), offset);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.get();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  // A switched-off axis keeps its current coordinate, so drags, wheel and glide share this one
  // place for the restriction.
  if (!horizontal_) position.x = now.x;
  if (!vertical_) position.y = now.y;
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  if (position != now) {
    c->SetAnchoredPosition(position);
    // Later steps in the same frame, such as the change check in LateUpdate, read the cache and
    // need the new place.
    UpdateBounds();
  }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  UpdateBounds();
  float contentSize = At(contentBounds_.size(), axis), viewSize = At(view_.size(), axis);
  float viewMin = At(view_.min, axis), contentMin = At(contentBounds_.min, axis);
  // Content that fits has no hidden length to divide by, so the answer is just one end or the
  // other.
  if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) return viewMin > contentMin ? 1.0f : 0.0f;
  // With the view at 0..100 and content at -50..250, this is 50 / 200 = 0.25. It is not clamped,
  // so content pulled past an edge reads below 0 or above 1.
  return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedPositionOnAxis(v.x, 0);
  SetNormalizedPositionOnAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
  RectTransform* c = content_.get();
  RectTransform* vr = viewRect();
  if (!c || !vr || !std::isfinite(value)) return;
  EnsureLayout();
  UpdateBounds();
  float hidden = At(contentBounds_.size(), axis) - At(view_.size(), axis);
  // The inverse of NormalizedOnAxis: for a view at 0..100 and content 300 long, value 0.5 hides
  // 200 * 0.5 and puts the content's minimum at -100.
  float wantMin = At(view_.min, axis) - value * hidden;
  Vector2 deltaView{};
  At(deltaView, axis) = wantMin - At(contentBounds_.min, axis);
  if (std::fabs(At(deltaView, axis)) <= 0.01f) return;
  Vector2 delta = Linear(ParentToViewMatrix(c, vr).Inverse(), deltaView);
  // set directly: code moves the content on either axis, whatever the drag settings
  c->SetAnchoredPosition(c->anchoredPosition() + delta);
  // Leftover speed would carry the content away from the position just set.
  At(velocity_, axis) = 0;
  UpdateBounds();
}

bool ScrollRect::ScreenToView(Vector2 screen, Vector2& local) const {
  RectTransform* vr = viewRect();
  if (!vr) return false;
  Affine2D m = vr->worldMatrix();
  // A view scaled to zero has no inverse, so the pointer cannot be mapped; local is left
  // unchanged.
  if (m.Determinant() == 0) return false;
  local = m.Inverse().Apply(screen);
  return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // Pressing stops a running glide even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
  UpdateBounds();
  if (!ScreenToView(e.position, pointerStart_)) return;
  // Pointer and content starts are recorded as a pair. OnDrag measures from them rather than
  // adding up steps, so moving back after an edge pull retraces the same path.
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!ScreenToView(e.position, local)) return;
  UpdateBounds();
  Vector2 delta = Linear(ParentToViewMatrix(content_.get(), viewRect()).Inverse(), local - pointerStart_);
  Vector2 position = contentStart_ + delta;
  Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  // Adding the full offset puts the content exactly on the edge, which is where clamped movement
  // ends. Elastic then gives part of it back: 100 past the edge in a view of 100 ends about 35.5
  // past it.
  position += offset;
  if (movementType_ == ScrollMovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // The speed is kept, and LateUpdate turns it into the glide.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content_) return;
  EnsureLayout();
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  // A wheel turned away from the user (positive y) brings the upper part of the content into view.
  delta.y = -delta.y;
  if (vertical_ && !horizontal_) {
    // The stronger axis wins, so a wheel that reports only the other direction still scrolls a
    // one-way view.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  if (e.IsScrolling()) scrolling_ = true;
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
  // Only clamped movement is corrected here; elastic content may overshoot and is sprung back in
  // LateUpdate.
  if (movementType_ == ScrollMovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEnable() {
  SetVerticalScrollbar(verticalScrollbar_.get());
  UpdateBounds();
  // Taking the snapshot now keeps the first LateUpdate from reporting a change when nothing has
  // moved since enabling.
  prevView_ = view_;
  prevContent_ = contentBounds_;
  prevPosition_ = content_ ? content_->anchoredPosition() : Vector2{};
  havePrev_ = true;
}

void ScrollRect::OnDisable() {
  if (Scrollbar* bar = listenedBar_.get()) bar->onValueChanged.Remove(this, &ScrollRect::OnVerticalScrollbar);
  listenedBar_ = nullptr;
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  // A bar set through the field after this view was enabled is bound here.
  if (verticalScrollbar_.get() != listenedBar_.get()) SetVerticalScrollbar(verticalScrollbar_.get());
  RectTransform* c = content_.get();
  if (!c) return;
  EnsureLayout();
  UpdateBounds();
  auto dt = static_cast<float>(Time::unscaledDeltaTime());
  Vector2 offset = CalculateOffset({});
  // The pointer owns the position during a drag, so spring and glide wait. A zero time step is
  // skipped too.
  if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      if (movementType_ == ScrollMovementType::Elastic && At(offset, axis) != 0) {
        // Wheel input in this frame makes the spring three times slower, so it fights the wheel
        // less.
        float smooth = scrolling_ ? elasticity_ * 3 : elasticity_;
        float p = At(position, axis);
        At(position, axis) = SmoothDamp(p, p + At(offset, axis), v, smooth, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 drops to 135 after one second however many frames that takes.
        v *= std::pow(decelerationRate_, dt);
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType_ == ScrollMovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia_ && dt > 0) {
    // Has to run before the snapshot below is renewed, or the distance moved would read as zero.
    // The blend smooths uneven pointer steps: a frame of 0.02 seconds moves the speed 20% toward
    // the latest value.
    Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, now, std::min(1.0f, dt * 10));
  }
  if (!havePrev_ || !(view_ == prevView_) || !(contentBounds_ == prevContent_) || c->anchoredPosition() != prevPosition_) {
    prevView_ = view_;
    prevContent_ = contentBounds_;
    prevPosition_ = c->anchoredPosition();
    havePrev_ = true;
    // The bar is updated before the event, so listeners find it already in step.
    UpdateScrollbar();
    onValueChanged.Invoke(normalizedPosition());
  }
  // Cleared last, so the softer spring lasts only for the frame that follows wheel input.
  scrolling_ = false;
}

}  // namespace engine

/*
 * Keeps a UI rect's size and local position in step with its anchored values, and its world
 * placement in a cache filled on demand. Most setters store their value and call Recalculate,
 * which works from the parent's size and, if this size changed, goes on to attached children,
 * listeners and layout. World data is pulled, not pushed: a change just advances a shared clock,
 * and on the next read EnsureWorld compares stamps up the parent chain and recomputes what is
 * stale. Code that reads the cached world or clip fields directly must call EnsureWorld first.
 */
#include "engine/gui/RectTransform.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <cmath>
#include <typeinfo>

#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/ILayoutElement.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"

namespace engine {
namespace {

RectTransform* AsRect(const GameObject* g) { return RectTransform::Of(g); }

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The world map of any transform chain, read through the transform's own point mapping.
Affine2D PlainWorld(const Transform* t) {
  Vector3 o = t->TransformPoint({0, 0, 0});
  // Subtracting the mapped origin leaves the images of the unit axes, which are the matrix
  // columns; z is dropped.
  Vector3 ex = t->TransformPoint({1, 0, 0}) - o;
  Vector3 ey = t->TransformPoint({0, 1, 0}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// A turned rect has no fixed lowest corner, so all four are mapped and compared. A 2 by 2 square
// turned by 45 degrees gets a box about 2.83 wide.
Rect Bounds(const Affine2D& m, Rect r) {
  Vector2 p[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                  m.Apply({r.xMax(), r.yMin()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Asked at each use and not stored in the entry, as the cached list follows the component list,
// not the enabled state. Plain components have no such state and need only be alive.
bool detail::UiComponentEntry::Usable() const {
  return component->IsAlive() && (!behaviour || behaviour->isActiveAndEnabled());
}

RectTransform* RectTransform::Of(const GameObject* go) {
  if (!go) return nullptr;
  Transform* t = go->transform();
  if (!t) return nullptr;
  // The exact type is by far the common case and much cheaper to test than a cast.
  if (typeid(*t) == typeid(RectTransform)) return static_cast<RectTransform*>(t);
  return dynamic_cast<RectTransform*>(t);
}

// The returned reference points into a cache that a later call may rebuild, so copy what you need
// before running code that can add or remove components.
const std::vector<detail::UiComponentEntry>& RectTransform::uiComponents() const {
  GameObject* go = gameObject();
  if (!go) {
    parts_.clear();
    partsVersion_ = static_cast<std::uint64_t>(-1);
    return parts_;
  }
  // Rebuilt only when the object's list of components has changed since the last look.
  if (go->componentsVersion() == partsVersion_) return parts_;
  partsVersion_ = go->componentsVersion();
  const auto& list = go->components();
  parts_.clear();
  for (auto& c : list) {
    detail::UiComponentEntry e;
    e.component = c.get();
    e.element = dynamic_cast<ILayoutElement*>(c.get());
    e.controller = dynamic_cast<ILayoutController*>(c.get());
    e.ignorer = dynamic_cast<ILayoutIgnorer*>(c.get());
    e.listener = dynamic_cast<IRectTransformDimensionsListener*>(c.get());
    // Components without a layout or listener role are left out, which keeps the walks over this
    // list short.
    if (!e.element && !e.controller && !e.ignorer && !e.listener) continue;
    e.behaviour = dynamic_cast<Behaviour*>(c.get());
    e.group = dynamic_cast<ILayoutGroup*>(c.get()) != nullptr;
    e.selfController = dynamic_cast<ILayoutSelfController*>(c.get()) != nullptr;
    parts_.push_back(e);
  }
  return parts_;
}

bool RectTransform::HasUsableLayoutGroup() const {
  for (auto& e : uiComponents())
    if (e.group && e.Usable()) return true;
  return false;
}

bool RectTransform::HasUsableLayoutController() const {
  for (auto& e : uiComponents())
    if (e.controller && e.Usable()) return true;
  return false;
}

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

RectTransform* RectTransform::parentRect() const {
  GameObject* go = gameObject();
  return go ? AsRect(go->parent()) : nullptr;
}

// Without a parent rect this is zero, so the anchors add nothing and the size is just sizeDelta.
Vector2 RectTransform::ParentSize() const {
  RectTransform* p = parentRect();
  return p ? p->size_ : Vector2{};
}

// The pivot picks a point between the anchors, and subtracting the parent's pivot moves it into
// the parent's local space. With both anchors at x = 1, a parent 800 wide and its pivot at 0.5,
// the result is 800 * (1 - 0.5) = 400.
Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {};
  Vector2 ref = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return Mul(p->size_, ref - p->pivot_);
}

// Parent width 800, anchors 0.25 to 0.75 and sizeDelta 20 give a width of 20 + 800 * 0.5 = 420.
// The parent's size_ must already be current, which holds because a resize stores size_ before it
// visits the children.
void RectTransform::Recalculate() {
  Vector2 parentSize = ParentSize();
  Vector2 size = sizeDelta_ + Mul(parentSize, anchorMax_ - anchorMin_);
  Vector2 lp = AnchorReference() + anchoredPosition_;
  bool moved = lp.x != localPosition_.x || lp.y != localPosition_.y;
  localPosition_.x = lp.x;
  localPosition_.y = lp.y;
  bool resized = size != size_;
  size_ = size;
  if (moved || resized) MarkWorldChanged();
  // A pure move stops here: children are placed relative to this rect, so their local values
  // stand, and their world data catches up through the clock.
  if (resized) {
    RecalculateChildren();
    OnSizeChanged();
  }
}

void RectTransform::RecalculateChildren() {
  GameObject* go = gameObject();
  if (!go) return;
  for (auto& child : go->children()) {
    // A child not yet attached is skipped; its first OnHierarchyChanged does the calculation.
    if (RectTransform* c = AsRect(child.get()); c && c->attached_) c->Recalculate();
  }
}

void RectTransform::OnSizeChanged() {
  GameObject* go = gameObject();
  if (!go) return;
  // A copy: a listener may add or remove components.
  std::vector<std::pair<IRectTransformDimensionsListener*, std::shared_ptr<LifeToken>>> listeners;
  for (auto& e : uiComponents())
    if (e.listener && e.Usable()) listeners.emplace_back(e.listener, e.component->life());
  for (auto& entry : listeners) {
    IRectTransformDimensionsListener* l = entry.first;
    // The life token is checked right before each call, since an earlier listener may have
    // destroyed this component and left the raw pointer dangling.
    if (entry.second->alive) Guarded([&] { l->OnRectTransformDimensionsChange(); });
  }
  LayoutRebuilder::MarkLayoutForRebuild(this);
}

// One clock serves all rects, so their stamps can be compared. It starts at 1 because 0 in
// computedAt_ and checkedAt_ stands for never.
std::uint64_t& RectTransform::WorldClock() {
  static std::uint64_t clock = 1;
  return clock;
}

void RectTransform::MarkWorldChanged() {
  changedAt_ = ++WorldClock();
  // The flag keeps a rect from entering the list twice. It is set only when a context took the
  // rect, so a change made without one does not block a later listing.
  if (changeListed_) return;
  if (auto* ctx = detail::GuiContext::Current()) {
    ctx->worldChanged.push_back(this);
    changeListed_ = true;
  }
}

// Stamps each rect from here up to the nearest active sorting canvas and dirties that canvas;
// rects above it keep their stamps.
void RectTransform::MarkOrderDirty() {
  const std::uint64_t stamp = ++Canvas::OrderClock();
  for (RectTransform* rt = this; rt; rt = rt->parentRect()) {
    rt->orderChangedAt_ = stamp;
    Canvas* c = rt->canvas_;
    if (c && c->isActiveAndEnabled() && c->isSortingCanvas()) {
      c->MarkOrderDirty();
      return;
    }
  }
}

void RectTransform::ClipperChanged() {
  // What lies below is clipped by this rect from now on (or no longer).
  MarkWorldChanged();
}

void RectTransform::EnsureWorld() const {
  const std::uint64_t now = WorldClock();
  if (checkedAt_ == now) return;
  const RectTransform* p = parentRect();
  // The parent must be current first, because its computedAt_ is compared next. If both were
  // computed at 5 and the parent changes at 6, it is recomputed with stamp 6, and 6 > 5 makes this
  // rect follow.
  if (p) p->EnsureWorld();
  if (computedAt_ == 0 || changedAt_ > computedAt_ || (p && p->computedAt_ > computedAt_)) ComputeWorld(p);
  // Stamped even when nothing was stale, so further reads at this clock value return at once and
  // siblings share the check of their parents.
  checkedAt_ = now;
}

void RectTransform::ComputeWorld(const RectTransform* p) const {
  Affine2D parentWorld{};
  bool clipped = false;
  Rect clip{};
  if (p) {
    parentWorld = p->world_;
    clipped = p->hasClip_ || p->clippers_ > 0;
    clip = p->clip_;
    // Masks on the parent narrow the clip it inherited. A rect's own masks are not applied to
    // itself, only to what lies below it.
    if (p->clippers_ > 0) clip = p->hasClip_ ? Intersect(p->clip_, p->worldRect_) : p->worldRect_;
  } else if (GameObject* go = gameObject(); go && go->parent()) {
    parentWorld = PlainWorld(go->parent()->transform());
  }
  world_ = parentWorld *
           Affine2D::TRS({localPosition_.x, localPosition_.y}, localEuler_, {localScale_.x, localScale_.y});
  worldRect_ = Bounds(world_, rect());
  hasClip_ = clipped;
  clip_ = clip;
  // Both stamps are set before the graphic is called, so a world read from there gets the fresh
  // values instead of computing again.
  computedAt_ = checkedAt_ = WorldClock();
  if (graphic_) graphic_->UpdateHitBox();
}

void RectTransform::RefreshHitBoxesBelow() {
  const std::uint64_t now = WorldClock();
  if (subtreeCheckedAt_ == now) return;  // a changed parent's walk came here already
  // Needed even if this rect proves current, as a child further down may have changed.
  EnsureWorld();
  subtreeCheckedAt_ = now;
  GameObject* go = gameObject();
  if (!go) return;
  for (auto& child : go->children()) {
    if (!child->activeInHierarchy()) continue;
    if (RectTransform* c = AsRect(child.get())) c->RefreshHitBoxesBelow();
  }
}

Affine2D RectTransform::worldMatrix() const {
  EnsureWorld();
  return world_;
}

Rect RectTransform::worldRect() const {
  EnsureWorld();
  return worldRect_;
}

bool RectTransform::isClipped() const {
  EnsureWorld();
  return hasClip_;
}

Rect RectTransform::clipRect() const {
  EnsureWorld();
  return clip_;
}

// ---- values ----

void RectTransform::SetAnchorMin(Vector2 v) {
  if (!Finite(v) || v == anchorMin_) return;
  anchorMin_ = v;
  Recalculate();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (!Finite(v) || v == anchorMax_) return;
  anchorMax_ = v;
  Recalculate();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (!Finite(min) || !Finite(max)) return;
  anchorMin_ = min;
  anchorMax_ = max;
  // No test for equal values is needed: Recalculate marks and notifies only when the resulting
  // position or size differs.
  Recalculate();
}

void RectTransform::SetPivot(Vector2 v) {
  if (!Finite(v) || v == pivot_) return;
  pivot_ = v;
  Recalculate();
  // The size does not depend on the pivot, and with unstretched anchors neither does the local
  // position, so Recalculate may notice no change although rect() has shifted.
  MarkWorldChanged();
  // The rect moved within local space, so children (placed from our rect) and meshes follow.
  RecalculateChildren();
  OnSizeChanged();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  if (!Finite(v) || v == anchoredPosition_) return;
  anchoredPosition_ = v;
  Recalculate();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (!Finite(v) || v == sizeDelta_) return;
  sizeDelta_ = v;
  Recalculate();
}

void RectTransform::SetRectValues(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta) {
  if (!Finite(anchorMin) || !Finite(anchorMax) || !Finite(anchoredPosition) || !Finite(sizeDelta)) return;
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  Recalculate();
}

// With position 10, sizeDelta 100 and pivot 0.5 the offsets are 10 - 50 = -40 and 10 + 50 = 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vector2{1, 1} - pivot_); }

// Moves the lower-left corner and leaves offsetMax alone. From offsets -40 and 60 at pivot 0.5,
// setting -20 shrinks sizeDelta from 100 to 80 and shifts the position from 10 to 20, so the upper
// end is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 v) {
  if (!Finite(v)) return;
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Mul(offset, Vector2{1, 1} - pivot_);
  Recalculate();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  if (!Finite(v)) return;
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  // The position shifts by the pivot's share of the growth, which keeps offsetMin where it was.
  anchoredPosition_ += Mul(offset, pivot_);
  Recalculate();
}

Rect RectTransform::rect() const {
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Affine2D m = worldMatrix();
  auto c = GetLocalCorners();
  for (auto& v : c) v = Vector3(m.Apply({v.x, v.y}));
  return c;
}

// The caller's array must have room for four corners; null is ignored.
void RectTransform::GetWorldCorners(Vector3* fourCorners) const {
  if (!fourCorners) return;
  auto c = GetWorldCorners();
  std::copy(c.begin(), c.end(), fourCorners);
}

// Solves the size formula for sizeDelta: a size of 300 in a parent 800 wide with anchors 0 to 1
// needs 300 - 800 = -500.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) return;
  int i = static_cast<int>(axis);
  Vector2 parentSize = ParentSize();
  Vector2 sd = sizeDelta_;
  if (i == 0)
    sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  if (!std::isfinite(inset) || !std::isfinite(size)) return;
  bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
  if (!vertical) {
    amin.x = amax.x = anchor;
    sd.x = size;
    // anchoredPosition places the pivot, not the edge. Inset 10, size 100 and pivot 0.5 give 10 +
    // 50 = 60 from the left, or -10 - 50 = -60 from the right.
    ap.x = end ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
  } else {
    amin.y = amax.y = anchor;
    sd.y = size;
    ap.y = end ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
  }
  SetRectValues(amin, amax, ap, sd);
}

void RectTransform::SetLocalPosition(Vector3 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  localPosition_ = p;
  // Solved backwards from the position, so that the next Recalculate arrives at the same place
  // instead of undoing the move.
  anchoredPosition_ = Vector2{p.x, p.y} - AnchorReference();
  MarkWorldChanged();
}

void RectTransform::SetLocalScale(Vector3 s) {
  if (s == localScale_) return;
  Transform::SetLocalScale(s);
  MarkWorldChanged();
  // A group that sizes its children by their scale reads it.
  LayoutRebuilder::MarkLayoutInputChanged(this);
}

void RectTransform::SetLocalEulerAngles(Vector3 e) {
  if (e == localEuler_) return;
  Transform::SetLocalEulerAngles(e);
  MarkWorldChanged();
}

void RectTransform::OnHierarchyChanged() {
  GameObject* go = gameObject();
  if (!go) return;
  GameObject* par = go->parent();
  std::uint64_t pid = par ? par->GetInstanceID() : 0;
  // attached_ covers the first call, when a root's parent id of 0 would equal the initial
  // parentId_ and look like no move.
  bool moved = !attached_ || pid != parentId_;
  if (moved) {
    attached_ = true;
    parentId_ = pid;
    // The anchored values stay (a move that keeps the world position has already set them
    // against the new parent); local position and stretched size follow the new parent.
    Recalculate();
    MarkWorldChanged();
    if (auto* ctx = detail::GuiContext::Current()) ctx->canvasOrderDirty = true;
  }
  // Runs under an unchanged parent too, where draw order and layout may still need an update.
  MarkOrderDirty();
  LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::ForceUpdateRectTransforms() { Canvas::ForceUpdateCanvases(); }

void RectTransform::DeclareFields(FieldList<RectTransform>& f) {
  // The anchored values are the truth and order-free: anchors, pivot and size may come in any order.
  f.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
  f.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
  f.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
  f.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
  f.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  // These name the base class setters, but both are virtual, so a call through the pointer reaches
  // the overrides above and marks the world changed.
  f.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
  f.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

}  // namespace engine

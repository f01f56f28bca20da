/*
 * Fits root canvases to the screen and builds, for each sorting canvas, a flat list of graphics in
 * draw order. Enabling registers a canvas with the current GuiContext; later changes to sorting
 * set dirty flags, and the context's PerformUpdate, which the list getters call first, brings the
 * lists up to date. A rebuild walks the rect tree but takes over unchanged stretches of the
 * previous list, recognised by stamps from one clock shared by all canvases.
 */
#include "engine/gui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/gui/CanvasScaler.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GraphicRaycaster.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"

namespace engine {
namespace {
RectTransform* AsRect(const GameObject* g) { return RectTransform::Of(g); }
}  // namespace

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::Awake() {
  rect_ = dynamic_cast<RectTransform*>(transform());
  if (!rect_) {
    Debug::LogError("Canvas on '" + gameObject()->name + "' needs a RectTransform; it draws nothing");
    return;
  }
  // The first canvas to wake on an object claims its rect; OnEnable turns away any other canvas
  // there.
  if (!rect_->canvas_) rect_->canvas_ = this;
}

void Canvas::OnEnable() {
  auto* ctx = detail::GuiContext::Current();
  if (!ctx || !rect_) return;
  if (rect_->canvas_ != this) {
    Debug::LogWarning("A second canvas on '" + gameObject()->name + "' is ignored");
    return;
  }
  registered_ = true;
  // A growing number per enabling, so canvases equal in layer and order can be sorted by when they
  // were enabled.
  enableSequence_ = ++ctx->enableSequence;
  ctx->canvases.push_back(this);
  ctx->canvasOrderDirty = true;
  orderDirty_ = true;
  wasRoot_ = isRootCanvas();
  if (wasRoot_) ApplyScreen();
  MarkEnclosingOrderDirty();
}

void Canvas::OnDisable() {
  // A canvas that OnEnable turned away was never registered and has nothing to undo.
  if (!registered_) return;
  registered_ = false;
  ReleaseGraphics();
  if (auto* ctx = detail::GuiContext::Current()) {
    std::erase(ctx->canvases, this);
    std::erase(ctx->sorted, this);
    ctx->canvasOrderDirty = true;
  }
  MarkEnclosingOrderDirty();
}

void Canvas::OnDestroy() {
  if (rect_ && rect_->canvas_ == this) rect_->canvas_ = nullptr;
}

// The list of the canvas above may gain or lose this subtree's graphics, so the parent rect is
// told that its order changed.
void Canvas::MarkEnclosingOrderDirty() {
  if (RectTransform* p = rect_ ? rect_->parentRect() : nullptr) p->MarkOrderDirty();
}

void Canvas::ReleaseGraphics() {
  for (Graphic* g : graphics_) {
    // A graphic that another canvas has listed since keeps its new owner and slot.
    if (g && g->listCanvas_ == this) {
      g->listCanvas_ = nullptr;
      g->slot_ = -1;
    }
  }
  graphics_.clear();
  hitBoxes_.clear();
  rebuiltAt_ = 0;  // no run of the last list can be taken over
  orderDirty_ = true;
}

// True with no raycaster at all or with at least one enabled; false only when there are raycasters
// and every one is disabled.
bool Canvas::RaycasterAllowsHits() const {
  bool any = false;
  for (auto* r : gameObject()->GetComponents<GraphicRaycaster>()) {
    if (r->enabled()) return true;
    any = true;
  }
  return !any;
}

void Canvas::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  if (auto* ctx = detail::GuiContext::Current()) ctx->canvasOrderDirty = true;
}

void Canvas::SetOverrideSorting(bool on) {
  if (on == overrideSorting_) return;
  overrideSorting_ = on;
  // While unregistered no flags are needed, because OnEnable sets the same ones.
  if (!registered_) return;
  if (auto* ctx = detail::GuiContext::Current()) ctx->canvasOrderDirty = true;
  orderDirty_ = true;
  MarkEnclosingOrderDirty();
}

void Canvas::SetSortingLayerName(std::string name) {
  sortingLayerName_ = std::move(name);
  if (auto* ctx = detail::GuiContext::Current()) ctx->canvasOrderDirty = true;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  if (!std::isfinite(factor) || factor <= 0) {
    Debug::LogWarning("Canvas scale factor must be a positive number; kept " + std::to_string(scaleFactor_));
    return;
  }
  if (factor == scaleFactor_) return;
  scaleFactor_ = factor;
  if (registered_ && isRootCanvas()) ApplyScreen();
}

// Only active and enabled canvases above count, so a nested canvas becomes a root while those
// above it are disabled.
bool Canvas::isRootCanvas() const {
  if (!rect_) return false;
  for (RectTransform* p = rect_->parentRect(); p; p = p->parentRect()) {
    if (p->canvas_ && p->canvas_->isActiveAndEnabled()) return false;
  }
  return true;
}

// Does not stop at the first canvas found: the topmost active one wins, or this canvas when there
// is none above.
Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  if (rect_) {
    for (RectTransform* p = rect_->parentRect(); p; p = p->parentRect()) {
      if (p->canvas_ && p->canvas_->isActiveAndEnabled()) root = p->canvas_;
    }
  }
  return const_cast<Canvas*>(root);
}

bool Canvas::isSortingCanvas() const { return overrideSorting_ || isRootCanvas(); }

RectTransform* Canvas::rectTransform() const { return rect_; }

Rect Canvas::pixelRect() const {
  if (isRootCanvas()) return {0, 0, static_cast<float>(screenWidth()), static_cast<float>(screenHeight())};
  return rect_ ? rect_->worldRect() : Rect{};
}

// Sizes the rect in canvas units and scales it back up to pixels. On a 1920x1080 screen with
// factor 1.5 the rect is 1280x720 at scale 1.5, which covers the screen exactly.
void Canvas::ApplyScreen() {
  if (!rect_) return;
  float w = static_cast<float>(screenWidth()), h = static_cast<float>(screenHeight());
  // A scaler on this canvas decides the factor, whichever of the two was enabled first.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
    float f = scaler->ComputeScaleFactor({w, h});
    if (std::isfinite(f) && f > 0) scaleFactor_ = f;
  }
  float s = scaleFactor_;
  rect_->SetLocalEulerAngles({0, 0, 0});
  rect_->SetLocalScale({s, s, 1});
  rect_->SetPivot({0.5f, 0.5f});
  rect_->SetRectValues({0, 0}, {0, 0}, rect_->anchoredPosition(), {w / s, h / s});
  GameObject* par = gameObject()->parent();
  // Below a parent without a rect the centre is set as a world position; with no parent, as an
  // anchored position. A canvas below a rect keeps its place.
  if (par && !dynamic_cast<RectTransform*>(par->transform()))
    rect_->SetPosition({w / 2, h / 2, 0});
  else if (!par)
    rect_->SetAnchoredPosition({w / 2, h / 2});
}

// ---- draw order ----

std::uint64_t& Canvas::OrderClock() {
  static std::uint64_t clock = 0;
  return clock;
}

// Appends the graphics of one subtree to graphics_ and records on rt which run of the list they
// fill, for the next rebuild. nearest is the closest canvas at or above rt; it becomes the canvas
// of each graphic listed afresh.
void Canvas::Collect(RectTransform* rt, Canvas* nearest, bool isSelf, const std::vector<Graphic*>& previous,
                     std::uint64_t previousAt) {
  GameObject* go = rt->gameObject();
  if (!go->activeInHierarchy()) return;
  if (!isSelf && rt->canvas_) {
    Canvas* c = rt->canvas_;
    // A disabled canvas hides its subtree; one that sorts on its own draws it itself.
    if (!c->isActiveAndEnabled() || c->overrideSorting_) return;
    nearest = c;
  }
  const auto start = static_cast<std::uint32_t>(graphics_.size());
  // The old run is usable only if this canvas recorded it in its very last rebuild, no order
  // change below rt was stamped since, and the nearest canvas is the same. The bounds test keeps
  // the run inside the previous list.
  if (!isSelf && previousAt != 0 && rt->runCanvas_ == this && rt->runAt_ == previousAt &&
      rt->orderChangedAt_ < previousAt && rt->runNearest_ == nearest &&
      std::size_t{rt->runStart_} + rt->runCount_ <= previous.size()) {
    // Nothing below changed since the last rebuild: its graphics follow in the same order, less
    // those disabled or destroyed since (their entries were cleared).
    for (std::uint32_t i = rt->runStart_; i < rt->runStart_ + rt->runCount_; ++i) {
      Graphic* g = previous[i];
      if (!g) continue;
      // The run may have moved, so each slot is renumbered: a run from 3 of length 2 may now start
      // at 5.
      g->slot_ = static_cast<int>(graphics_.size());
      graphics_.push_back(g);
    }
    // Half-open range of the previous list; RebuildOrder skips it when looking for graphics that
    // dropped out.
    copied_.emplace_back(rt->runStart_, rt->runStart_ + rt->runCount_);
  } else {
    // An object's own graphic goes in before its children, so the children draw over it.
    if (Graphic* g = rt->graphic_; g && g->isActiveAndEnabled()) {
      g->listCanvas_ = this;
      g->canvas_ = nearest;
      g->slot_ = static_cast<int>(graphics_.size());
      graphics_.push_back(g);
    }
    for (auto& child : go->children()) {
      if (RectTransform* c = AsRect(child.get())) Collect(c, nearest, false, previous, previousAt);
    }
  }
  // Recorded after the children, so the count spans the whole subtree. Rects inside a run taken
  // over keep their older stamp and are walked in full if a later change breaks up that run.
  rt->runCanvas_ = this;
  rt->runNearest_ = nearest;
  rt->runAt_ = rebuiltAt_;
  rt->runStart_ = start;
  rt->runCount_ = static_cast<std::uint32_t>(graphics_.size()) - start;
}

void Canvas::RebuildOrder() {
  orderDirty_ = false;
  std::vector<Graphic*> previous;
  // The old list becomes the source of runs while graphics_ starts empty.
  previous.swap(graphics_);
  const std::uint64_t previousAt = rebuiltAt_;
  // The new stamp is higher than any earlier order change, so only changes made after this point
  // will count against the runs recorded now.
  rebuiltAt_ = ++OrderClock();
  copied_.clear();
  if (rect_ && registered_) {
    graphics_.reserve(previous.size());
    Collect(rect_, this, true, previous, previousAt);
  }
  // What was listed and is not now (outside the runs taken over whole) leaves the list.
  std::sort(copied_.begin(), copied_.end());
  std::uint32_t from = 0;
  // Handles the old entries between runs taken over. With 10 old entries and runs 2 to 5 and 7 to
  // 9, ends excluded, it checks 0, 1, 5, 6 and 9.
  auto release = [&](std::uint32_t end) {
    for (std::uint32_t i = from; i < end; ++i) {
      Graphic* g = previous[i];
      if (!g || g->listCanvas_ != this) continue;
      auto slot = static_cast<std::size_t>(g->slot_);
      // A graphic is still listed if the new list holds it at its own slot; otherwise its link to
      // this canvas is cut.
      if (g->slot_ < 0 || slot >= graphics_.size() || graphics_[slot] != g) {
        g->listCanvas_ = nullptr;
        g->slot_ = -1;
      }
    }
  };
  for (auto [begin, end] : copied_) {
    if (begin > from) release(begin);
    from = std::max(from, end);
  }
  release(static_cast<std::uint32_t>(previous.size()));
  hitBoxes_.resize(graphics_.size() * 4);
  for (std::size_t i = 0; i < hitBoxes_.size(); i += 4) {
    // Minimum 1 and maximum 0 make an empty box, so no point hits until real boxes are written.
    hitBoxes_[i] = hitBoxes_[i + 1] = 1;
    hitBoxes_[i + 2] = hitBoxes_[i + 3] = 0;
  }
  // The boxes are written at the next hit test, which may be many order changes away.
  hitBoxesStale_ = true;
}

const std::vector<Graphic*>& Canvas::orderedGraphics() {
  ForceUpdateCanvases();
  return graphics_;
}

// ---- statics ----

void Canvas::SetScreenSize(int width, int height) {
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) return;
  if (width <= 0 || height <= 0) {
    Debug::LogWarning("Screen size " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
    return;
  }
  if (width == ctx->screenWidth && height == ctx->screenHeight) return;
  ctx->screenWidth = width;
  ctx->screenHeight = height;
  // Scalers first (they set the factors), then every root canvas covers the new screen.
  ctx->screenSizeChanged.Invoke();
  // Iterates over a copy, so canvases registering or leaving meanwhile do not disturb the loop.
  auto canvases = ctx->canvases;
  for (Canvas* c : canvases) {
    if (c->registered_ && c->isRootCanvas()) c->ApplyScreen();
  }
}

int Canvas::screenWidth() {
  auto* ctx = detail::GuiContext::Current();
  return ctx ? ctx->screenWidth : 1280;
}

int Canvas::screenHeight() {
  auto* ctx = detail::GuiContext::Current();
  return ctx ? ctx->screenHeight : 720;
}

Event<>& Canvas::screenSizeChanged() {
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) throw std::logic_error("No engine is running");
  return ctx->screenSizeChanged;
}

void Canvas::ForceUpdateCanvases() {
  if (auto* ctx = detail::GuiContext::Current()) ctx->PerformUpdate();
}

std::vector<Canvas*> Canvas::SortedCanvases() {
  std::vector<Canvas*> out;
  SortedCanvases(out);
  return out;
}

void Canvas::SortedCanvases(std::vector<Canvas*>& out) {
  out.clear();
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) return;
  // Updating first matters: sorted may be out of date while the order is marked dirty.
  ctx->PerformUpdate();
  out.assign(ctx->sorted.begin(), ctx->sorted.end());
}

void Canvas::SetSortingLayers(std::vector<std::string> names) {
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) return;
  // Popup and Top become Default, Popup, Top; a list that already names Default keeps its order.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  ctx->sortingLayers = std::move(names);
  ctx->canvasOrderDirty = true;
}

int Canvas::SortingLayerIndex(std::string_view name) {
  auto* ctx = detail::GuiContext::Current();
  return ctx ? ctx->SortingLayerIndex(std::string(name)) : 0;
}

std::span<const EnumName<RenderMode>> EnumNames(RenderMode) {
  static constexpr EnumName<RenderMode> names[] = {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}};
  return names;
}

// Fields are bound to the setters rather than the members, so loaded values pass the same checks
// and set the same dirty flags as calls from code.
void Canvas::DeclareFields(FieldList<Canvas>& f) {
  f.Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode);
  f.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
  f.Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
  f.Property("sortingLayerName", &Canvas::sortingLayerName, &Canvas::SetSortingLayerName);
  f.Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit);
}

}  // namespace engine

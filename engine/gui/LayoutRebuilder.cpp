#include "engine/gui/LayoutRebuilder.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/gui/GuiContext.h"
#include "engine/gui/ILayoutElement.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"

namespace engine {
namespace {

RectTransform* AsRect(const GameObject* g) { return RectTransform::Of(g); }

// The rect whose controllers run in the last pass of a rebuild. What they change below it (the
// sizes of its children) the rest of that pass takes care of, so those marks stop short of it;
// otherwise every rebuild that resized a row would leave the whole list marked.
RectTransform* placing = nullptr;

struct PlacingScope {
  RectTransform* saved;
  explicit PlacingScope(RectTransform* rt) : saved(placing) { placing = rt; }
  ~PlacingScope() { placing = saved; }
  PlacingScope(const PlacingScope&) = delete;
  PlacingScope& operator=(const PlacingScope&) = delete;
};

// Inputs bottom-up: children report before their parents read them.
void CalcPass(RectTransform* rt, bool horizontal) {
  GameObject* go = rt->gameObject();
  if (!go || !go->activeInHierarchy()) return;
  std::vector<std::pair<ILayoutElement*, std::shared_ptr<LifeToken>>> elements;
  bool controller = false;
  for (auto& e : rt->uiComponents()) {
    if (!e.Usable()) continue;
    controller = controller || e.controller;
    if (e.element) elements.emplace_back(e.element, e.component->life());
  }
  // A rect with neither elements nor controllers cannot feed a layout above it. Wherever the
  // control pass below goes (through controllers), this pass has gone first.
  if (elements.empty() && !controller) return;
  // By index: a layout callback may add children.
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    GameObject* child = go->GetChild(i);
    if (!child->activeInHierarchy()) continue;
    if (RectTransform* c = AsRect(child); c && LayoutRebuilder::NeedsVisit(c)) CalcPass(c, horizontal);
  }
  for (auto& [e, life] : elements) {
    if (!life->alive) continue;
    if (horizontal)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

// Sizes and positions top-down: a rect sizes itself, then places its children, which then
// place theirs.
void ControlPass(RectTransform* rt, bool horizontal) {
  GameObject* go = rt->gameObject();
  if (!go || !go->activeInHierarchy()) return;
  // Cleared before this rect's own controllers run: a change they or a callback make marks it again.
  if (!horizontal) LayoutRebuilder::MarkPlaced(rt);
  struct Found {
    ILayoutController* controller;
    bool self;
    std::shared_ptr<LifeToken> life;
  };
  std::vector<Found> controllers;
  for (auto& e : rt->uiComponents())
    if (e.controller && e.Usable()) controllers.push_back({e.controller, e.selfController, e.component->life()});
  if (controllers.empty()) return;
  auto run = [&](bool selfControllers) {
    for (auto& [c, self, life] : controllers) {
      if (!life->alive || self != selfControllers) continue;
      if (horizontal)
        c->SetLayoutHorizontal();
      else
        c->SetLayoutVertical();
    }
  };
  {
    PlacingScope scope(horizontal ? placing : rt);
    run(true);
    run(false);
  }
  // By index: a layout callback may add children.
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    GameObject* child = go->GetChild(i);
    if (!child->activeInHierarchy()) continue;
    if (RectTransform* c = AsRect(child); c && LayoutRebuilder::NeedsVisit(c)) ControlPass(c, horizontal);
  }
}

}  // namespace

bool LayoutRebuilder::NeedsVisit(const RectTransform* rect) {
  return rect->layoutDirty_ || rect->size_ != rect->layoutSize_;
}

void LayoutRebuilder::MarkPlaced(RectTransform* rect) {
  rect->layoutDirty_ = false;
  rect->layoutSize_ = rect->size_;
}

void LayoutRebuilder::MarkLayoutInputChanged(RectTransform* rect) {
  // Up to the top, not only to the root queued below: a rebuild from any rect above may walk
  // down here, and a clean rect may sit above a dirty one (hidden when its parent was placed).
  for (RectTransform* r = rect; r; r = r->parentRect()) {
    if (r == placing && r != rect) break;
    r->layoutDirty_ = true;
  }
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !rect->IsAlive() || !rect->gameObject()) return;
  // Also when the rebuild itself is dropped below (inactive, or its root is being rebuilt): the
  // next rebuild that reaches this rect must not pass it over.
  MarkLayoutInputChanged(rect);
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) return;
  RectTransform* root = rect;
  while (RectTransform* p = root->parentRect()) {
    if (!p->HasUsableLayoutGroup()) break;
    root = p;
  }
  if (root == rect && !rect->HasUsableLayoutController()) return;
  if (ctx->rebuildingRoot == root || root->layoutQueued_) return;
  root->layoutQueued_ = true;
  ctx->layoutQueue.push_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect || !rect->IsAlive() || !rect->gameObject() || !rect->gameObject()->activeInHierarchy()) return;
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) return;
  RectTransform* previous = ctx->rebuildingRoot;
  ctx->rebuildingRoot = rect;
  Guarded([&] {
    CalcPass(rect, true);
    ControlPass(rect, true);
    CalcPass(rect, false);
    ControlPass(rect, false);
  });
  ctx->rebuildingRoot = previous;
}

bool LayoutRebuilder::IsRebuilding() {
  auto* ctx = detail::GuiContext::Current(false);
  return ctx && ctx->rebuildingRoot;
}

}  // namespace engine

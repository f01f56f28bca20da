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
    if (RectTransform* c = AsRect(child)) CalcPass(c, horizontal);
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
  run(true);
  run(false);
  // By index: a layout callback may add children.
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    GameObject* child = go->GetChild(i);
    if (!child->activeInHierarchy()) continue;
    if (RectTransform* c = AsRect(child)) ControlPass(c, horizontal);
  }
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !rect->IsAlive() || !rect->gameObject()) return;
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

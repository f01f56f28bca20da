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

bool Usable(const Component* c) {
  if (!c->IsAlive()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
  return true;
}

template <class I>
bool HasUsable(const RectTransform* rt) {
  for (auto& c : rt->gameObject()->components()) {
    if (dynamic_cast<const I*>(c.get()) && Usable(c.get())) return true;
  }
  return false;
}

template <class I>
using Found = std::vector<std::pair<I*, std::shared_ptr<LifeToken>>>;

template <class I>
void Collect(const RectTransform* rt, Found<I>& out) {
  for (auto& c : rt->gameObject()->components()) {
    if (auto* i = dynamic_cast<I*>(c.get()); i && Usable(c.get())) out.emplace_back(i, c->life());
  }
}

RectTransform* AsRect(const GameObject* g) { return dynamic_cast<RectTransform*>(g->transform()); }

// Inputs bottom-up: children report before their parents read them.
void CalcPass(RectTransform* rt, bool horizontal) {
  GameObject* go = rt->gameObject();
  if (!go || !go->activeInHierarchy()) return;
  Found<ILayoutElement> elements;
  Collect(rt, elements);
  // A rect with neither elements nor a group cannot feed a layout above it.
  if (elements.empty() && !HasUsable<ILayoutGroup>(rt)) return;
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    if (RectTransform* c = AsRect(go->GetChild(i))) CalcPass(c, horizontal);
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
  Found<ILayoutController> controllers;
  Collect(rt, controllers);
  if (controllers.empty()) return;
  auto run = [&](bool selfControllers) {
    for (auto& [c, life] : controllers) {
      if (!life->alive || (dynamic_cast<ILayoutSelfController*>(c) != nullptr) != selfControllers) continue;
      if (horizontal)
        c->SetLayoutHorizontal();
      else
        c->SetLayoutVertical();
    }
  };
  run(true);
  run(false);
  for (std::size_t i = 0; i < go->childCount(); ++i) {
    if (RectTransform* c = AsRect(go->GetChild(i))) ControlPass(c, horizontal);
  }
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !rect->IsAlive() || !rect->gameObject()) return;
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) return;
  RectTransform* root = rect;
  while (RectTransform* p = root->parentRect()) {
    if (!HasUsable<ILayoutGroup>(p)) break;
    root = p;
  }
  if (root == rect && !HasUsable<ILayoutController>(rect)) return;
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

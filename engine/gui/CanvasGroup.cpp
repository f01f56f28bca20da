/*
 * Lets a group on an object fade, disable or hide from raycasts everything below it. Nothing is
 * pushed down the tree: the static queries walk from an object up through its parents and combine
 * the enabled groups they meet. The setters that change a value, and enabling or disabling,
 * advance a shared epoch so that results taken earlier can be recognised as old.
 */
#include "engine/gui/CanvasGroup.h"

#include <cmath>

#include "engine/gui/RectTransform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"

namespace engine {
namespace {

RectTransform* AsRect(const GameObject* g) { return RectTransform::Of(g); }

// The enabled group on an object: the rect transform remembers it; other objects are searched.
CanvasGroup* GroupOn(const GameObject* g) {
  if (RectTransform* rt = AsRect(g)) {
    CanvasGroup* cg = rt->groupHere();
    return cg && cg->isActiveAndEnabled() ? cg : nullptr;
  }
  for (auto* cg : g->GetComponents<CanvasGroup>())
    if (cg->isActiveAndEnabled()) return cg;
  return nullptr;
}

}  // namespace

// Shared with the moves of objects to other parents: either changes what a graphic or a control
// takes from the groups above it.
std::uint64_t& CanvasGroup::Epoch() { return Engine::inheritedEpoch(); }

void CanvasGroup::Changed() { ++Epoch(); }

void CanvasGroup::SetAlpha(float a) {
  // NaN and infinities leave the old value; finite input is clamped, so 1.5 becomes 1.
  if (!std::isfinite(a)) return;
  a = a < 0 ? 0 : (a > 1 ? 1 : a);
  if (a == alpha_) return;
  alpha_ = a;
  Changed();
}

void CanvasGroup::SetInteractable(bool on) {
  interactable_ = on;
  Changed();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
  blocksRaycasts_ = on;
  Changed();
}

void CanvasGroup::SetIgnoreParentGroups(bool on) {
  ignoreParentGroups_ = on;
  Changed();
}

void CanvasGroup::OnEnable() {
  // With several groups on one object the first enabled keeps the place, and GroupOn sees only
  // that one.
  if (RectTransform* rt = AsRect(gameObject()); rt && !rt->group_) rt->group_ = this;
  Changed();
}

void CanvasGroup::OnDisable() {
  if (RectTransform* rt = AsRect(gameObject()); rt && rt->group_ == this) {
    rt->group_ = nullptr;
    // Another enabled group on the same object takes over.
    for (auto* cg : gameObject()->GetComponents<CanvasGroup>()) {
      // Skips this group explicitly, so it cannot hand the place back to itself.
      if (cg != this && cg->isActiveAndEnabled()) {
        rt->group_ = cg;
        break;
      }
    }
  }
  Changed();
}

// Multiplies the alphas on the way up: 0.5 below 0.8 gives 0.4. A group that ignores its parents
// still applies its own alpha before the walk stops.
float CanvasGroup::InheritedAlpha(const GameObject* go) {
  float a = 1;
  for (const GameObject* g = go; g; g = g->parent()) {
    if (CanvasGroup* cg = GroupOn(g)) {
      a *= cg->alpha_;
      if (cg->ignoreParentGroups_) break;
    }
  }
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent()) {
    if (CanvasGroup* cg = GroupOn(g)) {
      // The group's own flag is tested before ignoreParentGroups_, so ignoring the parents cannot
      // lift its own block.
      if (!cg->interactable_) return false;
      if (cg->ignoreParentGroups_) return true;
    }
  }
  return true;
}

// The same walk as AllowsInteraction, on the raycast flag; with no group on the way up, hits are
// allowed.
bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  for (const GameObject* g = go; g; g = g->parent()) {
    if (CanvasGroup* cg = GroupOn(g)) {
      if (!cg->blocksRaycasts_) return false;
      if (cg->ignoreParentGroups_) return true;
    }
  }
  return true;
}

void CanvasGroup::DeclareFields(FieldList<CanvasGroup>& f) {
  f.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
  f.Property("interactable", &CanvasGroup::interactable, &CanvasGroup::SetInteractable);
  f.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::SetBlocksRaycasts);
  f.Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::SetIgnoreParentGroups);
}

}  // namespace engine

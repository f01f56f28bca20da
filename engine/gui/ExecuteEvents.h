#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/gui/EventInterfaces.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"

namespace engine {

// Finds and calls event handlers on objects. A handler counts when it is an enabled behaviour on
// an active object (or a plain component on an active object). Exceptions thrown by a handler
// are logged and do not stop the event system.
class ExecuteEvents {
 public:
  template <class H>
  static bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components()) {
      if (Usable(c.get()) && dynamic_cast<H*>(c.get())) return true;
    }
    return false;
  }

  // The object itself or its nearest parent that can handle H; null when none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent()) {
      if (CanHandle<H>(g)) return g;
    }
    return nullptr;
  }

  // Calls fn on every handler of type H on go; true when there was at least one.
  template <class H, class D, class A>
  static bool Execute(GameObject* go, D& data, void (H::*fn)(A&)) {
    if (!go || !go->activeInHierarchy()) return false;
    std::vector<std::pair<H*, std::shared_ptr<LifeToken>>> targets;
    for (auto& c : go->components()) {
      if (!Usable(c.get())) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) targets.emplace_back(h, c->life());
    }
    for (auto& target : targets) {
      if (!target.second->alive) continue;
      H* h = target.first;
      Guarded([&] { (h->*fn)(data); });
    }
    return !targets.empty();
  }

  // Execute on the nearest object at or above go that handles H; returns that object.
  template <class H, class D, class A>
  static GameObject* ExecuteHierarchy(GameObject* go, D& data, void (H::*fn)(A&)) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, data, fn);
    return target;
  }

 private:
  static bool Usable(const Component* c) {
    if (!c || !c->IsAlive()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return true;
  }
};

}  // namespace engine

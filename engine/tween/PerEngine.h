#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

// One instance of T per engine, made on first use and stepped in T::kPhase of that engine's frame
// (T provides `static constexpr FramePhase kPhase` and `void Step(double dt)`).
// The engine's system list holds the only owning reference, so the instance dies with its
// engine; a later engine (even one at the same address) gets a fresh instance.
template <class T>
class PerEngine {
 public:
  // The instance of the current engine; throws when no engine is running.
  static T& Get() {
    Engine& e = Engine::Get();
    if (T* t = Find(&e)) return *t;
    auto made = std::make_shared<T>();
    e.AddSystem(T::kPhase, [made](double dt) { made->Step(dt); });
    Slots().push_back({&e, made});
    return *made;
  }

  // The instance of the current engine, or null when none was made yet (or no engine runs).
  static T* Find() { return Find(Engine::Find()); }

 private:
  struct Slot {
    const Engine* engine;
    std::weak_ptr<T> instance;
  };
  static std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
  }
  static T* Find(const Engine* e) {
    if (!e) return nullptr;
    auto& slots = Slots();
    std::erase_if(slots, [](const Slot& s) { return s.instance.expired(); });
    for (auto& s : slots)
      if (s.engine == e) return s.instance.lock().get();
    return nullptr;
  }
};

}  // namespace engine

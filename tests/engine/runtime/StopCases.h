/*
 * Supplies one table of named ways to stop a routine, through its handle, its behaviour or the
 * objects around it, so that several tests can loop over the same cases.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/runtime/Runtime.h"

namespace engine::stopcases {

// The ways a running routine is stopped from outside: each must destroy its frame.
struct StopCase {
  const char* name;
  // Receives the behaviour that owns the routine. Its object needs a parent, because one case
  // deactivates that parent, and some cases destroy the behaviour itself.
  std::function<void(Behaviour*, RoutineHandle&)> stop;
};

inline const std::vector<StopCase>& All() {
  static const std::vector<StopCase> cases = {
      {"handle", [](Behaviour* h, RoutineHandle& r) { h->StopRoutine(r); }},
      {"stop all", [](Behaviour* h, RoutineHandle&) { h->StopAllRoutines(); }},
      {"deactivate", [](Behaviour* h, RoutineHandle&) { h->gameObject()->SetActive(false); }},
      {"deactivate parent", [](Behaviour* h, RoutineHandle&) { h->gameObject()->parent()->SetActive(false); }},
      {"destroy", [](Behaviour* h, RoutineHandle&) { Destroy(h->gameObject()); }},
      {"destroy at once", [](Behaviour* h, RoutineHandle&) { DestroyImmediate(h->gameObject()); }},
      {"destroy component", [](Behaviour* h, RoutineHandle&) { DestroyImmediate(h); }},
  };
  return cases;
}

}  // namespace engine::stopcases

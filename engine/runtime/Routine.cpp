/*
 * Links nested coroutines into a chain that shares one RoutineState, whose leaf moves down to a
 * child on entry and back to the parent when the child ends.
 */
#include "engine/runtime/Routine.h"

#include <stdexcept>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"

namespace engine::detail {

Routine RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

std::coroutine_handle<> ChainFinalAwaiter::ReturnToParent(ChainPromise& p) noexcept {
  RoutineState* s = p.state;
  if (p.parent) {
    // A stopped routine must not run on in its parent; the no-op handle returns control to whoever
    // resumed the chain.
    if (s && s->stopped) return std::noop_coroutine();
    if (s) s->leaf = p.parent;
    return p.parent;
  }
  if (s) s->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> EnterNested(ChainPromise& parent, std::coroutine_handle<> parentHandle,
                                    ChainPromise& child, std::coroutine_handle<> childHandle) noexcept {
  child.state = parent.state;
  child.parent = parentHandle;
  if (child.state) child.state->leaf = childHandle;
  return childHandle;
}

void RoutinePromise::unhandled_exception() {
  // An escaped exception is logged, not rethrown, and the stopped flag keeps the parent from
  // resuming.
  if (state) state->stopped = true;
  Debug::LogException(std::current_exception());
}

void BeginWait(RoutineState* s, RoutineWait wait) {
  if (!s) throw std::logic_error("A routine waited without having been started by a behaviour");
  // Stamped here, overwriting any frame already in wait.
  wait.frame = CurrentFrame();
  s->wait = std::move(wait);
}

std::uint64_t CurrentFrame() {
  Engine* e = Engine::Find();
  return e ? e->frameCount() : 0;
}
double CurrentTime() {
  Engine* e = Engine::Find();
  return e ? e->time() : 0;
}
double CurrentRealTime() {
  Engine* e = Engine::Find();
  return e ? e->unscaledTime() : 0;
}

}  // namespace engine::detail

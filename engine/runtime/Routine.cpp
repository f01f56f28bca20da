#include "engine/runtime/Routine.h"

#include <stdexcept>

#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"

namespace engine::detail {

Routine RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(
    std::coroutine_handle<RoutinePromise> h) noexcept {
  RoutinePromise& p = h.promise();
  RoutineState* s = p.state;
  if (p.parent) {
    if (s && s->stopped) return std::noop_coroutine();
    if (s) s->leaf = p.parent;
    return p.parent;
  }
  if (s) s->finished = true;
  return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
  if (state) state->stopped = true;
  Debug::LogException(std::current_exception());
}

void BeginWait(std::coroutine_handle<RoutinePromise> h, RoutineWait wait) {
  RoutineState* s = h.promise().state;
  if (!s) throw std::logic_error("A routine waited without having been started by a behaviour");
  wait.frame = CurrentFrame();
  s->wait = std::move(wait);
}

std::uint64_t CurrentFrame() {
  Engine* e = Engine::Current();
  return e ? e->frameCount() : 0;
}
double CurrentTime() {
  Engine* e = Engine::Current();
  return e ? e->time() : 0;
}
double CurrentRealTime() {
  Engine* e = Engine::Current();
  return e ? e->unscaledTime() : 0;
}

}  // namespace engine::detail

namespace engine {

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  RoutinePromise& cp = child.promise();
  cp.state = parent.promise().state;
  cp.parent = parent;
  if (cp.state) cp.state->leaf = child;
  return child;
}

}  // namespace engine

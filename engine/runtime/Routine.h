#pragma once

#include <coroutine>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
class Engine;
class Routine;

namespace detail {

struct RoutinePromise;

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledTime, RealTime, Until, While, Poll };
  Kind kind = Kind::None;
  std::uint64_t frame = 0;  // the frame the wait began in; nothing resumes in that same frame
  double until = 0;
  std::function<bool()> predicate;
  // Poll: ready(context) is checked once per frame; an awaiter that lives in the waiting frame
  // polls itself this way without allocating.
  bool (*ready)(const void* context) = nullptr;
  const void* context = nullptr;
};

// The engine's record of one started routine and the chain of nested routines it is running.
struct RoutineState {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  std::coroutine_handle<RoutinePromise> root;
  std::coroutine_handle<> leaf;  // the innermost routine or task, the one that waits
  RoutineWait wait;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

// What every frame coroutine (a routine or a task) shares: the chain it runs in and the one
// that awaits it.
struct ChainPromise {
  RoutineState* state = nullptr;
  std::coroutine_handle<> parent;
};

template <class P>
concept ChainedPromise = std::derived_from<P, ChainPromise>;

// Ends a nested coroutine by handing control straight back to its awaiting parent (symmetric
// transfer, so long chains do not grow the stack); a stopped chain goes no further.
struct ChainFinalAwaiter {
  bool await_ready() noexcept { return false; }
  template <ChainedPromise P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    return ReturnToParent(h.promise());
  }
  void await_resume() noexcept {}
  static std::coroutine_handle<> ReturnToParent(ChainPromise& p) noexcept;
};

// Runs child nested in the chain of the awaiting parent, from its first step on.
std::coroutine_handle<> EnterNested(ChainPromise& parent, std::coroutine_handle<> parentHandle,
                                    ChainPromise& child, std::coroutine_handle<> childHandle) noexcept;

struct RoutinePromise : ChainPromise {
  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  ChainFinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();
};

// Records a wait on the routine chain that is suspending.
void BeginWait(RoutineState* state, RoutineWait wait);
std::uint64_t CurrentFrame();
double CurrentTime();
double CurrentRealTime();

}  // namespace detail

// A frame routine: a coroutine that the engine resumes once per frame when its wait is over.
// Parameters must be taken by value: a reference parameter dangles after the first wait.
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using RoutinePromise = detail::RoutinePromise;

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }

  // co_await of another routine runs it nested, up to its end.
  struct NestedAwaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <detail::ChainedPromise P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      return detail::EnterNested(parent.promise(), parent, child.promise(), child);
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() & noexcept { return {handle_}; }
  NestedAwaiter operator co_await() && noexcept { return {handle_}; }

  // Only the engine that starts a routine takes its coroutine over: only it can make the key.
  class StartKey {
    friend class Engine;
    StartKey() = default;
  };
  std::coroutine_handle<promise_type> Release(StartKey) { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->stopped && !s->finished;
  }
  explicit operator bool() const { return IsRunning(); }
  std::shared_ptr<detail::RoutineState> state() const { return state_.lock(); }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  template <ChainedPromise P>
  void await_suspend(std::coroutine_handle<P> h) {
    BeginWait(h.promise().state, std::move(wait));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits until the next frame.
inline detail::WaitAwaiter NextFrame() {
  detail::RoutineWait w;
  w.kind = detail::RoutineWait::Kind::NextFrame;
  return {std::move(w)};
}
// Waits for s seconds of scaled game time.
inline detail::WaitAwaiter Seconds(double s) {
  detail::RoutineWait w;
  w.kind = detail::RoutineWait::Kind::ScaledTime;
  w.until = detail::CurrentTime() + s;
  return {std::move(w)};
}
// Waits for s seconds of unscaled time.
inline detail::WaitAwaiter RealSeconds(double s) {
  detail::RoutineWait w;
  w.kind = detail::RoutineWait::Kind::RealTime;
  w.until = detail::CurrentRealTime() + s;
  return {std::move(w)};
}
// Waits until the predicate holds (checked once per frame, from the next frame on).
inline detail::WaitAwaiter Until(std::function<bool()> pred) {
  detail::RoutineWait w;
  w.kind = detail::RoutineWait::Kind::Until;
  w.predicate = std::move(pred);
  return {std::move(w)};
}
// Waits while the predicate holds.
inline detail::WaitAwaiter While(std::function<bool()> pred) {
  detail::RoutineWait w;
  w.kind = detail::RoutineWait::Kind::While;
  w.predicate = std::move(pred);
  return {std::move(w)};
}
// Waits until ready(context) holds, checked once per frame from the next frame on. For awaiters
// that live in the waiting frame and poll themselves without allocating.
inline detail::WaitAwaiter Poll(bool (*ready)(const void* context), const void* context) {
  detail::RoutineWait w;
  w.kind = detail::RoutineWait::Kind::Poll;
  w.ready = ready;
  w.context = context;
  return {std::move(w)};
}
// Waits until a started routine has ended.
inline detail::WaitAwaiter WaitFor(RoutineHandle h) {
  return Until([h] { return !h.IsRunning(); });
}

}  // namespace engine

#pragma once

#include <coroutine>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/runtime/Routine.h"

namespace engine {

template <class T>
class Task;

namespace detail {

template <class T>
struct TaskPromise : ChainPromise {
  // Nothing yet, the value, or what the task threw; indexed, as T may be any type.
  std::variant<std::monostate, T, std::exception_ptr> result;

  Task<T> get_return_object() { return Task<T>(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  ChainFinalAwaiter final_suspend() noexcept { return {}; }
  template <class U = T>
  requires std::is_constructible_v<T, U&&>
  void return_value(U&& value) { result.template emplace<1>(std::forward<U>(value)); }
  // The exception travels to the awaiting routine, which may catch it; one that does not is
  // logged and stops the chain as any routine's would.
  void unhandled_exception() noexcept { result.template emplace<2>(std::current_exception()); }
};

}  // namespace detail

// A routine that gives a value: `T v = co_await Load(...)` inside a routine or another task.
// It starts when awaited, runs nested in the awaiting routine's chain (waits, stops and the
// owner's end reach it alike) and hands the value back by `co_return`.
// Parameters must be taken by value, as for a routine.
template <class T>
class [[nodiscard]] Task {
  static_assert(!std::is_void_v<T> && !std::is_reference_v<T>, "a task without a value is a Routine");

 public:
  using promise_type = detail::TaskPromise<T>;

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Task() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }

  struct Awaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <detail::ChainedPromise P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      return detail::EnterNested(parent.promise(), parent, child.promise(), child);
    }
    T await_resume() {
      if (!child) throw std::logic_error("Awaited an empty task");
      auto& result = child.promise().result;
      if (result.index() == 2) std::rethrow_exception(std::get<2>(result));
      if (result.index() == 0) throw std::logic_error("A task ended without giving its value");
      return std::move(std::get<1>(result));
    }
  };
  Awaiter operator co_await() & noexcept { return {handle_}; }
  Awaiter operator co_await() && noexcept { return {handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine

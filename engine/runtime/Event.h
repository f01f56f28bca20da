#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast delegate. Handlers run over a copy of the list, so a handler may add or remove
// handlers (itself included) while the event is being raised. Handlers bound to an object method
// compare equal, so "Remove then Add" subscribes exactly once.
template <class... Args>
class Event {
 public:
  using Token = std::uint64_t;

  Token Add(std::function<void(Args...)> fn) {
    Handler h;
    h.token = ++lastToken_;
    h.fn = std::move(fn);
    handlers_.push_back(std::move(h));
    return lastToken_;
  }

  template <class T>
  Token Add(T* obj, void (T::*method)(Args...)) {
    Handler h;
    h.token = ++lastToken_;
    h.fn = [obj, method](Args... args) { (obj->*method)(std::forward<Args>(args)...); };
    h.target = obj;
    h.bound = true;
    static_assert(sizeof(method) <= sizeof(h.method), "member pointer too large");
    std::memcpy(h.method.data(), &method, sizeof(method));
    handlers_.push_back(std::move(h));
    return lastToken_;
  }

  void Remove(Token token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->token == token) {
        handlers_.erase(it);
        return;
      }
    }
  }

  // Removes the most recently added handler bound to this object and method, like a delegate's "-=".
  template <class T>
  void Remove(T* obj, void (T::*method)(Args...)) {
    std::array<unsigned char, 16> key{};
    std::memcpy(key.data(), &method, sizeof(method));
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->bound && it->target == obj && it->method == key) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }

  // Removes every handler bound to the object, whatever the method.
  void RemoveTarget(const void* obj) {
    std::erase_if(handlers_, [obj](const Handler& h) { return h.bound && h.target == obj; });
  }

  void Clear() { handlers_.clear(); }
  std::size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    auto copy = handlers_;
    for (auto& h : copy) h.fn(args...);
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

 private:
  struct Handler {
    Token token = 0;
    std::function<void(Args...)> fn;
    const void* target = nullptr;
    bool bound = false;
    std::array<unsigned char, 16> method{};
  };
  std::vector<Handler> handlers_;
  Token lastToken_ = 0;
};

// A single assignable handler, where one owner sets the callback.
template <class... Args>
using Action = std::function<void(Args...)>;

}  // namespace engine

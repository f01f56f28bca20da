#pragma once

#include <functional>
#include <stdexcept>
#include <utility>

namespace NCore {

// Makes a new item of type T for a pool, in practice by spawning the owner's item template under
// a parent object and giving back its item component.
template <class T>
class Factory {
 public:
  Factory() = default;
  template <class Fn>
    requires std::is_invocable_r_v<T*, Fn&>
  Factory(Fn fn) : make_(std::move(fn)) {}

  explicit operator bool() const { return static_cast<bool>(make_); }

  // Throws when there is no function or it made nothing: a pool cannot lend a missing item.
  T* Create() const {
    if (!make_) throw std::logic_error("Factory: no function to make items");
    T* item = make_();
    if (!item) throw std::runtime_error("Factory: the function made no item");
    return item;
  }
  T* operator()() const { return Create(); }

 private:
  std::function<T*()> make_;
};

}  // namespace NCore

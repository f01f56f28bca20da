#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class GameObject;

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

// Thrown when a destroyed or unset object is used through a handle.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of everything that lives in a scene and can be destroyed while others still point at it.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& life() const { return life_; }
  bool IsAlive() const { return life_->alive; }
  std::uint64_t GetInstanceID() const { return id_; }

 protected:
  friend void Destroy(Object*);
  friend void DestroyImmediate(Object*);
  friend class GameObject;
  // Handles read as null from here on, while the memory may still be in use for a moment.
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
  std::uint64_t id_;
};

// A weak handle: reads as null once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.get()->life() : nullptr) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) throw MissingReferenceError("The object has been destroyed or was never set");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine

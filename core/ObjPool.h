#pragma once

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/Factory.h"
#include "core/ObjPoolItem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"

namespace NCore {

// A pool of reusable items: lending reuses the item that rested longest, and an empty pool makes
// a new one (there is no upper bound). Items at rest are hidden.
template <class T>
  requires std::is_base_of_v<ObjPoolItem, T>
class ObjPool {
 public:
  // Makes `capacity` items at once, hidden and ready to lend.
  explicit ObjPool(Factory<T> factory, int capacity = 0) : _factory(std::move(factory)) {
    for (int i = 0; i < capacity; ++i) {
      T* item = _factory.Create();
      Show(item, false);
      _pool.emplace_back(item);
    }
    _instances = capacity > 0 ? capacity : 0;
  }
  ObjPool(const ObjPool&) = delete;
  ObjPool& operator=(const ObjPool&) = delete;

  // Items at rest now, not items lent out.
  int capacity() const {
    return static_cast<int>(std::count_if(_pool.begin(), _pool.end(), [](const engine::Ref<T>& r) { return r.get(); }));
  }
  int instances() const { return _instances; }
  bool destroyed() const { return _bDestroyed; }

  // Lends an item, placed under parent (world position kept) when one is given.
  T* Barrow(engine::Transform* parent = nullptr) {
    T* item = nullptr;
    // An item destroyed with its former parent while at rest cannot be lent again.
    while (!_pool.empty() && !item) {
      item = _pool.front().get();
      _pool.pop_front();
    }
    if (item) {
      Show(item, true);
    } else {
      item = _factory.Create();
      Show(item, true);
      item->isFirstBarrow = true;
      ++_instances;
    }
    if (parent) item->transform()->SetParent(parent, true);
    item->Barrow();
    return item;
  }

  // Takes an item back, detaching it from its parent when asked. After Destroy the item is
  // destroyed instead.
  void Return(T* item, bool bRemoveParent = false) {
    if (!item || !item->IsAlive()) return;
    // An item already at rest stays queued once; queueing it twice would lend it twice.
    if (std::find(_pool.begin(), _pool.end(), engine::Ref<T>(item)) != _pool.end()) return;
    item->Return();
    if (!item->IsAlive()) return;
    if (_bDestroyed) {
      DestroyItem(item);
      return;
    }
    if (bRemoveParent) item->transform()->SetParent(nullptr, true);
    Show(item, false);
    item->isFirstBarrow = false;
    _pool.emplace_back(item);
  }

  // Moves the item under trash (world position kept) and takes it back.
  void Return(T* item, engine::Transform* trash) {
    if (!item || !item->IsAlive()) return;
    item->transform()->SetParent(trash, true);
    Return(item, false);
  }

  // Takes an item back and marks it fresh again.
  void ReturnPrefab(T* item) {
    Return(item, false);
    if (item && item->IsAlive()) item->isFirstBarrow = true;
  }

  // Ends the pool: the items at rest are destroyed now, items lent out when they come back.
  void Destroy() {
    _bDestroyed = true;
    while (!_pool.empty()) {
      if (T* item = _pool.front().get()) DestroyItem(item);
      _pool.pop_front();
    }
  }

  // A new shown item that the pool does not count or queue.
  T* MakeBarrow() {
    T* item = _factory.Create();
    Show(item, true);
    return item;
  }

  std::string ToString() const {
    return "ObjPool<" + TypeName() + "> _bDestroyed:" + (_bDestroyed ? "True" : "False") +
           " capacity:" + std::to_string(capacity()) + " instances:" + std::to_string(instances());
  }

 private:
  static void Show(T* item, bool show) { item->gameObject()->SetActive(show); }

  // Hidden at once; the object goes at the end of the frame, so an item may hand itself back from
  // inside its own handler.
  static void DestroyItem(T* item) {
    engine::GameObject* go = item->gameObject();
    go->SetActive(false);
    engine::Destroy(go);
  }

  static std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
  }

  std::deque<engine::Ref<T>> _pool;
  Factory<T> _factory;
  bool _bDestroyed = false;
  int _instances = 0;
};

}  // namespace NCore

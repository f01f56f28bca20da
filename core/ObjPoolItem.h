#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"

namespace NCore {

// What a pooled item is built on. The screen base class takes this place once it exists, so
// that every pooled item is a screen component.
using ObjPoolItemBase = engine::Behaviour;

// Base of every pooled item, told when a pool lends it and when it takes it back.
class ObjPoolItem : public ObjPoolItemBase {
 public:
  // True while the item is fresh and still needs its one-time set-up (hooking its events, first
  // layout); the pool clears it when it takes the item back.
  bool isFirstBarrow = true;

  engine::Event<> OnBarrow;
  engine::Event<> OnReturn;

  virtual void Barrow() {
    if (!OnBarrow.Empty()) OnBarrow.Invoke();
  }
  virtual void Return() {
    if (!OnReturn.Empty()) OnReturn.Invoke();
  }
};

}  // namespace NCore

#pragma once

#include "engine/gui/Text.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"

// The label of a button or toggle: the first text on the control or among its children (hidden
// ones included), looked up once and kept.
class ControlLabel {
 public:
  engine::Text* Get(const engine::Component& owner) {
    if (!looked_ || (_label.get() == nullptr && hadLabel_)) {
      looked_ = true;
      _label = owner.GetComponentInChildren<engine::Text>(true);
      hadLabel_ = _label.get() != nullptr;
    }
    return _label.get();
  }

 private:
  engine::Ref<engine::Text> _label;
  bool looked_ = false;
  bool hadLabel_ = false;
};

// Marks the control whose click is being handled for as long as it lives, then restores what was
// marked before (none, outside of a click).
template <class T>
class CurrentScope {
 public:
  CurrentScope(T*& slot, T* control) : slot_(slot), previous_(slot) { slot_ = control; }
  ~CurrentScope() { slot_ = previous_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  T*& slot_;
  T* previous_;
};

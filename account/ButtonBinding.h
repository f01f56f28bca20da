#pragma once

#include "engine/gui/Button.h"
#include "engine/runtime/Object.h"

// Binds a template's button to a screen's handler; binding twice still calls it once.
template <class B, class T>
void BindButton(const engine::Ref<B>& button, T* screen, void (T::*handler)()) {
  engine::Button* b = button.get();
  if (!b) return;
  b->onClick.Remove(screen, handler);
  b->onClick.Add(screen, handler);
}

#pragma once

#include "engine/gui/Button.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/Object.h"

// Binds a template's button to a screen's handler; binding twice still calls it once.
template <class B, class T>
void BindButton(const engine::Ref<B>& button, T* screen, void (T::*handler)()) {
  engine::Button* b = button.get();
  if (!b) return;
  b->onClick.Remove(screen, handler);
  b->onClick.Add(screen, handler);
}

// The same for a toggle's value-changed handler.
template <class G, class T>
void BindToggle(const engine::Ref<G>& toggle, T* screen, void (T::*handler)(bool)) {
  engine::Toggle* t = toggle.get();
  if (!t) return;
  t->onValueChanged.Remove(screen, handler);
  t->onValueChanged.Add(screen, handler);
}

// The same for a slider's value-changed handler.
template <class T>
void BindSlider(const engine::Ref<engine::Slider>& slider, T* screen, void (T::*handler)(float)) {
  engine::Slider* s = slider.get();
  if (!s) return;
  s->onValueChanged.Remove(screen, handler);
  s->onValueChanged.Add(screen, handler);
}

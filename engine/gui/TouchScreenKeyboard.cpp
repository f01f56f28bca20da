#include "engine/gui/TouchScreenKeyboard.h"

#include "engine/runtime/Debug.h"
#include "engine/tween/PerEngine.h"

namespace engine {

TouchScreenKeyboard::State& TouchScreenKeyboard::S() { return PerEngine<State>::Get(); }

namespace {
// Readers and Hide do not make the state: an engine that never opened a keyboard has none shown.
const TouchScreenKeyboard::State* Peek() { return PerEngine<TouchScreenKeyboard::State>::Find(); }
}  // namespace

bool TouchScreenKeyboard::isSupported() {
  auto* s = Peek();
  return s && s->supported;
}

void TouchScreenKeyboard::SetSupported(bool supported) {
  S().supported = supported;
  if (!supported) SetVisible(false);
}

bool TouchScreenKeyboard::visible() {
  auto* s = Peek();
  return s && s->visible;
}
bool TouchScreenKeyboard::hideInput() {
  auto* s = Peek();
  return s && s->hideInput;
}
void TouchScreenKeyboard::SetHideInput(bool hide) { S().hideInput = hide; }
TouchScreenKeyboardType TouchScreenKeyboard::type() {
  auto* s = Peek();
  return s ? s->type : TouchScreenKeyboardType::Default;
}
bool TouchScreenKeyboard::secure() {
  auto* s = Peek();
  return s && s->secure;
}
bool TouchScreenKeyboard::multiline() {
  auto* s = Peek();
  return s && s->multiline;
}

void TouchScreenKeyboard::Open(TouchScreenKeyboardType type, bool secure, bool multiline) {
  State& s = S();
  s.type = type;
  s.secure = secure;
  s.multiline = multiline;
  if (s.supported) SetVisible(true);
}

void TouchScreenKeyboard::Hide() {
  if (Peek()) SetVisible(false);
}

Event<bool>& TouchScreenKeyboard::visibilityChanged() { return S().changed; }

void TouchScreenKeyboard::SetVisible(bool v) {
  State& s = S();
  if (s.visible == v) return;
  s.visible = v;
  Guarded([&] { s.changed.Invoke(v); });
}

}  // namespace engine

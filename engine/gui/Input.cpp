/*
 * Answers questions about keys, buttons and text from the state kept in the current GUI context,
 * and adds new events to that context's queue. The two sides stay apart: queueing an event leaves
 * the state as it was, so a query sees its effect only after delivery. The typed helpers each fill
 * in an InputEvent and pass it to QueueEvent, the one place where events are filtered. Without a
 * context the queries answer false, zero or empty, and queued events are dropped.
 */
#include "engine/gui/Input.h"

#include "engine/gui/GuiContext.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {

detail::InputState* State() {
  auto* ctx = detail::GuiContext::Current(false);
  return ctx ? &ctx->input : nullptr;
}

// Index 0 doubles as "no key": a code outside the table maps to it, and callers treat 0 as a
// refusal, so the tables are never read out of range.
std::size_t KeyIndex(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  return i < detail::InputState::kKeys ? i : 0;
}

// Keeps well-formed UTF-8 sequences and drops the rest (text arriving from outside).
std::string ValidUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xE2 is 1110 0010, so 3 bytes. A stray
    // continuation byte gives 0 and is skipped.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC that is 0x2, and the two following
    // bytes add six bits each, giving 0x20AC.
    std::uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    bool ok = true;
    for (std::size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    // Only one byte is skipped on failure, so a good character right after a cut sequence
    // survives: E2 82 41 still yields "A".
    if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      ++i;
      continue;
    }
    out.append(s, i, len);
    i += len;
  }
  return out;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
  auto* s = State();
  return s && KeyIndex(key) && s->held[KeyIndex(key)];
}

bool Input::GetKeyDown(KeyCode key) {
  auto* s = State();
  return s && KeyIndex(key) && s->down[KeyIndex(key)];
}

bool Input::GetKeyUp(KeyCode key) {
  auto* s = State();
  return s && KeyIndex(key) && s->up[KeyIndex(key)];
}

bool Input::anyKey() {
  auto* s = State();
  return s && (s->held.any() || s->buttonsHeld[0] || s->buttonsHeld[1] || s->buttonsHeld[2]);
}

bool Input::anyKeyDown() {
  auto* s = State();
  return s && (s->down.any() || s->buttonDown[0] || s->buttonDown[1] || s->buttonDown[2]);
}

bool Input::GetMouseButton(int button) {
  auto* s = State();
  // The range test must come before the index; button 3 or -1 answers false.
  return s && button >= 0 && button < 3 && s->buttonsHeld[button] > 0;
}

bool Input::GetMouseButtonDown(int button) {
  auto* s = State();
  return s && button >= 0 && button < 3 && s->buttonDown[button];
}

bool Input::GetMouseButtonUp(int button) {
  auto* s = State();
  return s && button >= 0 && button < 3 && s->buttonUp[button];
}

Vector3 Input::mousePosition() {
  auto* s = State();
  return s ? Vector3(s->pointerPosition) : Vector3{};
}

Vector2 Input::mouseScrollDelta() {
  auto* s = State();
  return s ? s->scrollDelta : Vector2{};
}

std::string Input::inputString() {
  auto* s = State();
  return s ? s->text : std::string{};
}

void Input::QueueEvent(InputEvent e) {
  auto* ctx = detail::GuiContext::Current();
  if (!ctx) return;
  if (e.type == InputEvent::Type::Text) {
    e.text = ValidUtf8(e.text);
    if (e.text.empty()) return;
  }
  // Key events that map to index 0 could never be queried, so they are not queued.
  if ((e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp) && KeyIndex(e.key) == 0) return;
  ctx->queue.push_back(std::move(e));
}

void Input::QueuePointerDown(Vector2 p, PointerButton button, int pointerId) {
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.position = p;
  e.button = button;
  e.pointerId = pointerId;
  QueueEvent(std::move(e));
}

void Input::QueuePointerUp(Vector2 p, PointerButton button, int pointerId) {
  InputEvent e;
  e.type = InputEvent::Type::PointerUp;
  e.position = p;
  e.button = button;
  e.pointerId = pointerId;
  QueueEvent(std::move(e));
}

void Input::QueuePointerMove(Vector2 p, int pointerId) {
  InputEvent e;
  e.type = InputEvent::Type::PointerMove;
  e.position = p;
  e.pointerId = pointerId;
  QueueEvent(std::move(e));
}

// The pointer id keeps its default of -1, the mouse.
void Input::QueueScroll(Vector2 p, Vector2 delta) {
  InputEvent e;
  e.type = InputEvent::Type::Scroll;
  e.position = p;
  e.scrollDelta = delta;
  QueueEvent(std::move(e));
}

void Input::QueueKeyDown(KeyCode key) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = key;
  QueueEvent(std::move(e));
}

void Input::QueueKeyUp(KeyCode key) {
  InputEvent e;
  e.type = InputEvent::Type::KeyUp;
  e.key = key;
  QueueEvent(std::move(e));
}

void Input::QueueText(std::string utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = std::move(utf8);
  QueueEvent(std::move(e));
}

// Events refused by QueueEvent are not counted.
std::size_t Input::pendingEventCount() {
  auto* ctx = detail::GuiContext::Current(false);
  return ctx ? ctx->queue.size() : 0;
}

void Input::ResetInputAxes() {
  auto* ctx = detail::GuiContext::Current(false);
  if (!ctx) return;
  // Both parts must go: a key press left in the queue would mark its key as held again on
  // delivery.
  ctx->queue.clear();
  ctx->input.Reset();
}

}  // namespace engine

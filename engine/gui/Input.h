#pragma once

#include <cstddef>
#include <string>

#include "engine/gui/KeyCode.h"
#include "engine/runtime/Math.h"

namespace engine {

// One raw input event, as the window or a test produces it. Positions are screen pixels with
// the origin at the bottom-left corner and y up (the window flips its own y).
struct InputEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, Scroll, KeyDown, KeyUp, Text };
  Type type = Type::PointerMove;
  int pointerId = -1;  // -1 the mouse, 0.. touches
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 scrollDelta;
  KeyCode key = KeyCode::None;
  std::string text;  // UTF-8, for Text
};

// Keys, buttons and text of the current frame. Events are queued at any time and delivered in
// the Input phase of the next Engine::Step, in order: the state changes, then the event system
// routes the event. The "Down"/"Up" answers hold for the whole frame the event was delivered in,
// so Update sees them.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // 0 left, 1 right, 2 middle; touches count as the left button.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // The last pointer position (z = 0).
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  // The text typed this frame.
  static std::string inputString();

  static void QueueEvent(InputEvent e);
  static void QueuePointerDown(Vector2 screenPoint, PointerButton button = PointerButton::Left, int pointerId = -1);
  static void QueuePointerUp(Vector2 screenPoint, PointerButton button = PointerButton::Left, int pointerId = -1);
  static void QueuePointerMove(Vector2 screenPoint, int pointerId = -1);
  static void QueueScroll(Vector2 screenPoint, Vector2 delta);
  static void QueueKeyDown(KeyCode key);
  static void QueueKeyUp(KeyCode key);
  static void QueueText(std::string utf8);
  // Events waiting for the next frame.
  static std::size_t pendingEventCount();
  // Drops queued events and held keys (the window lost focus).
  static void ResetInputAxes();
};

}  // namespace engine

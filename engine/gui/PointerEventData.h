#pragma once

#include <string>
#include <vector>

#include "engine/gui/KeyCode.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"

namespace engine {

class GameObject;
class Graphic;

// One hit of a hit test.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition;
  int depth = -1;          // position in its canvas's draw order
  int sortingLayer = 0;    // of the sorting canvas
  int sortingOrder = 0;
  int canvasRenderOrder = 0;  // position of the sorting canvas in draw order
  bool isValid() const { return gameObject.get() != nullptr; }
  void Clear() { *this = RaycastResult{}; }
};

// What every event carries; a handler that consumes it calls Use().
class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used = false;
  void Use() { used = true; }
  void Reset() { used = false; }
  Ref<GameObject> selectedObject;
};

// The state of one pointer (the mouse or one touch), kept between its events.
// Positions are screen pixels with y up.
class PointerEventData : public BaseEventData {
 public:
  using InputButton = PointerButton;

  int pointerId = -1;  // -1 the mouse, 0.. touches
  Vector2 position;
  Vector2 delta;          // since the previous event of this pointer
  Vector2 pressPosition;  // where the current press began
  Vector2 scrollDelta;
  InputButton button = InputButton::Left;

  Ref<GameObject> pointerEnter;     // the object under the pointer that got the enter event
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;      // the object that takes drags of this press
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;

  int clickCount = 0;
  double clickTime = 0;  // unscaled time of the last press
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
};

// A key that went down while an object was selected.
class KeyEventData : public BaseEventData {
 public:
  KeyCode key = KeyCode::None;
};

// Text typed while an object was selected (UTF-8, one or more characters).
class TextInputEventData : public BaseEventData {
 public:
  std::string text;
};

}  // namespace engine

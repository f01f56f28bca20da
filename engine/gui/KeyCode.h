#pragma once

namespace engine {

// Keys the app and the controls read. Escape doubles as the device's back key.
enum class KeyCode {
  None = 0,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  UpArrow,
  DownArrow,
  RightArrow,
  LeftArrow,
  Home,
  End,
  PageUp,
  PageDown,
  KeypadEnter,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// The buttons of a pointer; a touch presses Left.
enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

}  // namespace engine

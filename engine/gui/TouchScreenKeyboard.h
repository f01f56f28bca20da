#pragma once

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Event.h"

namespace engine {

enum class TouchScreenKeyboardType {
  Default = 0,
  ASCIICapable = 1,
  NumbersAndPunctuation = 2,
  URL = 3,
  NumberPad = 4,
  PhonePad = 5,
  NamePhonePad = 6,
  EmailAddress = 7,
  DecimalPad = 8,
};

// The on-screen keyboard of a touch device, as text fields open and close it. Only a device
// that has one shows it: on the desktop isSupported is false (and visible stays false) unless
// the device layer or a test says otherwise. Its state belongs to the running engine.
class TouchScreenKeyboard {
 public:
  static bool isSupported();
  static void SetSupported(bool supported);
  // Shown right now.
  static bool visible();
  // Whether the text box a phone shows above its keyboard is hidden (the field shows the text).
  static bool hideInput();
  static void SetHideInput(bool hide);
  static TouchScreenKeyboardType type();
  static bool secure();
  static bool multiline();

  // Shows the keyboard (when supported) for a field of this kind.
  static void Open(TouchScreenKeyboardType type, bool secure, bool multiline);
  static void Hide();
  // Raised with the new visibility whenever it changes.
  static Event<bool>& visibilityChanged();

  // The per-engine state; public for the engine's per-engine holder.
  struct State {
    static constexpr FramePhase kPhase = FramePhase::Input;
    void Step(double) {}
    bool supported = false;
    bool visible = false;
    bool hideInput = false;
    bool secure = false;
    bool multiline = false;
    TouchScreenKeyboardType type = TouchScreenKeyboardType::Default;
    Event<bool> changed;
  };

 private:
  static State& S();
  static void SetVisible(bool v);
};

}  // namespace engine

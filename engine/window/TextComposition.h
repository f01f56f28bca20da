#pragma once

#include <string>

#include "engine/runtime/Event.h"

namespace engine {

// The text an input method is composing and has not yet committed (a Korean syllable being built
// from its letters), for the selected text field to show at its caret. Committed text arrives as
// ordinary text input. Main thread only.
class TextComposition {
 public:
  // UTF-8; empty when nothing is being composed.
  static const std::string& text();
  // The caret inside the composition, in code points.
  static int cursor();
  static void Set(std::string text, int cursor);
  static void Clear();
  // Raised after the composition changed.
  static Event<>& changed();
};

}  // namespace engine

/*
 * Keeps a single shared composition, built on first use, and tells listeners after a real change.
 */
#include "engine/window/TextComposition.h"

#include <utility>

namespace engine {
namespace {

struct State {
  std::string text;
  int cursor = 0;
  Event<> changed;
};

State& Get() {
  static State s;
  return s;
}

}  // namespace

const std::string& TextComposition::text() { return Get().text; }
int TextComposition::cursor() { return Get().cursor; }

void TextComposition::Set(std::string text, int cursor) {
  State& s = Get();
  if (cursor < 0) cursor = 0;
  // The clamped cursor is compared, so clearing an already cleared composition raises nothing.
  if (s.text == text && s.cursor == cursor) return;
  s.text = std::move(text);
  s.cursor = cursor;
  s.changed.Invoke();
}

void TextComposition::Clear() { Set({}, 0); }

Event<>& TextComposition::changed() { return Get().changed; }

}  // namespace engine

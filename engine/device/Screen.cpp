/*
 * Holds one screen state and keeps size and orientation in agreement, whichever of them is set.
 * The setters store every new value before raising events, so a handler reading the screen sees a
 * matching pair. When both change, orientation handlers run before resolution handlers. Setting
 * the current value again raises nothing.
 */
#include "engine/device/Screen.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::DefaultWidth;
  int height = Screen::DefaultHeight;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = SleepTimeout::SystemSetting;
  Event<int, int> resolutionChanged;
  Event<ScreenOrientation> orientationChanged;
};

ScreenState& State() {
  // Allocated once and not deleted, so it stays valid for destructors that run at exit.
  static ScreenState* state = new ScreenState;
  return *state;
}

bool IsPortrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

}  // namespace

const char* ScreenOrientationName(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
  }
  return "Unknown";
}

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("screen size must be positive, got " + std::to_string(width) + " x " +
                                std::to_string(height));
  }
  auto& s = State();
  if (width == s.width && height == s.height) return;
  s.width = width;
  s.height = height;
  bool orientationChanged = false;
  // A square size fits either orientation and keeps the current one. From LandscapeLeft, 720 x
  // 1280 compares true with false and turns to Portrait. From LandscapeRight, 1920 x 1080 compares
  // false with false, so the orientation stays.
  if (width != height && (height > width) != IsPortrait(s.orientation)) {
    s.orientation = height > width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
    orientationChanged = true;
  }
  if (orientationChanged) s.orientationChanged.Invoke(s.orientation);
  s.resolutionChanged.Invoke(width, height);
}

ScreenOrientation Screen::orientation() { return State().orientation; }

bool Screen::isPortrait() { return IsPortrait(State().orientation); }

void Screen::SetOrientation(ScreenOrientation orientation) {
  auto& s = State();
  if (orientation == s.orientation) return;
  s.orientation = orientation;
  // Turning 1280 x 720 to Portrait compares false with true, so the size becomes 720 x 1280.
  // LandscapeLeft to LandscapeRight keeps the size and raises only the orientation event.
  bool swap = s.width != s.height && (s.height > s.width) != IsPortrait(orientation);
  if (swap) std::swap(s.width, s.height);
  s.orientationChanged.Invoke(orientation);
  if (swap) s.resolutionChanged.Invoke(s.width, s.height);
}

Event<int, int>& Screen::resolutionChanged() { return State().resolutionChanged; }
Event<ScreenOrientation>& Screen::orientationChanged() { return State().orientationChanged; }

int Screen::sleepTimeout() { return State().sleepTimeout; }

void Screen::SetSleepTimeout(int timeout) {
  // Zero and up pass as seconds, and -1 and -2 as named values; -3 throws before anything is
  // stored.
  if (timeout < 0 && timeout != SleepTimeout::NeverSleep && timeout != SleepTimeout::SystemSetting) {
    throw std::invalid_argument("sleep timeout must be seconds or a SleepTimeout value, got " + std::to_string(timeout));
  }
  State().sleepTimeout = timeout;
}

void Screen::Reset() {
  auto& s = State();
  s.width = DefaultWidth;
  s.height = DefaultHeight;
  s.orientation = ScreenOrientation::LandscapeLeft;
  s.sleepTimeout = SleepTimeout::SystemSetting;
  // The fields above are set directly, so handlers are dropped without being told of the new size.
  s.resolutionChanged.Clear();
  s.orientationChanged.Clear();
}

}  // namespace engine

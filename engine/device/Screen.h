#pragma once

#include "engine/runtime/Event.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

const char* ScreenOrientationName(ScreenOrientation orientation);

// Values for Screen::SetSleepTimeout.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;     // keep the display awake while the app runs
  static constexpr int SystemSetting = -2;  // let the system decide
};

// The size and orientation of the app's screen, and whether it may dim. The window sets the
// size when it opens and resizes; the app turns the orientation, and the width and height swap
// to follow it. Main thread only.
class Screen {
 public:
  static constexpr int DefaultWidth = 1280;
  static constexpr int DefaultHeight = 720;

  static int width();
  static int height();
  // Throws std::invalid_argument unless both are positive. A size taller than wide turns the
  // orientation to portrait, a wider one to landscape.
  static void SetResolution(int width, int height);

  static ScreenOrientation orientation();
  static bool isPortrait();
  static void SetOrientation(ScreenOrientation orientation);

  // Raised after a change, with the new width and height / orientation.
  static Event<int, int>& resolutionChanged();
  static Event<ScreenOrientation>& orientationChanged();

  // Seconds of idleness before the display may dim, or a SleepTimeout value; the window keeps
  // the screen saver off while keepAwake. Throws std::invalid_argument for other negatives.
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
  static bool keepAwake() { return sleepTimeout() == SleepTimeout::NeverSleep; }

  // 1280 x 720 landscape, system sleep setting, no handlers.
  static void Reset();
};

}  // namespace engine

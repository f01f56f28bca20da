#pragma once

#include "engine/runtime/Math.h"
#include "engine/window/PixelRect.h"

namespace engine {

// Where the app's screen sits in the window, and the mapping between window pixels (y down) and
// screen pixels (y up). A landscape window shows a landscape screen whole; when the app turns to
// portrait it gets a portrait-shaped area of the window (the window's shape turned a quarter,
// as large as fits, centred), the way a phone held sideways shows a portrait app once turned.
class DisplayArea {
 public:
  DisplayArea() = default;
  DisplayArea(int windowWidth, int windowHeight, bool portrait);

  // The area for a screen of the given orientation in a window of the given pixel size.
  static PixelRect Fit(int windowWidth, int windowHeight, bool portrait);

  const PixelRect& rect() const { return rect_; }
  int windowWidth() const { return windowWidth_; }
  int windowHeight() const { return windowHeight_; }
  bool portrait() const { return portrait_; }

  // A window position (pixels, y down, continuous: pixel (i, j) spans i..i+1) to a screen point
  // (pixels, y up) for a screen of the given size shown in the area.
  Vector2 ToScreen(Vector2 window, int screenWidth, int screenHeight) const;
  Vector2 ToWindow(Vector2 screen, int screenWidth, int screenHeight) const;
  bool Contains(Vector2 window) const;

 private:
  PixelRect rect_;
  int windowWidth_ = 0, windowHeight_ = 0;
  bool portrait_ = false;
};

}  // namespace engine

/*
 * Fits the app's screen into the window and converts points both ways. Fit computes the area once
 * at construction, and the conversions scale by the ratio of that area to the screen size passed
 * in, flipping y on the way.
 */
#include "engine/window/DisplayArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

DisplayArea::DisplayArea(int windowWidth, int windowHeight, bool portrait)
    : rect_(Fit(windowWidth, windowHeight, portrait)),
      windowWidth_(std::max(0, windowWidth)),
      windowHeight_(std::max(0, windowHeight)),
      portrait_(portrait) {}

PixelRect DisplayArea::Fit(int w, int h, bool portrait) {
  if (w <= 0 || h <= 0) return {};
  // A square window, or one already in the wanted orientation, is used whole.
  if (w == h || portrait == (h > w)) return {0, 0, w, h};
  // The window's shape turned a quarter and scaled to fit: for a 1280 x 720 window, 405 x 720.
  if (portrait) {
    const int aw = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * h / w)));
    return {(w - aw) / 2, 0, aw, h};
  }
  // For a portrait window of 720 x 1280 this gives 720 x 405 at y 437. Doubles keep the square
  // from overflowing, and an extremely thin window still gets one row.
  const int ah = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * w / h)));
  return {0, (h - ah) / 2, w, ah};
}

// Points outside the area are not clamped; Contains tells them apart. With a 405 x 720 area at x
// 437 and an 810 x 1440 screen, (537, 180) maps to (200, 1080).
Vector2 DisplayArea::ToScreen(Vector2 window, int screenWidth, int screenHeight) const {
  if (rect_.empty()) return {};
  const float sx = static_cast<float>(screenWidth) / static_cast<float>(rect_.width);
  const float sy = static_cast<float>(screenHeight) / static_cast<float>(rect_.height);
  return {(window.x - static_cast<float>(rect_.x)) * sx,
          static_cast<float>(screenHeight) - (window.y - static_cast<float>(rect_.y)) * sy};
}

Vector2 DisplayArea::ToWindow(Vector2 screen, int screenWidth, int screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0) return {};
  const float sx = static_cast<float>(rect_.width) / static_cast<float>(screenWidth);
  const float sy = static_cast<float>(rect_.height) / static_cast<float>(screenHeight);
  return {static_cast<float>(rect_.x) + screen.x * sx,
          static_cast<float>(rect_.y) + (static_cast<float>(screenHeight) - screen.y) * sy};
}

// Right and bottom edges are excluded, matching the pixels the rect covers.
bool DisplayArea::Contains(Vector2 window) const {
  return window.x >= static_cast<float>(rect_.x) && window.x < static_cast<float>(rect_.xMax()) &&
         window.y >= static_cast<float>(rect_.y) && window.y < static_cast<float>(rect_.yMax());
}

}  // namespace engine

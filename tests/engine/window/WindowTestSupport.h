#pragma once

#include <functional>
#include <memory>

#include "engine/gui/Image.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/Texture2D.h"
#include "engine/window/Framebuffer.h"
#include "engine/window/PixelRect.h"

namespace engine::testing {

inline std::shared_ptr<Texture2D> MakeTexture(int w, int h, const std::function<Color32(int, int)>& pixel) {
  auto t = Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, pixel(x, y));
  return t;
}

inline std::shared_ptr<Texture2D> SolidTexture(int w, int h, Color32 c) {
  return MakeTexture(w, h, [c](int, int) { return c; });
}

// Framebuffer rows are top first; tests place rects with y up, so convert rows here.
inline Color32 PixelAt(const Framebuffer& fb, int x, int yUp) { return fb.GetPixel(x, fb.height() - 1 - yUp); }

// Pixels in a rect (x, y from the bottom-left, y up) that satisfy pred.
inline int CountPixels(const Framebuffer& fb, PixelRect upRect, const std::function<bool(Color32)>& pred) {
  int n = 0;
  for (int y = upRect.y; y < upRect.yMax(); ++y)
    for (int x = upRect.x; x < upRect.xMax(); ++x)
      if (pred(PixelAt(fb, x, y))) ++n;
  return n;
}

inline bool Close(Color32 a, Color32 b, int tolerance = 3) {
  auto d = [](int p, int q) { return p > q ? p - q : q - p; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance && d(a.a, b.a) <= tolerance;
}

}  // namespace engine::testing

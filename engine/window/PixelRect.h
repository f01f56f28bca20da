#pragma once

#include <algorithm>

namespace engine {

// A rectangle of whole pixels in a framebuffer: x right, y down from the top-left corner,
// covering columns x .. x + width - 1 and rows y .. y + height - 1.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;

  constexpr int xMax() const { return x + width; }
  constexpr int yMax() const { return y + height; }
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr long long area() const { return empty() ? 0 : static_cast<long long>(width) * height; }
  constexpr bool Contains(int px, int py) const { return px >= x && px < xMax() && py >= y && py < yMax(); }
  constexpr bool Contains(const PixelRect& o) const {
    return o.empty() || (!empty() && o.x >= x && o.y >= y && o.xMax() <= xMax() && o.yMax() <= yMax());
  }
  constexpr PixelRect Intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The smallest rect holding both; an empty side is ignored.
  constexpr PixelRect Union(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(xMax(), o.xMax()), y1 = std::max(yMax(), o.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr PixelRect Offset(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
  constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace engine

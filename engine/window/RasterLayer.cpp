#include "engine/window/RasterLayer.h"

#include <cstring>

namespace engine {

void RasterLayer::Reset(const PixelRect& region) {
  region_ = region.empty() ? PixelRect{} : region;
  pixels_.assign(static_cast<std::size_t>(region_.area()) * 4, 0);
  opaque_ = false;
}

void RasterLayer::Seal() {
  opaque_ = !pixels_.empty();
  for (std::size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
}

std::size_t RasterLayer::CompositeOnto(Framebuffer& fb, int dx, int dy, const PixelRect& area,
                                       std::uint8_t alpha) const {
  const PixelRect placed = region_.Offset(dx, dy);
  const PixelRect r = placed.Intersect(area).Intersect(fb.bounds());
  if (r.empty() || alpha == 0) return 0;
  const std::size_t rowBytes = static_cast<std::size_t>(r.width) * 4;
  for (int y = r.y; y < r.yMax(); ++y) {
    std::uint8_t* d = fb.Row(y) + r.x * 4;
    const std::uint8_t* s = Row(y - dy) + (r.x - placed.x) * 4;
    if (alpha == 255) {
      if (opaque_) {
        std::memcpy(d, s, rowBytes);
        continue;
      }
      for (int x = 0; x < r.width; ++x, d += 4, s += 4) {
        const std::uint32_t sp = LoadPixel(s);
        const std::uint32_t sa = AlphaOf(sp);
        if (sa == 255) {
          StorePixel(d, sp);
        } else if (sa != 0) {
          BlendOver(d, sp);
        }
      }
    } else {
      for (int x = 0; x < r.width; ++x, d += 4, s += 4) {
        const std::uint32_t sp = LoadPixel(s);
        if (sp == 0) continue;
        BlendOver(d, ScalePixel(sp, alpha));
      }
    }
  }
  return static_cast<std::size_t>(r.area());
}

}  // namespace engine

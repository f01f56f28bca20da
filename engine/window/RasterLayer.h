#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/window/Framebuffer.h"
#include "engine/window/PixelRect.h"

namespace engine {

// The pixels one graphic covers, drawn once and kept while the graphic does not change:
// premultiplied RGBA8 over a region in the graphic's own pixel space (the framebuffer's, less a
// whole-pixel offset, so a graphic that only moves is composited again without being redrawn).
class RasterLayer {
 public:
  // Makes the layer cover region, all transparent.
  void Reset(const PixelRect& region);
  const PixelRect& region() const { return region_; }
  bool empty() const { return region_.empty(); }
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y - region_.y) * region_.width * 4; }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y - region_.y) * region_.width * 4;
  }
  std::size_t byteSize() const { return pixels_.size(); }

  // Notes whether every pixel is fully opaque (composited as plain copies then). Called once the
  // pixels are drawn.
  void Seal();
  bool opaque() const { return opaque_; }

  // Blends the layer, placed at (dx, dy) in the framebuffer, over the framebuffer inside area
  // (framebuffer pixels), with its coverage multiplied by alpha (0..255). Returns the pixels it
  // went over.
  std::size_t CompositeOnto(Framebuffer& fb, int dx, int dy, const PixelRect& area, std::uint8_t alpha) const;

 private:
  PixelRect region_;
  std::vector<std::uint8_t> pixels_;
  bool opaque_ = false;
};

// Rounded a * b / 255 for bytes.
constexpr std::uint8_t Mul255(unsigned a, unsigned b) {
  const unsigned t = a * b + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Premultiplied source over destination, for one pixel.
inline void BlendOver(std::uint8_t* d, const std::uint8_t* s) {
  const unsigned inv = 255u - s[3];
  d[0] = static_cast<std::uint8_t>(s[0] + Mul255(d[0], inv));
  d[1] = static_cast<std::uint8_t>(s[1] + Mul255(d[1], inv));
  d[2] = static_cast<std::uint8_t>(s[2] + Mul255(d[2], inv));
  d[3] = static_cast<std::uint8_t>(s[3] + Mul255(d[3], inv));
}

}  // namespace engine

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Pixel arithmetic on whole RGBA8 pixels held in a 32-bit word (R in the low byte, A in the high
// one), two channels at a time.
static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

inline std::uint32_t LoadPixel(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void StorePixel(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
constexpr std::uint32_t AlphaOf(std::uint32_t p) { return p >> 24; }

// Rounded a * b / 255 for bytes.
constexpr std::uint8_t Mul255(unsigned a, unsigned b) {
  const unsigned t = a * b + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Every channel times k / 255, rounded as Mul255 rounds.
constexpr std::uint32_t ScalePixel(std::uint32_t p, std::uint32_t k) {
  std::uint32_t rb = (p & 0x00FF00FFu) * k + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ga = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
  ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ga;
}

// Straight alpha to premultiplied.
constexpr std::uint32_t Premultiply(std::uint32_t p) {
  const std::uint32_t a = AlphaOf(p);
  if (a == 255) return p;
  if (a == 0) return 0;
  return (ScalePixel(p, a) & 0x00FFFFFFu) | (a << 24);
}

// Premultiplied source over destination.
constexpr std::uint32_t BlendOverPixel(std::uint32_t d, std::uint32_t s) { return s + ScalePixel(d, 255u - AlphaOf(s)); }

inline void BlendOver(std::uint8_t* d, std::uint32_t s) { StorePixel(d, BlendOverPixel(LoadPixel(d), s)); }

}  // namespace engine

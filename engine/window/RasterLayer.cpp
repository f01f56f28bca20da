#include "engine/window/RasterLayer.h"

#include <cstring>

namespace engine {
namespace {

// Four pixels at a time, each channel in a 16-bit lane (a * b + 128 never exceeds 65535):
// vector types of the compiler, which makes SSE2 or NEON code of them. (Written out in the
// loop: vectors this wide are not passed to functions without AVX.)
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(32)));

// Premultiplied source pixels faded by alpha over destination pixels, a whole row without
// branches. Channel by channel it gives what ScalePixel and BlendOverPixel give (rounded
// a * b / 255 as Mul255); a transparent source pixel leaves its destination as it was.
#if defined(__x86_64__)
// Wider lanes where the processor has them (picked once, at load).
__attribute__((target_clones("avx2", "default")))
#endif
void BlendRowFaded(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int n, std::uint8_t alpha) {
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    Bytes16 sb, db;
    std::memcpy(&sb, s + 4 * x, 16);
    std::memcpy(&db, d + 4 * x, 16);
    Lanes16 t = __builtin_convertvector(sb, Lanes16) * alpha + 128;
    const Lanes16 faded = (t + (t >> 8)) >> 8;
    const Lanes16 keep = 255 - __builtin_shufflevector(faded, faded, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    t = __builtin_convertvector(db, Lanes16) * keep + 128;
    const Bytes16 out = __builtin_convertvector(faded + ((t + (t >> 8)) >> 8), Bytes16);
    std::memcpy(d + 4 * x, &out, 16);
  }
  for (; x < n; ++x) {
    const std::uint32_t sp = ScalePixel(LoadPixel(s + 4 * x), alpha);
    StorePixel(d + 4 * x, BlendOverPixel(LoadPixel(d + 4 * x), sp));
  }
}

}  // namespace

void RasterLayer::Reset(const PixelRect& region) {
  region_ = region.empty() ? PixelRect{} : region;
  pixels_.assign(static_cast<std::size_t>(region_.area()) * 4, 0);
  opaque_ = false;
}

void RasterLayer::Seal() {
  opaque_ = !pixels_.empty();
  // Two pixels a word: both alpha bytes set.
  constexpr std::uint64_t kAlphas = 0xFF000000FF000000ull;
  std::size_t i = 0;
  for (; opaque_ && i + 8 <= pixels_.size(); i += 8) {
    std::uint64_t v;
    std::memcpy(&v, pixels_.data() + i, 8);
    opaque_ = (v & kAlphas) == kAlphas;
  }
  for (i += 3; opaque_ && i < pixels_.size(); i += 4) opaque_ = pixels_[i] == 255;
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
      BlendRowFaded(d, s, r.width, alpha);
    }
  }
  return static_cast<std::size_t>(r.area());
}

}  // namespace engine

/*
 * Holds the renderer's pixels and turns them into a PNG. Resize sets both the size and the storage
 * that the other methods index by, and SavePNG encodes first and touches the disk only once it has
 * bytes.
 */
#include "engine/window/Framebuffer.h"

#include "engine/gui/PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

void Framebuffer::Resize(int width, int height) {
  width_ = std::clamp(width, 0, kMaxSide);
  height_ = std::clamp(height, 0, kMaxSide);
  // Reached with both sides clamped, and multiplied as size_t, so the byte count does not overflow
  // an int.
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

void Framebuffer::Fill(const PixelRect& area, Color32 c) {
  const PixelRect r = area.Intersect(bounds());
  if (r.empty()) return;
  const std::uint8_t px[4] = {c.r, c.g, c.b, c.a};
  std::uint8_t* first = Row(r.y) + r.x * 4;
  for (int x = 0; x < r.width; ++x) std::memcpy(first + x * 4, px, 4);
  // Only the first row is written pixel by pixel; the rows below are copied from it.
  for (int y = r.y + 1; y < r.yMax(); ++y) std::memcpy(Row(y) + r.x * 4, first, static_cast<std::size_t>(r.width) * 4);
}

Color32 Framebuffer::GetPixel(int x, int y) const {
  // Without this, the clamps below would get an upper bound of -1.
  if (width_ == 0 || height_ == 0) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = Row(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::vector<std::uint8_t> Framebuffer::EncodeToPNG() const {
  if (width_ == 0 || height_ == 0) {
    Debug::LogError("Framebuffer.EncodeToPNG: the framebuffer is empty");
    return {};
  }
  return EncodePng(pixels_.data(), width_, height_, 4, "Framebuffer.EncodeToPNG");
}

bool Framebuffer::SavePNG(const std::filesystem::path& path) const {
  const std::vector<std::uint8_t> png = EncodeToPNG();
  // Covers the empty framebuffer and a failed encoding alike; no file is touched then.
  if (png.empty()) return false;
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  if (!AtomicFile::Write(path.string(), bytes, 0644, &error)) {
    Debug::LogError("Screenshot " + path.string() + " not written: " + error);
    return false;
  }
  return true;
}

}  // namespace engine

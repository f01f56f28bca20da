#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/gui/Texture2D.h"
#include "engine/window/PixelRect.h"

namespace engine {

// The picture the renderer draws into: RGBA8, four bytes per pixel in the order R, G, B, A,
// top row first, which is what SDL_PIXELFORMAT_RGBA32 textures and PNG files take as they are.
class Framebuffer {
 public:
  // Pictures larger than this on either side are refused rather than allocated.
  static constexpr int kMaxSide = 16384;

  Framebuffer() = default;
  Framebuffer(int width, int height) { Resize(width, height); }

  int width() const { return width_; }
  int height() const { return height_; }
  PixelRect bounds() const { return {0, 0, width_, height_}; }
  // Bytes per row.
  int pitch() const { return width_ * 4; }
  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * pitch(); }
  const std::uint8_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * pitch(); }

  // Changes the size (clamped to 0 .. kMaxSide); the contents become transparent black.
  void Resize(int width, int height);
  void Fill(const PixelRect& area, Color32 c);
  // Clamped to the edges; transparent black when empty.
  Color32 GetPixel(int x, int y) const;

  // PNG file bytes of the pixels; empty (with an error logged) when there are none or encoding fails.
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Writes the PNG file, replacing any file there at once (never half-written). Logs and returns
  // false on failure.
  bool SavePNG(const std::filesystem::path& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine

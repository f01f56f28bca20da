#include "engine/gui/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/gui/PngWriter.h"
#include "engine/runtime/Debug.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

bool IsPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool SizeAllowed(long long w, long long h) {
  return w > 0 && h > 0 && w <= Texture2D::kMaxSide && h <= Texture2D::kMaxSide;
}

// Reads the frame size from a JPEG's start-of-frame segment without decoding, so an absurd
// declared size is refused before the decoder allocates for it.
std::optional<std::pair<int, int>> JpegSize(std::span<const std::uint8_t> b) {
  std::size_t p = 2;
  while (p + 4 <= b.size()) {
    if (b[p] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[p + 1];
    if (marker == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      p += 2;
      continue;
    }
    const std::size_t len = (static_cast<std::size_t>(b[p + 2]) << 8) | b[p + 3];
    if (len < 2) return std::nullopt;
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (p + 9 > b.size() || len < 7) return std::nullopt;
      const int h = (b[p + 5] << 8) | b[p + 6];
      const int w = (b[p + 7] << 8) | b[p + 8];
      return std::make_pair(w, h);
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan data before any frame
    p += 2 + len;
  }
  return std::nullopt;
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
};

Decoded DecodePng(std::span<const std::uint8_t> bytes) {
  Decoded out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out.error = image.message;
    png_image_free(&image);
    return out;
  }
  if (!SizeAllowed(image.width, image.height)) {
    out.error = "picture too large (" + std::to_string(image.width) + "x" + std::to_string(image.height) + ")";
    png_image_free(&image);
    return out;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    out.error = image.message;
    png_image_free(&image);
    return out;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(buffer);
  return out;
}

Decoded DecodeJpeg(std::span<const std::uint8_t> bytes) {
  Decoded out;
  auto size = JpegSize(bytes);
  if (!size) {
    out.error = "no JPEG frame header";
    return out;
  }
  if (!SizeAllowed(size->first, size->second)) {
    out.error = "picture too large (" + std::to_string(size->first) + "x" + std::to_string(size->second) + ")";
    return out;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    out.error = SDL_GetError();
    return out;
  }
  SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, "JPG");
  if (!surface) {
    out.error = IMG_GetError();
    return out;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    out.error = SDL_GetError();
    return out;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * out.width * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(out.width) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

static_assert(sizeof(Color32) == 4, "pixels are copied as RGBA bytes");

Color32 Color32::FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Texture2D::Texture2D() { MakePlaceholder(); }

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) { return std::make_shared<Texture2D>(width, height); }

std::shared_ptr<Texture2D> Texture2D::FromImage(std::span<const std::uint8_t> bytes, std::string name) {
  auto t = std::make_shared<Texture2D>();
  t->name = std::move(name);
  t->LoadImage(bytes);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  auto t = std::make_shared<Texture2D>();
  t->name = path.stem().string();
  if (!in) {
    Debug::LogWarning("Texture2D: cannot read " + path.string() + "; using the placeholder");
    return t;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  t->LoadImage(bytes);
  return t;
}

void Texture2D::MakePlaceholder() {
  // A magenta and grey checker: obviously wrong on screen, and 8 pixels wide so callers can
  // recognise the stand-in by its size.
  width_ = height_ = kPlaceholderSize;
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const bool odd = ((x / 2) + (y / 2)) % 2 != 0;
      std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      p[0] = odd ? 128 : 255;
      p[1] = odd ? 128 : 0;
      p[2] = odd ? 128 : 255;
      p[3] = 255;
    }
  }
  placeholder_ = true;
  ++revision_;
}

void Texture2D::Assign(int w, int h, std::vector<std::uint8_t> rgba) {
  width_ = w;
  height_ = h;
  pixels_ = std::move(rgba);
  placeholder_ = false;
  ++revision_;
}

bool Texture2D::LoadImage(std::string_view bytes) {
  return LoadImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
  Decoded d;
  if (IsPng(bytes)) d = DecodePng(bytes);
  else if (IsJpeg(bytes)) d = DecodeJpeg(bytes);
  else d.error = bytes.empty() ? "no data" : "neither PNG nor JPEG";
  if (d.rgba.empty()) {
    MakePlaceholder();
    Debug::LogWarning("Texture2D.LoadImage" + (name.empty() ? std::string() : " (" + name + ")") +
                      ": undecodable picture: " + d.error + "; using the " + std::to_string(kPlaceholderSize) +
                      "x" + std::to_string(kPlaceholderSize) + " placeholder");
    return false;
  }
  Assign(d.width, d.height, std::move(d.rgba));
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  return EncodePng(pixels_.data(), width_, height_, 4, "Texture2D.EncodeToPNG");
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  placeholder_ = false;
  ++revision_;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out(static_cast<std::size_t>(width_) * height_);
  std::memcpy(out.data(), pixels_.data(), pixels_.size());
  return out;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != static_cast<std::size_t>(width_) * height_) {
    Debug::LogError("Texture2D.SetPixels32: expected " + std::to_string(width_ * height_) + " colours, got " +
                    std::to_string(pixels.size()));
    return false;
  }
  std::memcpy(pixels_.data(), pixels.data(), pixels_.size());
  placeholder_ = false;
  ++revision_;
  return true;
}

void Texture2D::Reinitialize(int width, int height) {
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  Assign(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0));
}

void Texture2D::Fill(Color32 c) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
  placeholder_ = false;
  ++revision_;
}

}  // namespace engine

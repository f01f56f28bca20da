#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 FromColor(Color c);
  Color ToColor() const;
};

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

// An RGBA8 picture in memory. Rows are stored top row first, so pixel (0, 0) is the top-left
// corner, as in the image files. Textures are shared between sprites, hence shared_ptr.
class Texture2D {
 public:
  // Width and height of the stand-in shown for data that is not a decodable picture.
  static constexpr int kPlaceholderSize = 8;
  // No texture is larger than this on either side.
  static constexpr int kMaxSide = 16384;
  // Decoded pictures larger than this on either side are refused rather than allocated, unless
  // the caller names its own bound (the app sets this from its settings).
  static void SetMaxSide(int side);
  static int MaxSide();

  // The placeholder (8 x 8) until something is loaded.
  Texture2D();
  // A transparent black texture; sizes are clamped to 1 .. kMaxSide.
  Texture2D(int width, int height);

  static std::shared_ptr<Texture2D> Create(int width, int height);
  // Decodes a PNG or JPEG; undecodable data yields the placeholder (and a warning).
  static std::shared_ptr<Texture2D> FromImage(std::span<const std::uint8_t> bytes, std::string name = {},
                                              int maxSide = 0);
  // Reads and decodes a file; a missing file also yields the placeholder.
  static std::shared_ptr<Texture2D> FromFile(const std::filesystem::path& path);

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  // Replaces the contents with the decoded picture: PNG or JPEG only, told apart by their
  // signatures. Its size is checked before any pixels are decoded: a side above maxSide (0: the
  // MaxSide() setting) is refused. Anything else leaves the placeholder, logs a warning and
  // returns false.
  bool LoadImage(std::span<const std::uint8_t> bytes, int maxSide = 0);
  bool LoadImage(std::string_view bytes, int maxSide = 0);
  // PNG file bytes of the current pixels (empty only if encoding itself fails).
  std::vector<std::uint8_t> EncodeToPNG() const;
  // Whether the contents are the stand-in for undecodable data.
  bool isPlaceholder() const { return placeholder_; }

  Color32 GetPixel32(int x, int y) const;  // clamped to the edges
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  void SetPixel32(int x, int y, Color32 c);  // ignored outside the texture
  void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::FromColor(c)); }
  std::vector<Color32> GetPixels32() const;
  // Needs exactly width * height colours; returns false (and changes nothing) otherwise.
  bool SetPixels32(const std::vector<Color32>& pixels);
  // Changes the size; the contents become transparent black.
  void Reinitialize(int width, int height);
  void Fill(Color32 c);

  // Raw RGBA bytes, width * height * 4, top row first.
  const std::vector<std::uint8_t>& GetRawData() const { return pixels_; }
  std::span<std::uint8_t> GetRawDataMutable() {
    ++revision_;
    return pixels_;
  }

  // Grows on every change, so a renderer knows when to upload again.
  std::uint64_t revision() const { return revision_; }

 private:
  void MakePlaceholder();
  void Assign(int w, int h, std::vector<std::uint8_t> rgba);

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  bool placeholder_ = false;
  std::uint64_t revision_ = 0;
};

}  // namespace engine

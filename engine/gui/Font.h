#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

// One face inside a font file (.ttf, .otf, or a collection such as .ttc).
struct FontFile {
  std::filesystem::path path;
  int faceIndex = 0;
  bool operator==(const FontFile&) const = default;
};

// A rendered glyph: an 8-bit coverage bitmap placed relative to the pen on the baseline.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0;  // pixels from the pen to the bitmap's left edge
  int top = 0;   // pixels from the baseline up to the bitmap's top row
  float advance = 0;
  std::vector<std::uint8_t> coverage;  // width * height, top row first
};

namespace detail {
struct FontFace;
}

// A typeface: a regular face, an optional bold face (bold is synthesised without one), and
// fallback fonts for characters this one lacks. Measurements come from the faces' design units
// scaled linearly to the requested size, never from hinted or rendered glyphs, so layout is the
// same with or without a window. Thread-safe.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens the faces; null (with an error logged) when the regular face cannot be opened. A bold
  // face that cannot be opened is left out with a warning.
  static std::shared_ptr<Font> Load(std::string name, const FontFile& regular,
                                    const std::optional<FontFile>& bold = std::nullopt);

  const std::string& name() const { return name_; }
  std::string familyName() const;
  const FontFile& file() const { return regularFile_; }
  // Searched in order for characters this font lacks.
  void AddFallback(std::shared_ptr<Font> fallback);
  const std::vector<std::shared_ptr<Font>>& fallbacks() const { return fallbacks_; }

  // Line metrics of the regular face at a size in pixels per em.
  float Ascent(float size) const;    // above the baseline
  float Descent(float size) const;   // below the baseline, positive
  float LineHeight(float size) const;

  // Horizontal advance in pixels; characters no face has use the missing-glyph box.
  float GetAdvance(char32_t c, float size, bool bold = false) const;
  // Whether this font or one of its fallbacks has a glyph for c.
  bool HasCharacter(char32_t c) const;

  // A rasterised glyph at a whole pixel size, cached. Italic is a slant; bold without a bold
  // face is an emboldened outline. Null only for a size below 1.
  std::shared_ptr<const GlyphBitmap> GetGlyphBitmap(char32_t c, int pixelSize, bool bold = false,
                                                    bool italic = false) const;
  std::size_t cachedGlyphCount() const;
  void ClearGlyphCache() const;

 private:
  Font() = default;
  struct Resolved {
    detail::FontFace* face;
    unsigned glyph;
    float advanceUnits;  // in the face's design units
    bool syntheticBold;
  };
  // The face that draws c in the wanted weight: own faces first, then fallbacks.
  std::optional<Resolved> Find(char32_t c, bool bold) const;
  Resolved Resolve(char32_t c, bool bold) const;

  std::string name_;
  FontFile regularFile_;
  std::unique_ptr<detail::FontFace> regular_;
  std::unique_ptr<detail::FontFace> bold_;
  std::vector<std::shared_ptr<Font>> fallbacks_;

  mutable std::recursive_mutex mutex_;
  mutable std::unordered_map<std::uint64_t, Resolved> resolved_;  // by code point and weight
  using BitmapKey = std::tuple<const detail::FontFace*, unsigned, int, bool, bool>;
  mutable std::map<BitmapKey, std::shared_ptr<const GlyphBitmap>> bitmaps_;
};

}  // namespace engine

/*
 * Opens font faces through FreeType and answers measuring and rasterising requests from them.
 * Font::Load opens the faces; later queries turn a character into a face and a glyph through
 * Resolve, which remembers the answer, and then either scale the glyph's design-unit advance or
 * render a bitmap. Locks nest in one order: the font's own mutex, then those of its fallbacks,
 * then the face's. AddFallback refuses cycles, which keeps that order free of loops. Opening and
 * closing faces goes through one separate library mutex.
 */
#include "engine/gui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/runtime/Debug.h"

namespace engine {

namespace {

// FreeType wants face creation and disposal on one library serialised.
std::mutex& LibraryMutex() {
  static std::mutex m;
  return m;
}

// The library is created on first use. A failed start is remembered too, so later callers get null
// without another attempt.
std::shared_ptr<FT_LibraryRec_> Library() {
  static std::shared_ptr<FT_LibraryRec_> lib = [] {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) {
      Debug::LogError("Font: FreeType could not be initialised");
      return std::shared_ptr<FT_LibraryRec_>();
    }
    return std::shared_ptr<FT_LibraryRec_>(raw, [](FT_Library l) { FT_Done_FreeType(l); });
  }();
  return lib;
}

// Glyph cache bound: rasterised glyphs beyond this are dropped and rendered again on demand.
constexpr std::size_t kMaxCachedGlyphs = 8192;

}  // namespace

namespace detail {

// Each face shares ownership of the library, so FT_Done_FreeType cannot run while a face is still
// open. pixelSize is the size last set on the face, 0 before the first rendering.
struct FontFace {
  std::shared_ptr<FT_LibraryRec_> library;
  FT_Face face = nullptr;
  float unitsPerEm = 1000, ascender = 0, descender = 0, height = 0;
  int pixelSize = 0;
  // The face's glyph slot and size are shared state; fonts that share a fallback take turns.
  std::mutex mutex;

  ~FontFace() {
    if (face) {
      std::lock_guard lock(LibraryMutex());
      FT_Done_Face(face);
    }
  }

  static std::unique_ptr<FontFace> Open(const FontFile& file, std::string& error) {
    auto lib = Library();
    if (!lib) {
      error = "FreeType is not available";
      return nullptr;
    }
    auto f = std::make_unique<FontFace>();
    f->library = lib;
    {
      std::lock_guard lock(LibraryMutex());
      const FT_Error err = FT_New_Face(lib.get(), file.path.c_str(), file.faceIndex, &f->face);
      if (err != 0) {
        // The destructor closes any face that is not null, so a failed open must leave null here.
        f->face = nullptr;
        error = "FreeType error " + std::to_string(err);
        return nullptr;
      }
    }
    if (!FT_IS_SCALABLE(f->face) || f->face->units_per_EM == 0) {
      error = "not a scalable font";
      return nullptr;
    }
    f->unitsPerEm = f->face->units_per_EM;
    f->ascender = f->face->ascender;
    // FreeType gives the descender as a negative number below the baseline; it is stored positive,
    // so -200 becomes 200.
    f->descender = -static_cast<float>(f->face->descender);
    // The line height is never less than ascender plus descender, even if the font declares a
    // smaller one.
    f->height = std::max<float>(f->face->height, f->ascender + f->descender);
    return f;
  }

  unsigned GlyphIndex(char32_t c) {
    std::lock_guard lock(mutex);
    return FT_Get_Char_Index(face, c);
  }

  float AdvanceUnits(unsigned glyph) {
    std::lock_guard lock(mutex);
    FT_Fixed adv = 0;
    // FT_LOAD_NO_SCALE returns design units, so the result does not depend on the pixel size the
    // face was last set to. A failure counts as zero width.
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &adv) != 0) return 0;
    return static_cast<float>(adv);
  }
};

}  // namespace detail

// Defined here because the unique_ptr members need the complete FontFace type, which the header
// only declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(std::string name, const FontFile& regular, const std::optional<FontFile>& bold) {
  std::string error;
  auto face = detail::FontFace::Open(regular, error);
  if (!face) {
    Debug::LogError("Font " + name + ": cannot open " + regular.path.string() + " (face " +
                    std::to_string(regular.faceIndex) + "): " + error);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  font->regularFile_ = regular;
  font->regular_ = std::move(face);
  if (bold) {
    font->bold_ = detail::FontFace::Open(*bold, error);
    if (!font->bold_) {
      Debug::LogWarning("Font " + font->name_ + ": bold face " + bold->path.string() + " unusable (" + error +
                        "); bold is synthesised");
    }
  }
  return font;
}

std::string Font::familyName() const { return regular_->face->family_name ? regular_->face->family_name : ""; }

void Font::AddFallback(std::shared_ptr<Font> fallback) {
  if (!fallback) return;
  // A font reachable from its own fallbacks would send lookups round in a circle.
  std::vector<const Font*> stack{fallback.get()};
  // Walks everything reachable from the new fallback; meeting this font means the link would close
  // a loop.
  while (!stack.empty()) {
    const Font* f = stack.back();
    stack.pop_back();
    if (f == this) {
      Debug::LogWarning("Font " + name_ + ": fallback " + fallback->name() + " would make a cycle; ignored");
      return;
    }
    for (auto& g : f->fallbacks_) stack.push_back(g.get());
  }
  std::lock_guard lock(mutex_);
  fallbacks_.push_back(std::move(fallback));
  // Characters resolved earlier to the missing-glyph box may now be found in the new fallback.
  // Cached bitmaps can stay, since they are keyed by face and glyph and not by character.
  resolved_.clear();
}

float Font::Ascent(float size) const { return regular_->ascender * size / regular_->unitsPerEm; }
float Font::Descent(float size) const { return regular_->descender * size / regular_->unitsPerEm; }
float Font::LineHeight(float size) const { return regular_->height * size / regular_->unitsPerEm; }

// A bold request tries the real bold face, then the regular face with emboldening, and only then
// the fallbacks. A character the bold face lacks thus stays in this font's design. Glyph index 0
// means the face has no such character.
std::optional<Font::Resolved> Font::Find(char32_t c, bool bold) const {
  if (bold && bold_) {
    if (unsigned g = bold_->GlyphIndex(c)) return Resolved{bold_.get(), g, bold_->AdvanceUnits(g), false};
  }
  if (unsigned g = regular_->GlyphIndex(c)) return Resolved{regular_.get(), g, regular_->AdvanceUnits(g), bold};
  for (auto& f : fallbacks_) {
    std::lock_guard lock(f->mutex_);
    if (auto r = f->Find(c, bold)) return r;
  }
  return std::nullopt;
}

Font::Resolved Font::Resolve(char32_t c, bool bold) const {
  // The lowest bit holds the weight: 'A' (65) gives key 130 for regular and 131 for bold.
  const std::uint64_t key = (static_cast<std::uint64_t>(c) << 1) | (bold ? 1u : 0u);
  if (auto it = resolved_.find(key); it != resolved_.end()) return it->second;
  Resolved r;
  if (auto found = Find(c, bold)) {
    r = *found;
  } else {
    detail::FontFace* face = bold && bold_ ? bold_.get() : regular_.get();
    // No face has the character, so glyph 0, the missing-glyph box, is taken from this font's own
    // face and remembered like any other answer.
    r = {face, 0, face->AdvanceUnits(0), bold && !bold_};
  }
  resolved_.emplace(key, r);
  return r;
}

float Font::GetAdvance(char32_t c, float size, bool bold) const {
  std::lock_guard lock(mutex_);
  const Resolved r = Resolve(c, bold);
  // For example, 600 units in a 1000-unit em at size 20 give 12 pixels; synthetic bold adds 20 /
  // 24, about 0.83.
  float adv = r.advanceUnits * size / r.face->unitsPerEm;
  // The same widening FreeType's emboldening applies: one 24th of the em.
  if (r.syntheticBold) adv += size / 24.0f;
  return adv;
}

bool Font::HasCharacter(char32_t c) const {
  std::lock_guard lock(mutex_);
  return Resolve(c, false).glyph != 0;
}

std::shared_ptr<const GlyphBitmap> Font::GetGlyphBitmap(char32_t c, int pixelSize, bool bold, bool italic) const {
  if (pixelSize < 1) return nullptr;
  std::lock_guard lock(mutex_);
  const Resolved r = Resolve(c, bold);
  // The key holds the resolved face and glyph, so characters that map to the same glyph share one
  // bitmap.
  const BitmapKey key{r.face, r.glyph, pixelSize, r.syntheticBold, italic};
  if (auto it = bitmaps_.find(key); it != bitmaps_.end()) return it->second;

  // If loading or rendering fails below, the result keeps its advance but has no size and no
  // coverage, and it is cached in that state.
  auto out = std::make_shared<GlyphBitmap>();
  out->advance = r.advanceUnits * pixelSize / r.face->unitsPerEm + (r.syntheticBold ? pixelSize / 24.0f : 0.0f);
  std::lock_guard faceLock(r.face->mutex);
  FT_Face face = r.face->face;
  if (r.face->pixelSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0) r.face->pixelSize = pixelSize;
  }
  if (FT_Load_Glyph(face, r.glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
    // Both effects change the outline, so they must come before rendering; FT_LOAD_NO_BITMAP above
    // keeps embedded bitmaps from taking the outline's place.
    if (r.syntheticBold) FT_GlyphSlot_Embolden(face->glyph);
    if (italic) FT_GlyphSlot_Oblique(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      out->width = static_cast<int>(bm.width);
      out->height = static_cast<int>(bm.rows);
      out->left = face->glyph->bitmap_left;
      out->top = face->glyph->bitmap_top;
      out->coverage.resize(static_cast<std::size_t>(out->width) * out->height);
      for (int y = 0; y < out->height; ++y) {
        // Rows are copied one at a time because the pitch may exceed the width. A negative pitch
        // means the bottom row is stored first: with 3 rows, output row 0 is read from stored row
        // 2.
        const unsigned char* row = bm.pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch
                                                 : bm.buffer + static_cast<std::ptrdiff_t>(out->height - 1 - y) * -bm.pitch;
        if (out->width > 0) std::memcpy(out->coverage.data() + static_cast<std::size_t>(y) * out->width, row, out->width);
      }
    }
  }
  // The whole cache is dropped at once. Bitmaps already handed out stay valid through their shared
  // pointers.
  if (bitmaps_.size() >= kMaxCachedGlyphs) bitmaps_.clear();
  bitmaps_.emplace(key, out);
  return out;
}

std::size_t Font::cachedGlyphCount() const {
  std::lock_guard lock(mutex_);
  return bitmaps_.size();
}

void Font::ClearGlyphCache() const {
  std::lock_guard lock(mutex_);
  bitmaps_.clear();
}

}  // namespace engine

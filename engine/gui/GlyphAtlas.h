#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/gui/Font.h"
#include "engine/gui/Texture2D.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"

namespace engine {

// The glyphs of one font that texts have drawn, packed into one texture (white, with the
// glyph's coverage as alpha) so a text is a single textured mesh. The texture grows as needed;
// when it would pass its largest size it starts over. Either way earlier texture coordinates
// become stale, and rebuilt() tells the texts to build their meshes again. Main thread only.
class GlyphAtlas {
 public:
  static constexpr int kInitialSize = 256;
  static constexpr int kMaxSize = 4096;

  struct Entry {
    Rect uv;  // mesh texture coordinates, v = 0 at the bottom
    int width = 0, height = 0;
    int left = 0, top = 0;  // bitmap offset from the pen on the baseline, in pixels
  };

  explicit GlyphAtlas(std::shared_ptr<Font> font);
  // The atlas shared by every text that uses this font.
  static std::shared_ptr<GlyphAtlas> For(const std::shared_ptr<Font>& font);

  // The packed glyph, adding it first when needed. Blank glyphs (spaces) have no pixels and
  // width 0.
  const Entry& Get(char32_t c, int pixelSize, bool bold, bool italic);
  // A small fully covered block; its uv is the middle texel alone, so even bilinear sampling
  // reads full cover there (underlines are drawn with it).
  const Entry& Solid();

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const std::shared_ptr<Font>& font() const { return font_; }
  // Counts the times earlier entries were moved or dropped.
  std::uint64_t generation() const { return generation_; }
  Event<>& rebuilt() { return rebuilt_; }
  std::size_t glyphCount() const { return entries_.size(); }

 private:
  struct Slot {
    Entry entry;
    int x = 0, y = 0;  // pixel position, top-left origin
    bool solid = false;
  };
  bool Place(int w, int h, int& x, int& y);
  void Grow();
  void Reset();
  void UpdateUv(Slot& s) const;

  std::shared_ptr<Font> font_;
  std::shared_ptr<Texture2D> texture_;
  using Key = std::tuple<char32_t, int, bool, bool>;
  std::map<Key, Slot> entries_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  std::uint64_t generation_ = 0;
  Event<> rebuilt_;
};

}  // namespace engine

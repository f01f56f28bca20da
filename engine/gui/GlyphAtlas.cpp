/*
 * Caches the rendered glyphs of one font in a square texture and hands out their texture
 * coordinates. Get answers from the map, or asks the font for a bitmap, finds room for it with
 * Place and copies the coverage in. When Place fails the texture doubles through Grow, or at its
 * largest size starts again through Reset. Once the new glyph is stored after such a move, Get
 * raises rebuilt(), since coordinates taken earlier no longer match.
 */
#include "engine/gui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/runtime/Debug.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding into the neighbour
// The key of the solid block: no character has this code.
constexpr char32_t kSolid = 0xFFFFFFFF;
constexpr int kSolidSide = 3;
}

GlyphAtlas::GlyphAtlas(std::shared_ptr<Font> font)
    : font_(std::move(font)), texture_(Texture2D::Create(kInitialSize, kInitialSize)) {
  texture_->name = "Glyphs " + (font_ ? font_->name() : std::string());
}

std::shared_ptr<GlyphAtlas> GlyphAtlas::For(const std::shared_ptr<Font>& font) {
  if (!font) return nullptr;
  static std::mutex m;
  static std::map<const Font*, std::weak_ptr<GlyphAtlas>> atlases;
  std::lock_guard lock(m);
  // The table holds weak references, so an atlas lives only as long as its users. The atlas keeps
  // its font alive, so a font address cannot be reused while its entry is live; an expired entry
  // is replaced.
  auto& slot = atlases[font.get()];
  if (auto a = slot.lock()) return a;
  auto a = std::make_shared<GlyphAtlas>(font);
  slot = a;
  return a;
}

void GlyphAtlas::UpdateUv(Slot& s) const {
  const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // Rows are stored top first while v runs upward, so v is taken from the glyph's bottom edge: y =
  // 1 and height 20 in a 256 texture give v = 1 - 21/256.
  s.entry.uv = {s.x / w, 1.0f - (s.y + s.entry.height) / h, s.entry.width / w, s.entry.height / h};
  if (s.solid) s.entry.uv = {(s.x + 1) / w, 1.0f - (s.y + 2) / h, 1 / w, 1 / h};
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  const int size = texture_->width();
  if (w + 2 * kPadding > size || h + 2 * kPadding > size) return false;
  // The shelf is full: the next one starts below the tallest glyph of this one. With size 256,
  // shelfX_ 250 and w 10, the sum 250 + 10 + 1 passes 256 and wraps.
  if (shelfX_ + w + kPadding > size) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = kPadding;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > size) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void GlyphAtlas::Grow() {
  const int oldSize = texture_->width();
  const int newSize = oldSize * 2;
  auto bigger = Texture2D::Create(newSize, newSize);
  bigger->name = texture_->name;
  const auto& src = texture_->GetRawData();
  auto dst = bigger->GetRawDataMutable();
  for (int y = 0; y < oldSize; ++y)
    std::memcpy(dst.data() + static_cast<std::size_t>(y) * newSize * 4, src.data() + static_cast<std::size_t>(y) * oldSize * 4,
                static_cast<std::size_t>(oldSize) * 4);
  // UpdateUv divides by the size of texture_, so the swap comes before the loop; src refers to the
  // old texture and is done with by now.
  texture_ = std::move(bigger);
  // The packed rows stay where they are; the shelf just gets longer.
  for (auto& [k, s] : entries_) UpdateUv(s);
}

void GlyphAtlas::Reset() {
  entries_.clear();
  texture_ = Texture2D::Create(kInitialSize, kInitialSize);
  texture_->name = "Glyphs " + (font_ ? font_->name() : std::string());
  shelfX_ = shelfY_ = kPadding;
  shelfHeight_ = 0;
}

const GlyphAtlas::Entry& GlyphAtlas::Solid() { return Get(kSolid, 0, false, false); }

const GlyphAtlas::Entry& GlyphAtlas::Get(char32_t c, int pixelSize, bool bold, bool italic) {
  const Key key{c, pixelSize, bold, italic};
  if (auto it = entries_.find(key); it != entries_.end()) return it->second.entry;

  Slot s;
  std::shared_ptr<const GlyphBitmap> bitmap;
  if (c == kSolid) {
    auto block = std::make_shared<GlyphBitmap>();
    block->width = block->height = kSolidSide;
    block->coverage.assign(kSolidSide * kSolidSide, 255);
    bitmap = std::move(block);
  } else if (font_) {
    bitmap = font_->GetGlyphBitmap(c, pixelSize, bold, italic);
  }
  // Blank and missing glyphs are stored too, with width 0, so the font is not asked again.
  if (!bitmap || bitmap->width == 0 || bitmap->height == 0) return entries_.emplace(key, s).first->second.entry;

  int x = 0, y = 0;
  bool moved = false;
  while (!Place(bitmap->width, bitmap->height, x, y)) {
    moved = true;
    if (texture_->width() < kMaxSize) {
      Grow();
    } else {
      Reset();
      if (!Place(bitmap->width, bitmap->height, x, y)) {
        Debug::LogWarning("GlyphAtlas: glyph of " + std::to_string(pixelSize) + " px does not fit; not drawn");
        return entries_.emplace(key, Slot{}).first->second.entry;
      }
      break;
    }
  }
  s.x = x;
  s.y = y;
  s.solid = c == kSolid;
  s.entry.width = bitmap->width;
  s.entry.height = bitmap->height;
  s.entry.left = bitmap->left;
  s.entry.top = bitmap->top;
  auto px = texture_->GetRawDataMutable();
  const int size = texture_->width();
  for (int row = 0; row < bitmap->height; ++row) {
    for (int col = 0; col < bitmap->width; ++col) {
      std::uint8_t* p = px.data() + (static_cast<std::size_t>(y + row) * size + (x + col)) * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = bitmap->coverage[static_cast<std::size_t>(row) * bitmap->width + col];
    }
  }
  UpdateUv(s);
  const Entry& e = entries_.emplace(key, s).first->second.entry;
  if (moved) {
    ++generation_;
    rebuilt_.Invoke();
  }
  return e;
}

}  // namespace engine

/*
 * Redraws only the damaged parts of a framebuffer by comparing this frame's list of graphics with
 * the previous one. Render drives it: Collect lists what may show, Prepare refreshes each item's
 * geometry and sets its visible rect, Diff turns differences into damage rects, and the items are
 * composited bottom to top inside those rects. Prepare has to run before Diff, Hides and LayerOf,
 * which read the visible rect or the geometry it leaves behind. Caches are keyed by instance id
 * and outlive the item lists until Evict drops them.
 */
#include "engine/window/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/gui/Canvas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"

namespace engine {
namespace {

// More separate damaged areas than this are merged into one.
constexpr std::size_t kMaxDamageRects = 8;
// Graphics not drawn for this many frames lose what was kept for them.
constexpr std::uint64_t kEvictAfterFrames = 120;
// Placements beyond this are not drawn (a rect moved to nonsense).
constexpr double kFarPixels = 1.0e7;

// The first pixel whose centre lies at or past v. Used on both ends of a span it gives a half-open
// range: 2.5 to 5.4 becomes 2 and 5, so columns 2, 3 and 4.
int FirstCentre(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

// Leaves tx and ty out, so a graphic that only moves still matches its cached geometry.
bool SameLinear(const Affine2D& a, const Affine2D& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }

}  // namespace

// Compares what decides the item's pixels, including the visible rect, so both items must have
// been through Prepare. The graphic pointer is left out because Render nulls it at the end of each
// frame.
bool CanvasRenderer::Item::SameLook(const Item& o) const {
  return id == o.id && changeCount == o.changeCount && SameLinear(linear, o.linear) && ox == o.ox && oy == o.oy &&
         texture == o.texture && textureRevision == o.textureRevision && textureWidth == o.textureWidth &&
         textureHeight == o.textureHeight && alpha == o.alpha && clipped == o.clipped && clip == o.clip &&
         visible == o.visible;
}

CanvasRenderer::CanvasRenderer() = default;
CanvasRenderer::~CanvasRenderer() = default;

void CanvasRenderer::Invalidate() { fullRedraw_ = true; }

void CanvasRenderer::Clear() {
  caches_.clear();
  items_.clear();
  previous_.clear();
  fullRedraw_ = true;
  stats_.cachedBytes = 0;
}

void CanvasRenderer::SetClearColor(Color32 c) {
  // Forced before the comparison, so a colour that differs only in alpha causes no redraw.
  c.a = 255;
  if (c == clearColor_) return;
  clearColor_ = c;
  fullRedraw_ = true;
}

// Fills items_ in drawing order and returns false when the list is already stale, because a mesh
// fetched later changed a graphic listed earlier. Render then calls it again.
bool CanvasRenderer::Collect(int height) {
  items_.clear();
  Canvas::SortedCanvases(canvases_);
  for (Canvas* canvas : canvases_) {
    for (Graphic* g : canvas->orderedGraphics()) {
      if (!g || !g->ShouldDraw()) continue;
      const RectTransform* rt = g->rectTransform();
      if (!rt) continue;
      if (g->GetMesh().indices().empty()) continue;
      const Affine2D m = rt->worldMatrix();
      // Flips the y-up canvas position into y-down rows: with a height of 720, ty 100 lands on row
      // 620.
      const double fx = m.tx, fy = static_cast<double>(height) - m.ty;
      if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > kFarPixels || std::fabs(fy) > kFarPixels) continue;
      Item it;
      it.id = g->GetInstanceID();
      it.graphic = g;
      it.changeCount = g->changeCount();
      it.linear = m;
      // The translation lives only in ox and oy, so whole-pixel moves leave the cached geometry
      // and layer usable.
      it.linear.tx = it.linear.ty = 0;
      it.ox = static_cast<int>(std::lround(fx));
      it.oy = static_cast<int>(std::lround(fy));
      it.texture = g->mainTexture();
      // Revisions are stored one higher than the texture reports, which keeps 0 for texts and
      // untextured graphics. Cache::opaqueRevision also starts at 0, so Hides scans an ordinary
      // texture on first use but never scans a text's atlas.
      if (it.texture) {
        // A glyph atlas only adds glyphs in free space; moving or dropping glyphs makes every
        // text build its mesh again, which its change count shows.
        it.textureRevision = dynamic_cast<const Text*>(g) ? 0 : it.texture->revision() + 1;
        it.textureWidth = it.texture->width();
        it.textureHeight = it.texture->height();
      }
      // Rounded to a byte here so that fades too small to change the byte do not count as a new
      // look; 0.5 becomes 128.
      it.alpha = static_cast<std::uint8_t>(std::lround(std::clamp(g->inheritedAlpha(), 0.0f, 1.0f) * 255.0f));
      if (it.alpha == 0) continue;
      if (g->isClipped()) {
        const Rect c = g->clipRect();
        it.clipped = true;
        const int x0 = FirstCentre(c.xMin()), x1 = FirstCentre(c.xMax());
        // The flip swaps the ends: yMax gives the top row. With a height of 720, a clip from y 100
        // to 300 covers rows 420 to 619.
        const int y0 = FirstCentre(static_cast<float>(height) - c.yMax()), y1 = FirstCentre(static_cast<float>(height) - c.yMin());
        it.clip = {x0, y0, x1 - x0, y1 - y0};
        if (it.clip.empty()) continue;
      }
      items_.push_back(it);
    }
  }
  // Building one text's mesh can move the glyphs of the atlas it shares with texts listed
  // before it; those have to be listed again with their new meshes.
  for (const Item& it : items_)
    if (it.graphic->changeCount() != it.changeCount) return false;
  return true;
}

// Brings the cached geometry up to date and works out where the item can show. The texture's size
// is part of the key because uv coordinates are scaled to texels with it; a change of the
// texture's pixels alone concerns only the layer, which LayerOf handles.
CanvasRenderer::Cache& CanvasRenderer::Prepare(Item& item, const PixelRect& screen) {
  Cache& c = caches_[item.id];
  c.lastFrame = frame_;
  if (!c.geometryValid || c.changeCount != item.changeCount || !SameLinear(c.linear, item.linear) ||
      c.texture != item.texture || c.textureWidth != item.textureWidth || c.textureHeight != item.textureHeight) {
    c.geometry.Build(item.graphic->GetMesh(), item.linear, item.texture);
    c.changeCount = item.changeCount;
    c.linear = item.linear;
    c.texture = item.texture;
    c.textureWidth = item.textureWidth;
    c.textureHeight = item.textureHeight;
    c.geometryValid = true;
    // LayerOf compares this number with the one its layer was drawn from, so raising it makes the
    // old layer stale.
    ++c.geometryVersion;
    ++stats_.geometryBuilds;
  }
  // The geometry's bounds are relative to the graphic's own placement, hence the offset. An item
  // off the screen or fully masked ends with an empty rect and is skipped when drawing.
  PixelRect v = c.geometry.bounds().Offset(item.ox, item.oy).Intersect(screen);
  if (item.clipped) v = v.Intersect(item.clip);
  item.visible = v;
  return c;
}

// Keeps the stored rects free of shared pixels. Render composites each item once per rect, so a
// translucent graphic would be blended twice where two rects overlapped.
void CanvasRenderer::AddDamage(PixelRect r) {
  r = r.Intersect(screen_);
  if (r.empty()) return;
  // Merge with every area it touches, repeatedly, so the list stays disjoint-ish and short.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < damage_.size(); ++i) {
      // Grown by one pixel so that rects that merely touch merge too: {0, 0, 10, 10} and {10, 0,
      // 5, 10} become {0, 0, 15, 10}. The search restarts after each merge because the larger r
      // may now reach a rect already passed over.
      const PixelRect grown{damage_[i].x - 1, damage_[i].y - 1, damage_[i].width + 2, damage_[i].height + 2};
      if (!grown.Intersect(r).empty()) {
        r = r.Union(damage_[i]);
        damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  damage_.push_back(r);
  if (damage_.size() > kMaxDamageRects) {
    PixelRect all;
    for (const PixelRect& d : damage_) all = all.Union(d);
    damage_.assign(1, all);
  }
}

// Damages both the old and the new visible rect of whatever changed: the old one so that what was
// behind it reappears, the new one so that it gets drawn.
void CanvasRenderer::Diff() {
  // Usually the same graphics in the same order: compare them pairwise.
  bool sameList = previous_.size() == items_.size();
  for (std::size_t k = 0; sameList && k < items_.size(); ++k) sameList = previous_[k].id == items_[k].id;
  if (sameList) {
    for (std::size_t k = 0; k < items_.size(); ++k) {
      if (!previous_[k].SameLook(items_[k])) {
        AddDamage(previous_[k].visible);
        AddDamage(items_[k].visible);
      }
    }
    return;
  }
  // Walks both lists side by side, with the sets telling removed and added graphics from moved
  // ones. From A B C to A C D, A and C pair up, B is damaged where it was and D where it is now.
  std::unordered_set<std::uint64_t> before, now;
  before.reserve(previous_.size());
  now.reserve(items_.size());
  for (const Item& it : previous_) before.insert(it.id);
  for (const Item& it : items_) now.insert(it.id);
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < items_.size()) {
    if (i < previous_.size() && j < items_.size() && previous_[i].id == items_[j].id) {
      if (!previous_[i].SameLook(items_[j])) {
        AddDamage(previous_[i].visible);
        AddDamage(items_[j].visible);
      }
      ++i, ++j;
    } else if (i < previous_.size() && !now.count(previous_[i].id)) {
      AddDamage(previous_[i++].visible);
    } else if (j < items_.size() && !before.count(items_[j].id)) {
      AddDamage(items_[j++].visible);
    } else {
      // The same graphics in another order: what they cover may stack differently.
      if (i < previous_.size()) AddDamage(previous_[i++].visible);
      // Both sides advance, so a graphic that changed place gets damaged at its old and its new
      // entry. Graphics that pair up keep their order relative to each other and need no redraw
      // for it.
      if (j < items_.size()) AddDamage(items_[j++].visible);
    }
  }
}

// Render asks this in two ways: with a damaged area, to find the topmost item that makes
// everything below it pointless, and with the item's own visible rect, to learn whether a blit can
// be a plain copy.
bool CanvasRenderer::Hides(const Item& item, Cache& cache, const PixelRect& area) {
  if (item.alpha != 255 || !item.visible.Contains(area)) return false;
  const RasterGeometry::Quad* q = item.texture ? cache.geometry.SingleBlit() : nullptr;
  if (!q) {
    // Only graphics that contain the area are asked, from the top down to the first that hides
    // it: each of them is drawn there, so its layer is wanted anyway.
    const RasterLayer& layer = LayerOf(item).layer;
    return layer.opaque() && layer.region().Offset(item.ox, item.oy).Contains(area);
  }
  if (cache.opaqueRevision != item.textureRevision) {
    // Once per change of the texture's pixels.
    cache.opaqueRevision = item.textureRevision;
    cache.opaque = true;
    const std::vector<std::uint8_t>& texels = item.texture->GetRawData();
    const std::size_t pitch = static_cast<std::size_t>(item.texture->width()) * 4;
    for (int y = q->ty; y < q->ty + q->h && cache.opaque; ++y) {
      const std::uint8_t* row = texels.data() + y * pitch + static_cast<std::size_t>(q->tx) * 4;
      // ANDing the alpha bytes of a row leaves 255 only if each one is 255; the outer loop stops
      // after the first row that fails.
      std::uint8_t all = 255;
      for (int x = 0; x < q->w; ++x) all &= row[x * 4 + 3];
      cache.opaque = all == 255;
    }
  }
  return cache.opaque;
}

// Copies or blends straight from the texture, with no layer in between, and returns the number of
// pixels covered.
std::size_t CanvasRenderer::CompositeBlit(Framebuffer& fb, const Item& item, const RasterGeometry::Quad& q, bool opaque,
                                          const PixelRect& area) {
  // Both offsets into the texture are measured from this unclipped rect: placed at x 100 and
  // clipped to start at x 130, the copy starts 30 texels into the quad.
  const PixelRect placed{q.bx + item.ox, q.by + item.oy, q.w, q.h};
  const PixelRect r = placed.Intersect(area).Intersect(fb.bounds());
  if (r.empty()) return 0;
  const std::vector<std::uint8_t>& texels = item.texture->GetRawData();
  const std::size_t pitch = static_cast<std::size_t>(item.texture->width()) * 4;
  for (int y = r.y; y < r.yMax(); ++y) {
    std::uint8_t* d = fb.Row(y) + r.x * 4;
    const std::uint8_t* s = texels.data() + static_cast<std::size_t>(q.ty + y - placed.y) * pitch +
                            static_cast<std::size_t>(q.tx + r.x - placed.x) * 4;
    if (opaque && item.alpha == 255) {
      std::memcpy(d, s, static_cast<std::size_t>(r.width) * 4);
      continue;
    }
    // As a layer of premultiplied texels would be composited.
    for (int x = 0; x < r.width; ++x, d += 4, s += 4) {
      std::uint32_t sp = Premultiply(LoadPixel(s));
      if (item.alpha != 255) {
        StorePixel(d, BlendOverPixel(LoadPixel(d), ScalePixel(sp, item.alpha)));
      } else if (AlphaOf(sp) == 255) {
        StorePixel(d, sp);
      } else if (AlphaOf(sp) != 0) {
        BlendOver(d, sp);
      }
    }
  }
  return static_cast<std::size_t>(r.area());
}

// An entry last listed in frame 10 survives frame 130 and goes in frame 131. The byte count is
// rebuilt from zero on each pass, so it needs no upkeep where layers are drawn.
void CanvasRenderer::Evict() {
  stats_.cachedBytes = 0;
  for (auto it = caches_.begin(); it != caches_.end();) {
    if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
      it = caches_.erase(it);
    } else {
      stats_.cachedBytes += it->second.layer.byteSize();
      ++it;
    }
  }
}

// Relies on Prepare having built the geometry for this frame. Clipping is not part of the needed
// region, so scrolling under a mask does not by itself redraw the layer. A graphic larger than the
// screen is redrawn when a move brings in pixels the layer lacks: 2000 wide with its left edge at
// -300 on a 1280 screen, it needs columns 300 to 1579.
CanvasRenderer::Cache& CanvasRenderer::LayerOf(const Item& it) {
  Cache& c = caches_[it.id];
  // The layer covers the graphic's part of the screen, so moving within it reuses it.
  const PixelRect needed = c.geometry.bounds().Intersect(screen_.Offset(-it.ox, -it.oy));
  if (!c.layerValid || c.layerGeometryVersion != c.geometryVersion || c.layerTextureRevision != it.textureRevision ||
      !c.layer.region().Contains(needed)) {
    c.geometry.Rasterize(it.texture, needed, c.layer);
    c.layerValid = true;
    c.layerGeometryVersion = c.geometryVersion;
    c.layerTextureRevision = it.textureRevision;
    ++stats_.layerBuilds;
  }
  return c;
}

const std::vector<PixelRect>& CanvasRenderer::Render(Framebuffer& fb) {
  ++stats_.frames;
  ++frame_;
  damage_.clear();
  screen_ = fb.bounds();
  // What the framebuffer holds is only known if it is the same object at the same size; otherwise
  // comparing with the previous list would leave foreign pixels standing.
  if (&fb != lastFb_ || fb.width() != lastWidth_ || fb.height() != lastHeight_) {
    lastFb_ = &fb;
    lastWidth_ = fb.width();
    lastHeight_ = fb.height();
    fullRedraw_ = true;
  }
  Canvas::ForceUpdateCanvases();
  // Collect runs at most three times. If the third list is stale as well, it is used as it is.
  for (int round = 0; round < 3 && !Collect(fb.height()); ++round) {
  }
  for (Item& it : items_) Prepare(it, screen_);
  stats_.graphicsListed = items_.size();

  if (fullRedraw_) {
    AddDamage(screen_);
    fullRedraw_ = false;
  } else {
    Diff();
  }
  if (!damage_.empty()) {
    ++stats_.drawnFrames;
    // What lies below an opaque picture that covers a whole damaged area is neither cleared nor
    // drawn there: behind a full-screen video only the video is copied.
    firstDrawn_.assign(damage_.size(), 0);
    for (std::size_t d = 0; d < damage_.size(); ++d) {
      bool hidden = false;
      // Goes from the top item down. With a background, a full-screen video and a button, damage
      // around the button stops at the video: no clearing, no background, then the video and the
      // button are drawn.
      for (std::size_t k = items_.size(); k-- > 0 && !hidden;) {
        hidden = Hides(items_[k], caches_[items_[k].id], damage_[d]);
        if (hidden) firstDrawn_[d] = k;
      }
      if (!hidden) fb.Fill(damage_[d], clearColor_);
    }
    for (std::size_t k = 0; k < items_.size(); ++k) {
      Item& it = items_[k];
      if (it.visible.empty()) continue;
      Cache* c = nullptr;
      for (std::size_t d = 0; d < damage_.size(); ++d) {
        if (k < firstDrawn_[d]) continue;
        const PixelRect area = it.visible.Intersect(damage_[d]);
        if (area.empty()) continue;
        Cache& kept = caches_[it.id];
        // A picture shown texel for texel skips the layer, so a video frame is not first drawn
        // into a kept copy.
        if (const RasterGeometry::Quad* q = kept.geometry.SingleBlit(); q && it.texture) {
          stats_.pixelsComposited += CompositeBlit(fb, it, *q, Hides(it, kept, it.visible), area);
          continue;
        }
        // Fetched on the first damaged area that needs it and reused for this item's remaining
        // areas.
        if (!c) c = &LayerOf(it);
        stats_.pixelsComposited += c->layer.CompositeOnto(fb, it.ox, it.oy, area, it.alpha);
      }
    }
  }
  // Pointers are only good for this frame.
  for (Item& it : items_) it.graphic = nullptr;
  // This frame's list becomes the one the next Diff compares with.
  previous_.swap(items_);
  items_.clear();
  Evict();
  return damage_;
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gui/Affine2D.h"
#include "engine/gui/Texture2D.h"
#include "engine/window/Framebuffer.h"
#include "engine/window/PixelRect.h"
#include "engine/window/RasterGeometry.h"
#include "engine/window/RasterLayer.h"

namespace engine {

class Canvas;
class Graphic;

// Draws the canvases of the running engine into a framebuffer, in software, the same way with
// and without a window: canvases in sorting order, in each its graphics in draw order, each one's
// mesh mapped to screen pixels, textured, tinted by its vertex colours, faded by the canvas
// groups above it and clipped by the masks above it.
//
// Each graphic's pixel geometry and its drawn pixels are kept between frames and made again only
// when the graphic changes (its mesh, its scale or rotation, its texture's pixels); a graphic that
// only moves by whole pixels or fades is composited again from what was kept. Only the parts of
// the screen where something changed are composited again, and a frame where nothing changed
// does no pixel work at all.
class CanvasRenderer {
 public:
  struct Stats {
    std::uint64_t frames = 0;          // Render calls
    std::uint64_t drawnFrames = 0;     // calls that changed pixels
    std::uint64_t geometryBuilds = 0;  // graphics whose pixel geometry was made again
    std::uint64_t layerBuilds = 0;     // graphics whose pixels were drawn again
    std::uint64_t pixelsComposited = 0;
    std::size_t graphicsListed = 0;    // graphics drawn in the last frame
    std::size_t cachedBytes = 0;       // kept pixels, after the last frame
  };

  CanvasRenderer();
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Brings fb up to date with the canvases. The canvases' screen is taken to be fb's size
  // (the caller keeps the two equal). Returns the areas whose pixels changed (framebuffer
  // pixels); empty when nothing changed since the last call on the same framebuffer.
  const std::vector<PixelRect>& Render(Framebuffer& fb);
  // The next Render draws the whole framebuffer again (kept graphics are reused).
  void Invalidate();
  // Forgets everything kept.
  void Clear();

  // What shows where no graphic covers the screen; opaque.
  Color32 clearColor() const { return clearColor_; }
  void SetClearColor(Color32 c);

  const Stats& stats() const { return stats_; }
  const std::vector<PixelRect>& damage() const { return damage_; }

 private:
  struct Item {
    std::uint64_t id = 0;
    Graphic* graphic = nullptr;  // valid during the frame that listed it
    std::uint64_t changeCount = 0;
    Affine2D linear{};
    int ox = 0, oy = 0;  // whole-pixel placement in the framebuffer
    const Texture2D* texture = nullptr;
    std::uint64_t textureRevision = 0;
    int textureWidth = 0, textureHeight = 0;
    std::uint8_t alpha = 255;
    bool clipped = false;
    PixelRect clip;
    PixelRect visible;  // framebuffer pixels it may change
    bool SameLook(const Item& o) const;
  };
  struct Cache {
    std::uint64_t changeCount = 0;
    Affine2D linear{};
    const Texture2D* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    bool geometryValid = false;
    RasterGeometry geometry;
    std::uint64_t geometryVersion = 0;
    bool layerValid = false;
    std::uint64_t layerGeometryVersion = 0;
    std::uint64_t layerTextureRevision = 0;
    RasterLayer layer;
    std::uint64_t lastFrame = 0;
    // A texture shown pixel for pixel: whether its shown texels are all opaque, as of a revision.
    std::uint64_t opaqueRevision = 0;
    bool opaque = false;
  };

  bool Collect(int height);
  Cache& Prepare(Item& item, const PixelRect& screen);
  // The item's kept pixels, drawn again when its look changed since they were drawn.
  Cache& LayerOf(const Item& it);
  void Diff();
  void AddDamage(PixelRect r);
  void Evict();
  // Whether the item hides everything below it inside area.
  bool Hides(const Item& item, Cache& cache, const PixelRect& area);
  // Copies a texture shown pixel for pixel into the framebuffer, blending where it is not opaque.
  static std::size_t CompositeBlit(Framebuffer& fb, const Item& item, const RasterGeometry::Quad& q, bool opaque,
                                   const PixelRect& area);

  Color32 clearColor_{0, 0, 0, 255};
  bool fullRedraw_ = true;
  const Framebuffer* lastFb_ = nullptr;
  int lastWidth_ = -1, lastHeight_ = -1;
  std::uint64_t frame_ = 0;
  std::vector<Item> items_, previous_;
  std::unordered_map<std::uint64_t, Cache> caches_;
  std::vector<PixelRect> damage_;
  std::vector<std::size_t> firstDrawn_;
  std::vector<Canvas*> canvases_;  // this frame's, in drawing order  // per damaged area, the lowest item that shows there
  PixelRect screen_;
  Stats stats_;
};

}  // namespace engine

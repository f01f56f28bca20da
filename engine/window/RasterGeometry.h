#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/gui/Affine2D.h"
#include "engine/gui/Texture2D.h"
#include "engine/gui/VertexHelper.h"
#include "engine/window/PixelRect.h"
#include "engine/window/RasterLayer.h"

namespace engine {

// One graphic's mesh in pixel space, ready to be drawn: axis-aligned quads (what nearly every UI
// mesh is made of) and, for the rest (rotated rects, radial fills), triangles. Pixel space is the
// framebuffer's (x right, y down) less the graphic's whole-pixel placement, so the same geometry
// serves wherever the graphic is moved.
//
// Pixels are covered by the usual rule: a pixel belongs to a primitive when its centre is inside,
// or on a top or left edge, so neighbouring primitives (the nine parts of a sliced sprite, the
// fan of a radial fill) neither overlap nor leave gaps.
class RasterGeometry {
 public:
  struct Quad {
    float x0, y0, x1, y1;  // pixel space, x0 < x1 and y0 < y1
    float u0, v0, u1, v1;  // texel coordinates at (x0, y0) and (x1, y1), top-left origin
    std::array<std::uint8_t, 4> tint;  // premultiplied
    // Drawn texel for pixel when the quad shows its texels at their own size.
    bool blit = false;
    int bx = 0, by = 0, tx = 0, ty = 0, w = 0, h = 0;
  };
  struct Triangle {
    float x[3], y[3];
    float u[3], v[3];   // texel coordinates
    float c[3][4];      // premultiplied colour, 0..255
  };

  // Maps the mesh (the graphic's rect space) by the linear part of its world matrix, y flipped.
  // texture gives the texel scale of the uvs; null draws plain colours.
  void Build(const VertexHelper& mesh, const Affine2D& linear, const Texture2D* texture);
  void Clear();

  // The pixels the primitives cover.
  const PixelRect& bounds() const { return bounds_; }
  bool empty() const { return quads_.empty() && triangles_.empty(); }
  const std::vector<Quad>& quads() const { return quads_; }
  const std::vector<Triangle>& triangles() const { return triangles_; }
  // The one quad of a geometry that is nothing but a texture shown at its own size, untinted (a
  // picture or a video frame drawn pixel for pixel); none otherwise. Such a graphic is copied
  // straight from its texture, without a layer of its own.
  const Quad* SingleBlit() const;

  // Draws the primitives that fall in region into layer (reset to region first), sampling
  // texture (which must be the one given to Build, possibly with new pixels; null = plain).
  void Rasterize(const Texture2D* texture, const PixelRect& region, RasterLayer& layer) const;

 private:
  void AddQuad(const UIVertex* v, float tw, float th, bool textured);
  void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c, float tw, float th);

  Affine2D linear_{};
  std::vector<Quad> quads_;
  std::vector<Triangle> triangles_;
  // Mesh order of the primitives (index into quads_ when the flag is set, else triangles_), as
  // later ones are drawn over earlier ones.
  std::vector<std::pair<bool, std::uint32_t>> order_;
  PixelRect bounds_;
};

}  // namespace engine

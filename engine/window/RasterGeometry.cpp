/*
 * Turns a UI mesh into pixel-space quads and triangles and draws them in software into a layer of
 * premultiplied pixels. Build sorts the mesh into upright single-colour quads, which have fast
 * paths, and general triangles, while order_ remembers the sequence the two kinds came in.
 * Rasterize replays that sequence through a Sampler for texels and a Tint for vertex colours.
 * Coordinates stay relative to the graphic's placement, so the result can be reused wherever the
 * graphic moves. The bounds gathered by Build limit the layer, so they must cover whatever the
 * drawing functions can write.
 */
#include "engine/window/RasterGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Coordinates beyond this are dropped rather than converted to pixels (a rect scaled to
// nonsense must not overflow the pixel arithmetic).
constexpr float kFar = 1.0e7f;

// The tolerance is 0.001 up to a magnitude of 1 and grows with the values beyond that: around 500
// it is 0.5.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }
bool Usable(float v) { return std::isfinite(v) && std::fabs(v) < kFar; }
bool NearInteger(float v) { return std::fabs(v - std::round(v)) <= 0.02f; }

// First pixel whose centre is at or right of (below) an edge at v.
int FirstCentre(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Takes values already on the 0..255 scale. Clamping comes before the added half, so 255 becomes
// 255.5 and still truncates to 255.
std::uint8_t ToShade(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// A red of 1 at alpha 0.5 gives 128, 0, 0, 128.
std::array<std::uint8_t, 4> Premultiplied(Color c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  return {ToByte(c.r * a), ToByte(c.g * a), ToByte(c.b * a), ToByte(a)};
}

// Reads a texture with premultiplied results, clamping or repeating at the edges.
class Sampler {
 public:
  explicit Sampler(const Texture2D* t)
      : data_(t ? t->GetRawData().data() : nullptr),
        w_(t ? t->width() : 0),
        h_(t ? t->height() : 0),
        bilinear_(t && t->filterMode == FilterMode::Bilinear),
        repeat_(t && t->wrapMode == TextureWrapMode::Repeat) {
    // A texture whose data is missing or shorter than its size calls for is treated as no texture,
    // and the shape is then filled with its plain tint. t is dereferenced only when data_ is set,
    // which implies t is not null.
    if (!data_ || w_ <= 0 || h_ <= 0 || t->GetRawData().size() < static_cast<std::size_t>(w_) * h_ * 4) data_ = nullptr;
  }
  bool valid() const { return data_ != nullptr; }
  bool bilinear() const { return bilinear_; }
  bool repeat() const { return repeat_; }

  // For a width of 4, column -1 becomes 3 when repeating and 0 when clamping.
  int WrapX(int x) const { return repeat_ ? Mod(x, w_) : std::clamp(x, 0, w_ - 1); }
  int WrapY(int y) const { return repeat_ ? Mod(y, h_) : std::clamp(y, 0, h_ - 1); }

  const std::uint8_t* Row(int y) const { return data_ + static_cast<std::size_t>(y) * w_ * 4; }
  // Premultiplied texel at wrapped coordinates.
  std::uint32_t Fetch(int x, int y) const { return Fetch(Row(y), x); }
  // Premultiplying happens before any filtering, so the hidden colour of a transparent texel does
  // not tint its neighbours.
  static std::uint32_t Fetch(const std::uint8_t* row, int x) { return Premultiply(LoadPixel(row + x * 4)); }

  // x0/x1 are neighbouring columns, fx their weight (0..256) for x1; likewise rows.
  // The two steps of Bilinear: across a texel row, then down between two such results.
  [[gnu::always_inline]] static std::uint32_t Across(const std::uint8_t* row, int x0, int x1, unsigned fx) {
    return Lerp(Fetch(row, x0), Fetch(row, x1), fx);
  }
  [[gnu::always_inline]] static std::uint32_t Down(std::uint32_t top, std::uint32_t bottom, unsigned fy) {
    return fy == 0 ? top : Lerp(top, bottom, fy);
  }
  [[gnu::always_inline]] static std::uint32_t Bilinear(const std::uint8_t* row0, const std::uint8_t* row1, int x0, int x1,
                                                       unsigned fx, unsigned fy) {
    const std::uint32_t top = Lerp(Fetch(row0, x0), Fetch(row0, x1), fx);
    if (fy == 0) return top;
    return Lerp(top, Lerp(Fetch(row1, x0), Fetch(row1, x1), fx), fy);
  }

  std::uint32_t Sample(float tx, float ty) const {
    if (bilinear_) {
      // Texel centres lie at half coordinates, hence the shift. At tx 2.0, x is 1.5, so columns 1
      // and 2 get a weight of 128 each; at tx 2.5 column 2 counts alone.
      const float x = tx - 0.5f, y = ty - 0.5f;
      const float fx = std::floor(x), fy = std::floor(y);
      const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
      return Bilinear(Row(WrapY(iy)), Row(WrapY(iy + 1)), WrapX(ix), WrapX(ix + 1), static_cast<unsigned>((x - fx) * 256.0f),
                      static_cast<unsigned>((y - fy) * 256.0f));
    }
    return Fetch(WrapX(static_cast<int>(std::floor(tx))), WrapY(static_cast<int>(std::floor(ty))));
  }

 private:
  static int Mod(int v, int m) {
    // The % of C++ keeps the sign of v, so -1 % 4 is -1 and has to be lifted to 3.
    const int r = v % m;
    return r < 0 ? r + m : r;
  }
  // a + (b - a) * w / 256 on every channel; each 16-bit lane holds at most 255 * 256.
  [[gnu::always_inline]] static std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, unsigned w) {
    if (w == 0 || a == b) return a;
    const unsigned v = 256 - w;
    // Two channels share one multiplication, 16 bits apart, without carrying into each other.
    // Going from 200 to 100 with a weight of 64 gives (200 * 192 + 100 * 64) >> 8 = 175.
    const std::uint32_t rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    // These channels are shifted down before the multiplication, and the factor 256 in the product
    // moves them back up to their own place, so masking replaces the final shift.
    const std::uint32_t ga = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ga;
  }
  const std::uint8_t* data_;
  int w_, h_;
  bool bilinear_, repeat_;
};

// How a premultiplied tint is applied to a texel.
class Tint {
 public:
  // Classifies the tint once so that Apply can take a shortcut per texel: white changes nothing,
  // and four equal channels, which is white faded by alpha, scale the whole pixel by a single
  // factor.
  explicit Tint(const std::array<std::uint8_t, 4>& t)
      : t_(t),
        white_(t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 255),
        grey_(t[0] == t[3] && t[1] == t[3] && t[2] == t[3]) {}
  std::uint32_t Apply(std::uint32_t p) const {
    if (white_ || p == 0) return p;
    if (grey_) return ScalePixel(p, t_[3]);
    return static_cast<std::uint32_t>(Mul255(p & 0xFF, t_[0])) | static_cast<std::uint32_t>(Mul255((p >> 8) & 0xFF, t_[1])) << 8 |
           static_cast<std::uint32_t>(Mul255((p >> 16) & 0xFF, t_[2])) << 16 |
           static_cast<std::uint32_t>(Mul255(p >> 24, t_[3])) << 24;
  }
  std::uint32_t Solid() const {
    return static_cast<std::uint32_t>(t_[0]) | static_cast<std::uint32_t>(t_[1]) << 8 |
           static_cast<std::uint32_t>(t_[2]) << 16 | static_cast<std::uint32_t>(t_[3]) << 24;
  }

 private:
  std::array<std::uint8_t, 4> t_;
  bool white_, grey_;
};

// A premultiplied pixel over the layer pixel.
inline void Put(std::uint8_t* d, std::uint32_t px) {
  const std::uint32_t a = AlphaOf(px);
  if (a == 255) {
    StorePixel(d, px);
  } else if (a != 0) {
    BlendOver(d, px);
  }
}

// Takes one of four ways: texels copied one for one, a flat fill, nearest texel, or bilinear
// filtering. Each writes only inside the layer's region, whose corner is subtracted to find the
// pixel's address.
void DrawQuad(const RasterGeometry::Quad& q, const Sampler& s, bool textured, RasterLayer& layer) {
  const PixelRect& region = layer.region();
  const Tint tint(q.tint);
  if (textured && q.blit) {
    const PixelRect r = PixelRect{q.bx, q.by, q.w, q.h}.Intersect(region);
    for (int y = r.y; y < r.yMax(); ++y) {
      std::uint8_t* d = layer.Row(y) + (r.x - region.x) * 4;
      const int ty = q.ty + (y - q.by);
      for (int x = r.x; x < r.xMax(); ++x, d += 4) Put(d, tint.Apply(s.Fetch(q.tx + (x - q.bx), ty)));
    }
    return;
  }
  const PixelRect r =
      PixelRect{FirstCentre(q.x0), FirstCentre(q.y0), FirstCentre(q.x1) - FirstCentre(q.x0),
                FirstCentre(q.y1) - FirstCentre(q.y0)}
          .Intersect(region);
  // Returns before the divisions and the column setup when nothing falls inside the region.
  if (r.empty()) return;
  if (!textured) {
    const std::uint32_t px = tint.Solid();
    for (int y = r.y; y < r.yMax(); ++y) {
      std::uint8_t* d = layer.Row(y) + (r.x - region.x) * 4;
      for (int x = 0; x < r.width; ++x, d += 4) Put(d, px);
    }
    return;
  }
  // AddQuad keeps only quads with x1 > x0 and y1 > y0, so neither division is by zero. A mirrored
  // quad simply gets a negative step.
  const float dudx = (q.u1 - q.u0) / (q.x1 - q.x0);
  const float dvdy = (q.v1 - q.v0) / (q.y1 - q.y0);
  // Filtering stays inside the quad's own texels: the parts of a sliced sprite and the sprites
  // packed in an atlas do not bleed into each other. Repeating textures tile instead.
  const int uLo = static_cast<int>(std::floor(std::min(q.u0, q.u1)));
  // The last texel the quad touches: u from 10 to 20 allows 10 to 19. When u0 and u1 are both 10
  // the formula alone gives 9, and the max brings it back to 10.
  const int uHi = std::max(uLo, static_cast<int>(std::ceil(std::max(q.u0, q.u1))) - 1);
  const int vLo = static_cast<int>(std::floor(std::min(q.v0, q.v1)));
  const int vHi = std::max(vLo, static_cast<int>(std::ceil(std::max(q.v0, q.v1))) - 1);
  const bool keepInside = !s.repeat();
  auto inU = [&](int i) { return s.WrapX(keepInside ? std::clamp(i, uLo, uHi) : i); };
  auto inV = [&](int i) { return s.WrapY(keepInside ? std::clamp(i, vLo, vHi) : i); };
  if (!s.bilinear()) {
    for (int y = r.y; y < r.yMax(); ++y) {
      std::uint8_t* d = layer.Row(y) + (r.x - region.x) * 4;
      // Sampled at the pixel's centre, the half added to y; the same is done for x below.
      const int ty = inV(static_cast<int>(std::floor(q.v0 + (static_cast<float>(y) + 0.5f - q.y0) * dvdy)));
      for (int x = r.x; x < r.xMax(); ++x, d += 4)
        Put(d, tint.Apply(s.Fetch(inU(static_cast<int>(std::floor(q.u0 + (static_cast<float>(x) + 0.5f - q.x0) * dudx))), ty)));
    }
    return;
  }
  // Columns repeat on every row: their texels and weights are worked out once.
  struct Column {
    int x0, x1;
    unsigned fx;
  };
  // Kept between calls: a picture drawn again every frame (a scaled video) allocates nothing.
  static thread_local std::vector<Column> columns;
  columns.resize(static_cast<std::size_t>(r.width));
  for (int x = r.x; x < r.xMax(); ++x) {
    // The half added takes the pixel's centre, and the half subtracted measures from texel
    // centres, as Sampler::Sample does.
    const float tx = q.u0 + (static_cast<float>(x) + 0.5f - q.x0) * dudx - 0.5f;
    const float f = std::floor(tx);
    const int ix = static_cast<int>(f);
    columns[static_cast<std::size_t>(x - r.x)] = {inU(ix), inU(ix + 1), static_cast<unsigned>((tx - f) * 256.0f)};
  }
  // Each texel row is filtered across once and kept while the rows below use it: a picture
  // shown near its own height reads every texel row for about one row of pixels.
  struct FilteredRow {
    int texelRow = -1;
    std::vector<std::uint32_t> pixels;
  };
  // Their room is kept between calls, as the columns' is; what they held is not.
  static thread_local FilteredRow kept[2];
  // Row numbers from an earlier quad could match by chance while belonging to another texture or
  // other columns. Wrapped rows are never negative, so -1 matches nothing.
  for (FilteredRow& k : kept) k.texelRow = -1;
  // The row's filtered texels; a row kept for keepRow stays kept.
  auto filtered = [&](int texelRow, int keepRow) -> const std::vector<std::uint32_t>& {
    for (FilteredRow& k : kept)
      if (k.texelRow == texelRow) return k.pixels;
    // Overwrites the slot that does not hold keepRow. With rows 4 and 5 kept and 5 and 6 wanted, 5
    // is found and 6 replaces 4.
    FilteredRow& k = kept[0].texelRow == keepRow ? kept[1] : kept[0];
    k.texelRow = texelRow;
    k.pixels.resize(columns.size());
    const std::uint8_t* row = s.Row(texelRow);
    for (std::size_t i = 0; i < columns.size(); ++i)
      k.pixels[i] = Sampler::Across(row, columns[i].x0, columns[i].x1, columns[i].fx);
    return k.pixels;
  };
  for (int y = r.y; y < r.yMax(); ++y) {
    std::uint8_t* d = layer.Row(y) + (r.x - region.x) * 4;
    const float ty = q.v0 + (static_cast<float>(y) + 0.5f - q.y0) * dvdy - 0.5f;
    const float f = std::floor(ty);
    const int iy = static_cast<int>(f);
    const unsigned fy = static_cast<unsigned>((ty - f) * 256.0f);
    const int upperRow = inV(iy), lowerRow = inV(iy + 1);
    // Passing the lower row as the one to keep saves filtering it again if it is already there.
    // The call for the lower row names the upper one in turn, which keeps this reference's pixels
    // intact.
    const std::vector<std::uint32_t>& upper = filtered(upperRow, lowerRow);
    // With no weight on the lower row it is not filtered at all, as happens on rows that hit texel
    // centres.
    if (fy == 0) {
      for (std::uint32_t p : upper) {
        Put(d, tint.Apply(p));
        d += 4;
      }
      continue;
    }
    const std::vector<std::uint32_t>& lower = filtered(lowerRow, upperRow);
    for (std::size_t i = 0; i < upper.size(); ++i) {
      Put(d, tint.Apply(Sampler::Down(upper[i], lower[i], fy)));
      d += 4;
    }
  }
}

// Edge function: positive on the inner side of a -> b for the winding used below.
inline float Edge(float ax, float ay, float bx, float by, float px, float py) {
  // The value is twice the signed area of the triangle a, b, p: for a (0, 0), b (4, 0) and p (0,
  // 3) it is 12.
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Tests each pixel centre in the bounding box against the three edges and blends the corner values
// by the edge results. Colours are interpolated premultiplied, as Build stored them.
void DrawTriangle(const RasterGeometry::Triangle& t, const Sampler& s, bool textured, RasterLayer& layer) {
  float x[3] = {t.x[0], t.x[1], t.x[2]}, y[3] = {t.y[0], t.y[1], t.y[2]};
  int order[3] = {0, 1, 2};
  float area = Edge(x[0], y[0], x[1], y[1], x[2], y[2]);
  // A triangle without area has no inside, and the weights below divide by the area.
  if (area == 0 || !std::isfinite(area)) return;
  // Swapping two corners makes the area positive, so inside means a positive result on all three
  // edges. order keeps the original corner numbers because colours and uvs are still read from t
  // in their original order.
  if (area < 0) {
    std::swap(order[1], order[2]);
    std::swap(x[1], x[2]);
    std::swap(y[1], y[2]);
    area = -area;
  }
  const PixelRect& region = layer.region();
  const float minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
  const float minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
  // The extra column and row take in centres lying exactly on the far edges; the edge tests decide
  // about them.
  const PixelRect r = PixelRect{FirstCentre(minX), FirstCentre(minY), FirstCentre(maxX) - FirstCentre(minX) + 1,
                                FirstCentre(maxY) - FirstCentre(minY) + 1}
                          .Intersect(region);
  if (r.empty()) return;
  // A pixel centre exactly on an edge belongs to the triangle only for top and left edges.
  bool topLeft[3];
  // With y down and a positive area the corners run clockwise on screen, so a top edge heads right
  // and a left edge heads up. Two triangles sharing a side run along it in opposite directions, so
  // just one of them takes a centre on it and translucent quads show no doubled seam.
  for (int e = 0; e < 3; ++e) {
    const int a = e, b = (e + 1) % 3;
    const float dx = x[b] - x[a], dy = y[b] - y[a];
    topLeft[e] = (dy == 0 && dx > 0) || dy < 0;
  }
  const float inv = 1.0f / area;
  for (int py = r.y; py < r.yMax(); ++py) {
    std::uint8_t* d = layer.Row(py) + (r.x - region.x) * 4;
    const float cy = static_cast<float>(py) + 0.5f;
    for (int px = r.x; px < r.xMax(); ++px, d += 4) {
      const float cx = static_cast<float>(px) + 0.5f;
      float w[3];
      bool inside = true;
      for (int e = 0; e < 3 && inside; ++e) {
        const int a = e, b = (e + 1) % 3;
        w[e] = Edge(x[a], y[a], x[b], y[b], cx, cy);
        inside = w[e] > 0 || (w[e] == 0 && topLeft[e]);
      }
      if (!inside) continue;
      // w[e] weighs the vertex opposite edge e.
      const float l[3] = {w[1] * inv, w[2] * inv, w[0] * inv};
      float colour[4];
      for (int k = 0; k < 4; ++k)
        colour[k] = l[0] * t.c[order[0]][k] + l[1] * t.c[order[1]][k] + l[2] * t.c[order[2]][k];
      // The interpolated colour differs from pixel to pixel, so the tint is built anew for each
      // one.
      const std::array<std::uint8_t, 4> shade{ToShade(colour[0]), ToShade(colour[1]), ToShade(colour[2]), ToShade(colour[3])};
      const Tint tint(shade);
      if (textured) {
        const float u = l[0] * t.u[order[0]] + l[1] * t.u[order[1]] + l[2] * t.u[order[2]];
        const float v = l[0] * t.v[order[0]] + l[1] * t.v[order[1]] + l[2] * t.v[order[2]];
        Put(d, tint.Apply(s.Sample(u, v)));
      } else {
        Put(d, tint.Solid());
      }
    }
  }
}

}  // namespace

void RasterGeometry::Clear() {
  quads_.clear();
  triangles_.clear();
  order_.clear();
  bounds_ = {};
}

void RasterGeometry::Build(const VertexHelper& mesh, const Affine2D& linear, const Texture2D* texture) {
  Clear();
  linear_ = linear;
  // Vertices are placed around the graphic's origin; the caller adds the whole-pixel offset when
  // compositing.
  linear_.tx = linear_.ty = 0;
  // Without a usable texture the scale is 1 and uvs stay as they are.
  const bool textured = texture && texture->width() > 0 && texture->height() > 0;
  const float tw = textured ? static_cast<float>(texture->width()) : 1.0f;
  const float th = textured ? static_cast<float>(texture->height()) : 1.0f;
  const auto& verts = mesh.vertices();
  const auto& idx = mesh.indices();
  // Leftover indices that do not make a whole triangle are ignored: 8 indices count as 6.
  const std::size_t n = idx.size() / 3 * 3;
  auto valid = [&](std::size_t i) { return idx[i] < verts.size(); };
  std::size_t i = 0;
  while (i + 3 <= n) {
    if (i + 6 <= n) {
      const std::uint32_t s = idx[i];
      // Recognises the six indices of a quad, such as 4 5 6 6 7 4, whose four vertices lie in a
      // row. Checking s + 3 against the vertex count covers all four.
      const bool quadPattern = idx[i + 1] == s + 1 && idx[i + 2] == s + 2 && idx[i + 3] == s + 2 &&
                               idx[i + 4] == s + 3 && idx[i + 5] == s && static_cast<std::size_t>(s) + 3 < verts.size();
      if (quadPattern) {
        AddQuad(&verts[s], tw, th, textured);
        i += 6;
        continue;
      }
    }
    // A triangle naming a vertex that does not exist is skipped, and the rest of the mesh is still
    // built.
    if (valid(i) && valid(i + 1) && valid(i + 2)) AddTriangle(verts[idx[i]], verts[idx[i + 1]], verts[idx[i + 2]], tw, th);
    i += 3;
  }
}

// Stores an upright quad with its sides sorted, or hands it on as two triangles when it is
// rotated, skewed or unevenly coloured.
void RasterGeometry::AddQuad(const UIVertex* v, float tw, float th, bool textured) {
  Vector2 p[4];
  for (int k = 0; k < 4; ++k) {
    const Vector2 m = linear_.Apply(v[k].position);
    // Mesh positions have y up and pixels y down.
    p[k] = {m.x, -m.y};
  }
  // Corners bottom-left, top-left, top-right, bottom-right: sides 0-1 and 2-3 upright, 1-2 and 3-0 level.
  const bool axisAligned = Near(p[0].x, p[1].x) && Near(p[2].x, p[3].x) && Near(p[0].y, p[3].y) && Near(p[1].y, p[2].y);
  const bool uvAligned = Near(v[0].uv.x, v[1].uv.x) && Near(v[2].uv.x, v[3].uv.x) && Near(v[0].uv.y, v[3].uv.y) &&
                         Near(v[1].uv.y, v[2].uv.y);
  const bool oneColour = v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color;
  if (!axisAligned || !uvAligned || !oneColour) {
    // The same two triangles the six indices describe, so the split runs along the mesh's own
    // diagonal.
    AddTriangle(v[0], v[1], v[2], tw, th);
    AddTriangle(v[2], v[3], v[0], tw, th);
    return;
  }
  for (const Vector2& c : p)
    if (!Usable(c.x) || !Usable(c.y)) return;
  Quad q{};
  // Left and right sides with their u, top and bottom with their v (texel space, rows down).
  const bool leftFirst = p[0].x <= p[2].x;
  // Each side takes its u along when swapped. A quad mirrored by a negative scale still has x0 <
  // x1, while u falls from left to right.
  q.x0 = leftFirst ? p[0].x : p[2].x;
  q.x1 = leftFirst ? p[2].x : p[0].x;
  q.u0 = (leftFirst ? v[0].uv.x : v[2].uv.x) * tw;
  q.u1 = (leftFirst ? v[2].uv.x : v[0].uv.x) * tw;
  const bool topFirst = p[1].y <= p[0].y;
  q.y0 = topFirst ? p[1].y : p[0].y;
  q.y1 = topFirst ? p[0].y : p[1].y;
  // uv y points up and texel rows count down: in a texture 64 high, a uv y of 0.75 is row 16.
  q.v0 = (1.0f - (topFirst ? v[1].uv.y : v[0].uv.y)) * th;
  q.v1 = (1.0f - (topFirst ? v[0].uv.y : v[1].uv.y)) * th;
  // Written as negated comparisons so that a NaN would be rejected as well.
  if (!(q.x1 > q.x0) || !(q.y1 > q.y0)) return;
  q.tint = Premultiplied(v[0].color);
  if (q.tint[3] == 0) return;

  PixelRect covered{FirstCentre(q.x0), FirstCentre(q.y0), FirstCentre(q.x1) - FirstCentre(q.x0),
                    FirstCentre(q.y1) - FirstCentre(q.y0)};
  const float texW = q.u1 - q.u0, texH = q.v1 - q.v0;
  // Shown at its own size (glyphs, sprites at native size): copy texels one for one, so text
  // stays sharp instead of being resampled by a fraction of a pixel.
  if (textured && texW > 0 && texH > 0 && std::fabs((q.x1 - q.x0) - texW) <= 0.5f &&
      std::fabs((q.y1 - q.y0) - texH) <= 0.5f && NearInteger(q.u0) && NearInteger(q.v0) && NearInteger(q.u1) &&
      NearInteger(q.v1)) {
    const int tx = static_cast<int>(std::lround(q.u0)), ty = static_cast<int>(std::lround(q.v0));
    const int w = static_cast<int>(std::lround(texW)), h = static_cast<int>(std::lround(texH));
    // The quad must lie wholly inside the texture because a blit may be copied by CompositeBlit,
    // which reads rows directly without wrapping or clamping.
    if (tx >= 0 && ty >= 0 && tx + w <= static_cast<int>(tw) && ty + h <= static_cast<int>(th)) {
      q.blit = true;
      q.tx = tx;
      q.ty = ty;
      q.w = w;
      q.h = h;
      // The corner goes to the nearest whole pixel and the size comes from the texels: a glyph of
      // 8 texels at x 10.3 covers columns 10 to 17.
      q.bx = static_cast<int>(std::floor(q.x0 + 0.5f));
      q.by = static_cast<int>(std::floor(q.y0 + 0.5f));
      covered = {q.bx, q.by, w, h};
    }
  }
  // Drops quads that contain no pixel centre. One from x 3.6 to 4.4 lies between the centres 3.5
  // and 4.5 and has a width of 0 here.
  if (covered.empty()) return;
  // Quads and triangles are stored apart, so each entry notes the kind and the index, and
  // Rasterize can keep the mesh's stacking order.
  order_.emplace_back(true, static_cast<std::uint32_t>(quads_.size()));
  quads_.push_back(q);
  bounds_ = bounds_.Union(covered);
}

void RasterGeometry::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c, float tw, float th) {
  Triangle t{};
  const UIVertex* v[3] = {&a, &b, &c};
  float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
  for (int k = 0; k < 3; ++k) {
    const Vector2 m = linear_.Apply(v[k]->position);
    t.x[k] = m.x;
    t.y[k] = -m.y;
    // One unusable corner discards the whole triangle before anything is stored.
    if (!Usable(t.x[k]) || !Usable(t.y[k])) return;
    t.u[k] = v[k]->uv.x * tw;
    t.v[k] = (1.0f - v[k]->uv.y) * th;
    const auto pm = Premultiplied(v[k]->color);
    for (int j = 0; j < 4; ++j) t.c[k][j] = pm[j];
    minX = std::min(minX, t.x[k]);
    maxX = std::max(maxX, t.x[k]);
    minY = std::min(minY, t.y[k]);
    maxY = std::max(maxY, t.y[k]);
  }
  // Transparent at all three corners means transparent throughout, as the colours are interpolated
  // between them.
  if (t.c[0][3] == 0 && t.c[1][3] == 0 && t.c[2][3] == 0) return;
  // The same box as in DrawTriangle, extra column and row included; a smaller one would cut pixels
  // off, since the layer is limited to the bounds.
  const PixelRect covered{FirstCentre(minX), FirstCentre(minY), FirstCentre(maxX) - FirstCentre(minX) + 1,
                          FirstCentre(maxY) - FirstCentre(minY) + 1};
  if (covered.empty()) return;
  order_.emplace_back(false, static_cast<std::uint32_t>(triangles_.size()));
  triangles_.push_back(t);
  bounds_ = bounds_.Union(covered);
}

// Returns the quad only when the whole graphic is one untinted texel-for-texel copy, which lets
// the renderer read the texture directly instead of keeping a layer. A tint would change the
// texels, so it rules this out.
const RasterGeometry::Quad* RasterGeometry::SingleBlit() const {
  if (quads_.size() != 1 || !triangles_.empty()) return nullptr;
  const Quad& q = quads_[0];
  const bool white = q.tint[0] == 255 && q.tint[1] == 255 && q.tint[2] == 255 && q.tint[3] == 255;
  return q.blit && white ? &q : nullptr;
}

void RasterGeometry::Rasterize(const Texture2D* texture, const PixelRect& region, RasterLayer& layer) const {
  // The layer never reaches beyond what the mesh can cover, even when the caller asks for more.
  layer.Reset(region.Intersect(bounds_));
  if (layer.empty()) return;
  const Sampler sampler(texture);
  // Decided once for the whole mesh: if the texture cannot be read, even quads marked as blits are
  // filled with their tint.
  const bool textured = sampler.valid();
  for (const auto& [isQuad, i] : order_) {
    if (isQuad) {
      DrawQuad(quads_[i], sampler, textured, layer);
    } else {
      DrawTriangle(triangles_[i], sampler, textured, layer);
    }
  }
  layer.Seal();
}

}  // namespace engine

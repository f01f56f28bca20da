/*
 * Holds an image's settings and builds its mesh from them. Each setter ignores an unchanged value
 * and otherwise marks the graphic dirty; OnPopulateMesh later works out the drawing rect and the
 * sprite's UV range and passes both to the populate method of the current type. Preferred sizes,
 * native size and sliced borders all convert sprite pixels to layout units through pixelsPerUnit,
 * so they stay consistent.
 */
#include "engine/gui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  // Sprite and type feed the preferred sizes, so they dirty everything; the settings below alter
  // only the mesh and dirty just the vertices.
  SetAllDirty();
}

void Image::SetType(Type t) {
  if (t == type_) return;
  type_ = t;
  SetAllDirty();
}

void Image::SetPreserveAspect(bool on) {
  if (on == preserveAspect_) return;
  preserveAspect_ = on;
  SetVerticesDirty();
}

void Image::SetFillCenter(bool on) {
  if (on == fillCenter_) return;
  fillCenter_ = on;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
  if (m == fillMethod_) return;
  fillMethod_ = m;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // NaN becomes 0, since it never compares equal and would dirty the mesh on each call as well as
  // slip past the a <= 0 test in PopulateFilled.
  amount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool on) {
  if (on == fillClockwise_) return;
  fillClockwise_ = on;
  SetVerticesDirty();
}

// Sprite pixels per layout unit. A sprite at 200 on a canvas with reference 100 gives 2, so 64
// pixels cover 32 units. Both sides fall back to 100.
float Image::pixelsPerUnit() const {
  const float spritePpu = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  return spritePpu / reference;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite_ || !rt) return;
  const Vector2 size = sprite_->size() / pixelsPerUnit();
  // With the anchors brought together the parent's size adds nothing, so sizeDelta is the size
  // itself.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
  SetAllDirty();
}

const Texture2D* Image::mainTexture() const { return sprite_ && sprite_->texture() ? sprite_->texture().get() : nullptr; }

float Image::preferredWidth() const {
  // 0 is a real answer to the layout, unlike -1, which means no opinion.
  if (!sprite_) return 0;
  // A sliced sprite needs room only for its borders, as its middle stretches.
  const float px = type_ == Type::Sliced ? sprite_->border().left + sprite_->border().right : sprite_->size().x;
  return px / pixelsPerUnit();
}

float Image::preferredHeight() const {
  if (!sprite_) return 0;
  const float px = type_ == Type::Sliced ? sprite_->border().bottom + sprite_->border().top : sprite_->size().y;
  return px / pixelsPerUnit();
}

Rect Image::DrawingRect() const {
  const RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  if (!preserveAspect_ || !sprite_ || type_ == Type::Sliced) return r;
  const Vector2 s = sprite_->size();
  // Guards the ratio divisions below against zero sizes.
  if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = s.x / s.y;
  const float rectRatio = r.width / r.height;
  const Vector2 pivot = rt->pivot();
  // The wider shape keeps the full width and loses height, with the pivot dividing the gap. A
  // 200x100 sprite in a 100x100 rect becomes 50 high and, at pivot 0.5, moves up 25.
  if (spriteRatio > rectRatio) {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  // Vertices from the previous build would otherwise stay in the mesh.
  vh.Clear();
  const Rect r = DrawingRect();
  const Rect uv = sprite_ ? sprite_->uvRect() : Rect(0, 0, 1, 1);
  switch (type_) {
    case Type::Simple: PopulateSimple(vh, r, uv); break;
    case Type::Sliced: PopulateSliced(vh, r, uv); break;
    case Type::Filled: PopulateFilled(vh, r, uv); break;
  }
}

void Image::PopulateSimple(VertexHelper& vh, Rect r, Rect uv) const {
  vh.AddRect(r, color(), {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMax()});
}

void Image::PopulateSliced(VertexHelper& vh, Rect r, Rect uv) const {
  // The texture is required because its size divides the borders when the UV cuts are computed.
  if (!sprite_ || sprite_->border().IsZero() || !sprite_->texture()) {
    PopulateSimple(vh, r, uv);
    return;
  }
  const SpriteBorder b = sprite_->border();
  const float ppu = pixelsPerUnit();
  float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
  // A rect smaller than its corners shrinks the corners rather than overlapping them.
  if (left + right > r.width && left + right > 0) {
    // Width 30 with borders 20 and 20 gives 0.75, so each becomes 15 and the middle column has no
    // width.
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float tw = static_cast<float>(sprite_->texture()->width());
  const float th = static_cast<float>(sprite_->texture()->height());
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  // The UV cuts use the unshrunk borders in texture pixels, so a squeezed corner still shows its
  // whole picture.
  const float us[4] = {uv.xMin(), uv.xMin() + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom / th, uv.yMax() - b.top / th, uv.yMax()};
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1 && !fillCenter_) continue;
      // Skips cells without area, such as the sides of a sprite with no left border.
      if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
      vh.AddRect({xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]}, color(), {us[ix], vs[iy]},
                 {us[ix + 1], vs[iy + 1]});
    }
  }
}

void Image::PopulateFilled(VertexHelper& vh, Rect r, Rect uv) const {
  const float a = fillAmount_;
  if (a <= 0) return;
  if (fillMethod_ == FillMethod::Horizontal) {
    const bool fromRight = fillOrigin_ == static_cast<int>(OriginHorizontal::Right);
    // Rect and UV are cut by the same fraction, so the picture is uncovered rather than squeezed:
    // a quarter of a 200 wide rect shows 50 units and a quarter of the UV width.
    const float w = r.width * a, uw = uv.width * a;
    const Rect part(fromRight ? r.xMax() - w : r.x, r.y, w, r.height);
    const float u0 = fromRight ? uv.xMax() - uw : uv.x;
    vh.AddRect(part, color(), {u0, uv.yMin()}, {u0 + uw, uv.yMax()});
    return;
  }
  if (fillMethod_ == FillMethod::Vertical) {
    const bool fromTop = fillOrigin_ == static_cast<int>(OriginVertical::Top);
    const float h = r.height * a, vh2 = uv.height * a;
    const Rect part(r.x, fromTop ? r.yMax() - h : r.y, r.width, h);
    const float v0 = fromTop ? uv.yMax() - vh2 : uv.y;
    vh.AddRect(part, color(), {uv.xMin(), v0}, {uv.xMax(), v0 + vh2});
    return;
  }
  // A full turn would end where it starts, and an empty rect would divide by zero in uvOf.
  if (a >= 1 || r.width <= 0 || r.height <= 0) {
    PopulateSimple(vh, r, uv);
    return;
  }
  // Radial: the part of the rect swept by a hand turning from the origin side, as a fan of
  // triangles from the centre through the rect corners the hand has passed.
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
  // Angles grow counterclockwise with y pointing up, so clockwise is negative.
  const float dir = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = a * 360.0f;
  const Vector2 c = r.center();
  const float hw = r.width / 2, hh = r.height / 2;
  auto edgePoint = [&](float degrees) {
    const float rad = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(rad), dy = std::sin(rad);
    // Distance along the ray to the vertical sides; the nearer of tx and ty is where it leaves the
    // rect. The huge value stands for a ray that runs parallel to those sides. Half sizes 50 and
    // 30 at 45 degrees give about 70.7 and 42.4, so the point lies on the top edge.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return Vector2(c.x + dx * t, c.y + dy * t);
  };
  struct Stop {
    float distance;
    Vector2 p;
  };
  std::vector<Stop> stops{{0, edgePoint(start)}};
  const Vector2 corners[4] = {{r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}};
  for (const Vector2& k : corners) {
    const float angle = std::atan2(k.y - c.y, k.x - c.x) * Mathf::Rad2Deg;
    // Degrees the hand turns before reaching the corner; adding 720 keeps fmod's input positive.
    // In a square, clockwise from the bottom, the bottom left corner is at 45 and the bottom right
    // at 315.
    const float d = std::fmod(dir * (angle - start) + 720.0f, 360.0f);
    // Strict bounds leave out a corner that coincides with the first or last stop.
    if (d > 0 && d < sweep) stops.push_back({d, k});
  }
  stops.push_back({sweep, edgePoint(start + dir * sweep)});
  // The corners were added in a fixed order, but the fan needs them in the order the hand passes
  // them.
  std::sort(stops.begin(), stops.end(), [](const Stop& x, const Stop& y) { return x.distance < y.distance; });
  auto uvOf = [&](Vector2 p) {
    return Vector2(uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height);
  };
  const int centre = vh.currentVertCount();
  vh.AddVert(c, color(), uvOf(c));
  for (const Stop& s : stops) vh.AddVert(s.p, color(), uvOf(s.p));
  // Neighbouring stops share a triangle with the centre. A quarter turn in that square has three
  // stops and so two triangles.
  for (std::size_t i = 0; i + 1 < stops.size(); ++i)
    vh.AddTriangle(centre, centre + 1 + static_cast<int>(i), centre + 2 + static_cast<int>(i));
}

}  // namespace engine

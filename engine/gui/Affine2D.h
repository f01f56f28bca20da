#pragma once

#include <cmath>

#include "engine/runtime/Math.h"

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. UI transforms rotate about z, scale,
// tilt (a turn about x or y seen straight on is a scale by its cosine) and translate, so this is
// all the world mapping of a rect needs.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }
  // The inverse; the zero map when this one is singular (a rect scaled to nothing).
  Affine2D Inverse() const {
    float det = Determinant();
    if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // No rotation or shear, so rects map to rects.
  constexpr bool IsAxisAligned() const { return b == 0 && c == 0; }
  constexpr bool operator==(const Affine2D&) const = default;

  // Translation, then rotation by degrees about z, then scale (applied to the point first).
  static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
    float cs = 1, sn = 0;
    if (degrees != 0) {
      float r = degrees * Mathf::Deg2Rad;
      cs = std::cos(r);
      sn = std::sin(r);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The same with a tilt: euler.y scales the turned rect horizontally by its cosine, euler.x
  // vertically (see Transform).
  static Affine2D TRS(Vector2 t, Vector3 euler, Vector2 s) {
    Affine2D m = TRS(t, euler.z, s);
    if (euler.y != 0) {
      float k = Mathf::FlatCos(euler.y);
      m.a *= k;
      m.c *= k;
    }
    if (euler.x != 0) {
      float k = Mathf::FlatCos(euler.x);
      m.b *= k;
      m.d *= k;
    }
    return m;
  }
};

}  // namespace engine

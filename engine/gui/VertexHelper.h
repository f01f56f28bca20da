#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

// One vertex of a graphic's mesh: position in the rect's local space, colour, texture coordinate
// (0..1, v = 0 at the bottom of the texture).
struct UIVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

// The triangles a graphic draws, built by Graphic::OnPopulateMesh.
class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void AddVert(Vector2 position, Color color, Vector2 uv) { vertices_.push_back({position, color, uv}); }
  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddTriangle(int i0, int i1, int i2) {
    indices_.push_back(static_cast<std::uint32_t>(i0));
    indices_.push_back(static_cast<std::uint32_t>(i1));
    indices_.push_back(static_cast<std::uint32_t>(i2));
  }
  // Four corners in order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const UIVertex (&q)[4]) {
    int s = currentVertCount();
    for (const auto& v : q) vertices_.push_back(v);
    AddTriangle(s, s + 1, s + 2);
    AddTriangle(s + 2, s + 3, s);
  }
  // An axis-aligned quad with uvs from uvMin to uvMax.
  void AddRect(Rect r, Color color, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1}) {
    UIVertex q[4] = {{{r.xMin(), r.yMin()}, color, {uvMin.x, uvMin.y}},
                     {{r.xMin(), r.yMax()}, color, {uvMin.x, uvMax.y}},
                     {{r.xMax(), r.yMax()}, color, {uvMax.x, uvMax.y}},
                     {{r.xMax(), r.yMin()}, color, {uvMax.x, uvMin.y}}};
    AddQuad(q);
  }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  std::vector<UIVertex>& vertices() { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine

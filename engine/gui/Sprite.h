#pragma once

#include <memory>
#include <string>

#include "engine/gui/Texture2D.h"
#include "engine/runtime/Math.h"

namespace engine {

// Nine-slice borders in pixels, measured inward from each edge of the sprite's rect.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
  constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// A region of a texture shown by image widgets. The rect is in texture pixels with (0, 0) at
// the texture's top-left corner, like the texture's own rows; the pivot is normalised
// ((0.5, 0.5) = centre) with y pointing up, as for rect transforms.
class Sprite {
 public:
  // rect is clipped to the texture; a null texture gives a sprite with no pixels.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        SpriteBorder border = {});
  // The whole texture, pivot in the centre.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100.0f);

  std::string name;

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const SpriteBorder& border() const { return border_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The rect's size in pixels.
  Vector2 size() const { return rect_.size(); }
  // The rect in mesh texture coordinates: 0..1 with v = 0 at the bottom row of the texture.
  Rect uvRect() const;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  SpriteBorder border_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine

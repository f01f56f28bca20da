/*
 * Builds sprites whose rect and borders are brought within the texture once, in Create, so uvRect
 * can convert the stored rect without checking it again.
 */
#include "engine/gui/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
  auto s = std::make_shared<Sprite>();
  const float tw = texture ? static_cast<float>(texture->width()) : 0.0f;
  const float th = texture ? static_cast<float>(texture->height()) : 0.0f;
  // A rect from -10 with width 30 keeps 0 to 20. The far edge is clamped from x0 upward, so a rect
  // outside the texture ends with zero size, not a negative one.
  const float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
  const float x1 = std::clamp(rect.xMax(), x0, tw), y1 = std::clamp(rect.yMax(), y0, th);
  s->rect_ = {x0, y0, x1 - x0, y1 - y0};
  // Borders that overlap would turn the centre inside out; keep each pair within the rect.
  auto fit = [](float& a, float& b, float extent) {
    a = std::max(a, 0.0f);
    b = std::max(b, 0.0f);
    if (a + b > extent && a + b > 0) {
      // Borders of 30 and 10 in an extent of 20 scale by 0.5 to 15 and 5, keeping their
      // proportion.
      const float k = extent / (a + b);
      a *= k;
      b *= k;
    }
  };
  fit(border.left, border.right, s->rect_.width);
  fit(border.bottom, border.top, s->rect_.height);
  s->border_ = border;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  // Must come before the texture is moved away.
  if (texture) s->name = texture->name;
  s->texture_ = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit) {
  const Rect whole = texture ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                             : Rect();
  return Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

Rect Sprite::uvRect() const {
  if (!texture_) return {};
  const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  // Flips the vertical axis: in a texture 100 high, y 10 with height 20 ends at 30, so v starts at
  // 0.7.
  return {rect_.x / tw, 1.0f - rect_.yMax() / th, rect_.width / tw, rect_.height / th};
}

}  // namespace engine

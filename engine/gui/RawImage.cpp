/*
 * Draws the part of a texture chosen by uvRect_ across the object's rect, and derives the
 * preferred size from that part.
 */
#include "engine/gui/RawImage.h"

#include <cmath>

#include "engine/gui/RectTransform.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
  // Compares pointers, so setting the same texture again after its pixels changed marks nothing.
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetAllDirty();
}

void RawImage::SetUvRect(Rect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  SetVerticesDirty();
  SetLayoutDirty();  // the preferred size is the texture's size over the shown part
}

float RawImage::preferredWidth() const {
  // A negative width mirrors the image but still has a size: 256 pixels at -0.5 prefer 128.
  return texture_ ? std::round(texture_->width() * std::fabs(uvRect_.width)) : 0.0f;
}

float RawImage::preferredHeight() const {
  return texture_ ? std::round(texture_->height() * std::fabs(uvRect_.height)) : 0.0f;
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture_ || !rt) return;
  // Once the anchors meet, sizeDelta is the size itself.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({preferredWidth(), preferredHeight()});
  SetAllDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  vh.AddRect(rt->rect(), color(), {uvRect_.xMin(), uvRect_.yMin()}, {uvRect_.xMax(), uvRect_.yMax()});
}

}  // namespace engine

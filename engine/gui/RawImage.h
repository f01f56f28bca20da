#pragma once

#include <memory>

#include "engine/gui/Graphic.h"
#include "engine/gui/ILayoutElement.h"
#include "engine/gui/Texture2D.h"

namespace engine {

// Draws a texture, or part of it, stretched over its rect: for pictures that are not in an atlas
// (a video frame, a photo). Without a texture it is a plain rectangle in its colour.
class RawImage : public Graphic, public ILayoutElement {
 public:
  const char* TypeName() const override { return "RawImage"; }

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture);
  // The part of the texture shown, in texture coordinates 0..1 with y = 0 at the bottom.
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect r);
  // Sizes the rect to the shown part of the texture in pixels.
  void SetNativeSize();

  const Texture2D* mainTexture() const override { return texture_.get(); }

  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine

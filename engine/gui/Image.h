#pragma once

#include <memory>

#include "engine/gui/Graphic.h"
#include "engine/gui/ILayoutElement.h"
#include "engine/gui/Sprite.h"

namespace engine {

// Draws a sprite in its rect: stretched (Simple), as a nine-slice with fixed corners (Sliced),
// or partly, as a progress bar or a clock wipe (Filled). Without a sprite it is a plain
// rectangle in its colour. Hits are taken on the whole rect.
class Image : public Graphic, public ILayoutElement {
 public:
  // Numbered as templates store them.
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // fillOrigin values per method (the same number means a different side for another method).
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  const char* TypeName() const override { return "Image"; }

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Type type() const { return type_; }
  void SetType(Type t);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool on);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on);

  // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
  float pixelsPerUnit() const;
  // Sizes the rect to the sprite's pixel size (anchors collapsed to anchorMin, as a fixed size).
  void SetNativeSize();

  const Texture2D* mainTexture() const override;

  // Layout: the sprite's size (for Sliced, its borders).
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  // The rect to draw in: the rect transform's, narrowed to the sprite's aspect when preserved.
  Rect DrawingRect() const;
  void PopulateSimple(VertexHelper& vh, Rect r, Rect uv) const;
  void PopulateSliced(VertexHelper& vh, Rect r, Rect uv) const;
  void PopulateFilled(VertexHelper& vh, Rect r, Rect uv) const;

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

}  // namespace engine

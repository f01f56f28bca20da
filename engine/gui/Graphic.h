#pragma once

#include <cstdint>

#include "engine/gui/RectTransform.h"
#include "engine/gui/VertexHelper.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"

namespace engine {

class Canvas;
class Texture2D;
template <class T>
class FieldList;

// Base of everything a canvas draws (images, texts). While enabled it is listed in the draw
// order of its canvas, which is also what the event system hit-tests, topmost first.
//
// Renderer contract: draw Canvas::SortedCanvases() bottom first and, in each, orderedGraphics()
// in order (later = on top). For each graphic with ShouldDraw(): GetMesh() (local rect space),
// mapped by rectTransform()->worldMatrix() to screen pixels, vertex colours multiplied by
// inheritedAlpha(), textured with mainTexture() (none = plain colour), clipped to clipRect()
// when isClipped().
//
// Subclasses hook OnGraphicEnable / OnGraphicDisable instead of OnEnable / OnDisable.
class Graphic : public Behaviour, public IRectTransformDimensionsListener {
 public:
  Graphic();
  ~Graphic() override;
  const char* TypeName() const override { return "Graphic"; }
  // "color", "raycastTarget"; subclasses call it first from their own DeclareFields.
  static void DeclareFields(FieldList<Graphic>& f);

  Color color() const { return color_; }
  virtual void SetColor(Color c);
  // Whether the event system may hit this graphic (an invisible graphic still blocks).
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);

  // Null when the object has a plain transform.
  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above this object; null when there is none.
  Canvas* canvas() const;
  // Position in the draw order of the canvas that lists it (0 = bottom); -1 when not listed.
  int depth() const;

  // Hit test by the rect, clipped by the masks above, refused by a canvas group above that does
  // not block raycasts, then IsRaycastLocationValid. Screen pixels, y up.
  virtual bool Raycast(Vector2 screenPoint) const;
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }

  // Product of the alpha of the canvas groups above (1 without groups).
  float inheritedAlpha() const;
  bool isClipped() const;
  Rect clipRect() const;
  // Listed, not fully clipped away, not a hidden mask graphic.
  bool ShouldDraw() const;

  // Change notices for the renderer and the layout.
  void SetVerticesDirty();
  void SetMaterialDirty();
  virtual void SetLayoutDirty();
  void SetAllDirty();
  bool verticesDirty() const { return verticesDirty_; }
  bool materialDirty() const { return materialDirty_; }
  void ClearMaterialDirty() { materialDirty_ = false; }
  // Counts every change of vertices or material, so a renderer can cache by it.
  std::uint64_t changeCount() const { return changeCount_; }

  // The mesh in the rect's local space, rebuilt first when vertices are dirty.
  const VertexHelper& GetMesh();
  virtual const Texture2D* mainTexture() const { return nullptr; }

  void OnRectTransformDimensionsChange() override;
  bool WantsUpdate() const override { return false; }
  void OnEnable() final;
  void OnDisable() final;

 protected:
  // The default mesh: one quad covering the rect in color().
  virtual void OnPopulateMesh(VertexHelper& vh);
  virtual void OnGraphicEnable() {}
  virtual void OnGraphicDisable() {}

 private:
  friend class Canvas;
  friend class RectTransform;
  friend struct detail::GuiContext;
  // Writes this graphic's hit box into its canvas's hit list.
  void UpdateHitBox();

  Color color_ = Color::white();
  bool raycastTarget_ = true;
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  bool warnedNoRect_ = false;
  std::uint64_t changeCount_ = 0;
  VertexHelper mesh_;
  RectTransform* rect_ = nullptr;
  Canvas* listCanvas_ = nullptr;  // the sorting canvas whose draw list holds this graphic
  Canvas* canvas_ = nullptr;      // nearest canvas, set with the draw list
  int slot_ = -1;
  mutable std::uint64_t alphaEpoch_ = 0;
  mutable float alpha_ = 1;
};

}  // namespace engine

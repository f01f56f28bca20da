/*
 * Ties a drawable component to its rect and to the draw list of a canvas. Enabling claims the
 * rect's graphic_ pointer and asks for a new order; once listed, slot_ indexes both graphics_ and
 * the four floats per graphic in hitBoxes_. Vertex changes only raise a flag and changeCount_, and
 * the mesh is built when GetMesh is next called. Disabling empties the slot and gives up the rect.
 */
#include "engine/gui/Graphic.h"

#include <algorithm>

#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/Mask.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/FieldList.h"

namespace engine {

Graphic::Graphic() = default;

Graphic::~Graphic() {
  // OnDisable has normally taken it off its list already.
  if (listCanvas_ && slot_ >= 0 && static_cast<std::size_t>(slot_) < listCanvas_->graphics_.size() &&
      listCanvas_->graphics_[slot_] == this) {
    // The slot is emptied, not erased, because the other graphics find themselves by index.
    listCanvas_->graphics_[slot_] = nullptr;
    listCanvas_->orderDirty_ = true;
  }
}

RectTransform* Graphic::rectTransform() const {
  return rect_ ? rect_ : dynamic_cast<RectTransform*>(transform());
}

void Graphic::OnEnable() {
  rect_ = dynamic_cast<RectTransform*>(transform());
  if (!rect_) {
    if (!warnedNoRect_) {
      warnedNoRect_ = true;
      Debug::LogWarning("Graphic on '" + gameObject()->name + "' needs a RectTransform; it is not drawn");
    }
    return;
  }
  if (rect_->graphic_ && rect_->graphic_ != this) {
    Debug::LogWarning("'" + gameObject()->name + "' has two graphics; only the first is drawn");
  } else {
    rect_->graphic_ = this;
    rect_->MarkOrderDirty();
  }
  SetAllDirty();
  Guarded([&] { OnGraphicEnable(); });
}

void Graphic::OnDisable() {
  // The hook runs while the graphic is still listed and has not yet given up its rect.
  Guarded([&] { OnGraphicDisable(); });
  if (listCanvas_) {
    if (slot_ >= 0 && static_cast<std::size_t>(slot_) < listCanvas_->graphics_.size() &&
        listCanvas_->graphics_[slot_] == this) {
      listCanvas_->graphics_[slot_] = nullptr;
      float* hb = &listCanvas_->hitBoxes_[static_cast<std::size_t>(slot_) * 4];
      // A minimum of 1 above a maximum of 0 makes a box that holds no point, which covers the time
      // until the list is rebuilt.
      hb[0] = hb[1] = 1;
      hb[2] = hb[3] = 0;
    }
    listCanvas_->orderDirty_ = true;
    listCanvas_ = nullptr;
    slot_ = -1;
  }
  if (rect_ && rect_->graphic_ == this) {
    rect_->graphic_ = nullptr;
    LayoutRebuilder::MarkLayoutForRebuild(rect_);
  }
}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  SetVerticesDirty();
}

void Graphic::SetRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  UpdateHitBox();
}

Canvas* Graphic::canvas() const {
  for (RectTransform* rt = rectTransform(); rt; rt = rt->parentRect()) {
    if (rt->canvas_ && rt->canvas_->isActiveAndEnabled()) return rt->canvas_;
  }
  return nullptr;
}

int Graphic::depth() const {
  // Brings the draw list up to date first, so slot_ is current.
  Canvas::ForceUpdateCanvases();
  return listCanvas_ ? slot_ : -1;
}

void Graphic::UpdateHitBox() {
  // Slot 2 owns floats 8 to 11, so the array must hold at least 12; a slot beyond the array is
  // left alone.
  if (!listCanvas_ || slot_ < 0 || static_cast<std::size_t>(slot_) * 4 + 3 >= listCanvas_->hitBoxes_.size())
    return;
  float* hb = &listCanvas_->hitBoxes_[static_cast<std::size_t>(slot_) * 4];
  if (!raycastTarget_ || !rect_) {
    hb[0] = hb[1] = 1;
    hb[2] = hb[3] = 0;
    return;
  }
  rect_->EnsureWorld();
  Rect r = rect_->worldRect_;
  float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
  // Intersects with the clip. When the two are apart the result is inverted, and so empty: x from
  // 0 to 100 clipped to 150 to 200 gives 150 to 100.
  if (rect_->hasClip_) {
    Rect c = rect_->clip_;
    x0 = std::max(x0, c.xMin());
    y0 = std::max(y0, c.yMin());
    x1 = std::min(x1, c.xMax());
    y1 = std::min(y1, c.yMax());
  }
  hb[0] = x0;
  hb[1] = y0;
  hb[2] = x1;
  hb[3] = y1;
}

bool Graphic::Raycast(Vector2 p) const {
  if (!isActiveAndEnabled() || !rect_) return false;
  const Affine2D m = rect_->worldMatrix();
  // Edge-on (tilted a quarter turn) or scaled to nothing: it covers no point.
  if (m.Determinant() == 0) return false;
  // The point is taken back into local space, so a rotated rect is tested by its true shape; the
  // clip rect is in screen space and takes the point as it is.
  Vector2 local = m.Inverse().Apply(p);
  if (!rect_->rect().Contains(local)) return false;
  if (rect_->isClipped() && !rect_->clipRect().Contains(p)) return false;
  if (!CanvasGroup::AllowsRaycasts(gameObject())) return false;
  return IsRaycastLocationValid(p);
}

float Graphic::inheritedAlpha() const {
  std::uint64_t epoch = CanvasGroup::Epoch();
  // The groups above are asked again only when the epoch differs from that of the cached value.
  if (alphaEpoch_ != epoch) {
    alpha_ = CanvasGroup::InheritedAlpha(gameObject());
    alphaEpoch_ = epoch;
  }
  return alpha_;
}

bool Graphic::isClipped() const { return rect_ && rect_->isClipped(); }

Rect Graphic::clipRect() const { return rect_ ? rect_->clipRect() : Rect{}; }

bool Graphic::ShouldDraw() const {
  if (!listCanvas_ || !rect_ || !isActiveAndEnabled()) return false;
  if (rect_->isClipped() && !rect_->clipRect().Overlaps(rect_->worldRect())) return false;
  if (inheritedAlpha() <= 0) return false;
  // A mask that hides its own graphic keeps it from being drawn; the component lookup is skipped
  // for rects without clippers.
  if (rect_->clippers_ > 0) {
    for (auto* m : gameObject()->GetComponents<Mask>())
      if (m->isActiveAndEnabled() && !m->showMaskGraphic()) return false;
  }
  return true;
}

void Graphic::SetVerticesDirty() {
  verticesDirty_ = true;
  ++changeCount_;
}

void Graphic::SetMaterialDirty() {
  materialDirty_ = true;
  ++changeCount_;
}

void Graphic::SetLayoutDirty() {
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetMaterialDirty();
  SetLayoutDirty();
}

const VertexHelper& Graphic::GetMesh() {
  if (verticesDirty_) {
    mesh_.Clear();
    if (rectTransform()) Guarded([&] { OnPopulateMesh(mesh_); });
    // Cleared after populating, so a vertex mark made inside OnPopulateMesh does not cause another
    // build.
    verticesDirty_ = false;
  }
  return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  if (RectTransform* rt = rectTransform()) vh.AddRect(rt->rect(), color_);
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

void Graphic::DeclareFields(FieldList<Graphic>& f) {
  f.Property("color", &Graphic::color, &Graphic::SetColor);
  f.Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
}

}  // namespace engine

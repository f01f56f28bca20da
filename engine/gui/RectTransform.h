#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gui/Affine2D.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Transform.h"

namespace engine {

class Canvas;
class CanvasGroup;
template <class T>
class FieldList;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class IRectTransformDimensionsListener;
namespace detail {
struct GuiContext;

// A component of a UI object that layout or rect changes talk to, with its roles resolved once.
struct UiComponentEntry {
  Component* component = nullptr;
  Behaviour* behaviour = nullptr;  // null for plain components
  ILayoutElement* element = nullptr;
  ILayoutController* controller = nullptr;
  ILayoutIgnorer* ignorer = nullptr;
  IRectTransformDimensionsListener* listener = nullptr;
  bool group = false;           // an ILayoutGroup
  bool selfController = false;  // an ILayoutSelfController
  bool Usable() const;
};
}  // namespace detail

// Told when the rect of the object it sits on changes size (components on the same object).
class IRectTransformDimensionsListener {
 public:
  virtual ~IRectTransformDimensionsListener() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
};

// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
// The anchors are fractions of the parent rect (anchorMin = anchorMax pins a point, different
// values stretch); the pivot is the fraction of this rect that anchoredPosition places, relative
// to the anchor reference point. The rect size is sizeDelta plus the stretched part of the parent.
// Local positions follow from these values: when the parent changes size, children keep their
// anchored positions, and their local positions and stretched sizes are updated at once.
//
// World space of a screen-space canvas is screen pixels with the origin at the bottom-left
// corner and y growing upward.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform();
  ~RectTransform() override;
  const char* TypeName() const override { return "RectTransform"; }
  // The fields templates set, for the component registry.
  static void DeclareFields(FieldList<RectTransform>& f);

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  // Changes the pivot keeping the anchored position (the rect moves).
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // This rect in its own local space (the pivot is the origin).
  Rect rect() const;
  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  void GetWorldCorners(Vector3* fourCorners) const;

  // Size along an axis, keeping the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Pins this rect to one edge of the parent at a distance (inset) with a fixed size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Sets anchors, anchored position and size delta at once (one recalculation).
  void SetRectValues(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);

  // Local position updates the anchored position, so both stay consistent.
  void SetLocalPosition(Vector3 p) override;
  void SetLocalScale(Vector3 s) override;
  void SetLocalEulerAngles(Vector3 e) override;
  void OnHierarchyChanged() override;

  // The parent's rect transform, or null under a plain transform or at the root.
  RectTransform* parentRect() const;
  // The rect transform of an object; null when it has a plain transform.
  static RectTransform* Of(const GameObject* go);
  // The layout and rect-listener components of this object, kept until its components change.
  const std::vector<detail::UiComponentEntry>& uiComponents() const;
  bool HasUsableLayoutGroup() const;
  bool HasUsableLayoutController() const;

  // Local-to-world (screen pixels) map, computed on first read after a change on the parent chain.
  Affine2D worldMatrix() const;
  // The screen-space bounding box of the rect.
  Rect worldRect() const;
  // The clip rect (screen space) that masks above this object impose on it; isClipped() is
  // false when no mask is above it.
  bool isClipped() const;
  Rect clipRect() const;

  // Applies pending layout and world updates for every canvas (same as Canvas::ForceUpdateCanvases).
  void ForceUpdateRectTransforms();

  // The canvas, canvas group or graphic that sits on this object (null when none is enabled).
  Canvas* canvasHere() const { return canvas_; }
  CanvasGroup* groupHere() const { return group_; }
  Graphic* graphicHere() const { return graphic_; }

 private:
  friend class Canvas;
  friend class CanvasGroup;
  friend class Graphic;
  friend class Mask;
  friend class RectMask2D;
  friend class LayoutRebuilder;
  friend struct detail::GuiContext;

  Vector2 ParentSize() const;
  Vector2 AnchorReference() const;  // in the parent's local space
  // Recomputes size and local position from the anchored values and the parent rect.
  void Recalculate();
  void RecalculateChildren();
  void OnSizeChanged();
  void MarkOrderDirty();
  void ClipperChanged();

  // World placement is computed on demand, so a move costs the same however many objects lie
  // below it. Every placement change (position, size, pivot, turn, scale, parent, masks here)
  // takes a new value of one clock; a cached world is good while nothing on the parent chain
  // changed after it was computed. Reads stamp what they checked, so each object is checked
  // once per clock value, and its parents' checks are shared by all their children.
  static std::uint64_t& WorldClock();
  void MarkWorldChanged();
  // Brings this object's world, world rect, clip and hit box up to date.
  void EnsureWorld() const;
  void ComputeWorld(const RectTransform* parent) const;
  // Brings the active subtree up to date, which rewrites the hit boxes of its graphics.
  void RefreshHitBoxesBelow();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  Vector2 size_{100, 100};

  mutable Affine2D world_{};
  mutable Rect worldRect_{};
  mutable Rect clip_{};
  mutable bool hasClip_ = false;
  std::uint64_t changedAt_ = 1;            // clock value of the last placement change here
  mutable std::uint64_t computedAt_ = 0;   // when world_ was last computed (0: never)
  mutable std::uint64_t checkedAt_ = 0;    // when world_ was last found good
  std::uint64_t subtreeCheckedAt_ = 0;     // when the whole active subtree was last brought up to date
  bool changeListed_ = false;              // waits in the context's list of changed rects
  // Draw order: the last change below (order clock), and the run of its canvas's list that this
  // subtree gave at the last rebuild.
  std::uint64_t orderChangedAt_ = 0;
  const Canvas* runCanvas_ = nullptr;
  const Canvas* runNearest_ = nullptr;
  std::uint64_t runAt_ = 0;
  std::uint32_t runStart_ = 0;
  std::uint32_t runCount_ = 0;
  bool layoutQueued_ = false;
  bool attached_ = false;
  std::uint64_t parentId_ = 0;  // instance id of the parent last seen, to tell moves apart
  int clippers_ = 0;     // enabled masks on this object
  Canvas* canvas_ = nullptr;
  CanvasGroup* group_ = nullptr;
  Graphic* graphic_ = nullptr;
  mutable std::vector<detail::UiComponentEntry> parts_;
  mutable std::uint64_t partsVersion_ = static_cast<std::uint64_t>(-1);

  // layout rebuild state
  // Set when a layout input of this rect or of anything below it changed since a rebuild last
  // placed it; rebuilds pass over clean rects whose size is what they last placed them at.
  bool layoutDirty_ = true;
  Vector2 layoutSize_{-1, -1};
  // Tells the layout groups here (defined with them).
  void OnChildrenChanged() override;
};

}  // namespace engine

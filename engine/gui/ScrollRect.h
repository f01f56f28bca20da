#pragma once

#include <span>

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

namespace engine {

class Scrollbar;

// Numbered as templates store them.
enum class ScrollMovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
std::span<const EnumName<ScrollMovementType>> EnumNames(ScrollMovementType);

// A scroll view: moves its content (a child of the viewport, usually larger than it) by drags,
// the scroll wheel or code, within the viewport (this object's rect when no viewport is set).
//
// The normalised position runs 0..1 on each axis: x 0 shows the content's left edge, 1 its right
// edge; y 0 shows its bottom, 1 its top. Setting it moves the content at once. Elastic lets a
// drag pull the content past its edges and springs it back; Clamped never lets it out. After a
// drag the content glides on (inertia), slowing by decelerationRate per second (the fraction of
// speed kept after one second). onValueChanged is raised with the normalised position in
// LateUpdate of each frame in which the content moved or the content or viewport changed size.
// A vertical scroll bar bound to it shows the vertical position and the visible share, and
// moving the bar scrolls the content.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  ENGINE_COMPONENT(ScrollRect)

 public:
  static void DeclareFields(FieldList<ScrollRect>& f);

  RectTransform* content() const { return content_.get(); }
  void SetContent(RectTransform* r) { content_ = r; }
  // The visible area; this object's rect when none is set.
  RectTransform* viewport() const { return viewport_.get(); }
  void SetViewport(RectTransform* r) { viewport_ = r; }
  RectTransform* viewRect() const;
  Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
  void SetVerticalScrollbar(Scrollbar* bar);

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  ScrollMovementType movementType() const { return movementType_; }
  void SetMovementType(ScrollMovementType t) { movementType_ = t; }
  // How long (seconds) the elastic spring takes to bring the content back.
  float elasticity() const { return elasticity_; }
  void SetElasticity(float e) { elasticity_ = e; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = Mathf::Clamp01(r); }
  // Content units moved per unit of scroll wheel delta.
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }
  // Stops the glide and the spring.
  void StopMovement() { velocity_ = {}; }

  Event<Vector2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  // Glide, spring back and report changes.
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool operator==(const Bounds&) const = default;
  };

  void UpdateBounds() const;
  // How far the content must move to be back inside, were it moved by delta first.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPositionOnAxis(float value, int axis);
  float NormalizedOnAxis(int axis) const;
  bool ScreenToView(Vector2 screen, Vector2& local) const;
  void EnsureLayout() const;
  void OnVerticalScrollbar(float value);
  // Shows the current vertical position and visible share on the bound bar.
  void UpdateScrollbar();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  Ref<Scrollbar> verticalScrollbar_;
  Ref<Scrollbar> listenedBar_;  // the bar this view is subscribed to
  bool horizontal_ = true;
  bool vertical_ = true;
  ScrollMovementType movementType_ = ScrollMovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1;

  Vector2 velocity_{};
  bool dragging_ = false;
  bool scrolling_ = false;
  Vector2 pointerStart_{};
  Vector2 contentStart_{};

  mutable Bounds view_{}, contentBounds_{};
  Bounds prevView_{}, prevContent_{};
  Vector2 prevPosition_{};
  bool havePrev_ = false;
};

}  // namespace engine

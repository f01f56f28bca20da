#pragma once

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Selectable.h"
#include "engine/gui/Slider.h"
#include "engine/runtime/Event.h"

namespace engine {

// The same four directions as a slider's, stored the same way.
using ScrollbarDirection = SliderDirection;

// A bar with a handle whose position is a value from 0 to 1 and whose length is the visible
// share of what it scrolls (size, 0 to 1). The handle rect is anchored in its parent (the
// sliding area): it spans size of it, placed at value along the direction. Dragging the handle
// moves the value with the pointer; pressing beside it moves one handle length toward the press.
// A scroll view bound to it (ScrollRect::SetVerticalScrollbar) keeps both in step.
class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler {
  ENGINE_COMPONENT(Scrollbar)

 public:
  static void DeclareFields(FieldList<Scrollbar>& f);

  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* r);
  ScrollbarDirection direction() const { return direction_; }
  void SetDirection(ScrollbarDirection d);

  float value() const { return value_; }
  // Clamped to 0..1; raises onValueChanged when it changes.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);

  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

  void OnEnable() override;

 private:
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  int axis() const {
    return direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft ? 0 : 1;
  }
  bool reversed() const {
    return direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom;
  }
  bool MayUse(const PointerEventData& e) const;
  // The pointer in the sliding area's local space, along the axis; false when it cannot be read.
  bool PointerAlong(const PointerEventData& e, float& along) const;

  Ref<RectTransform> handleRect_;
  ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
  float value_ = 0;
  float size_ = 0.2f;
  bool dragging_ = false;
  float grip_ = 0;  // pointer minus handle start along the axis, at the press
};

}  // namespace engine

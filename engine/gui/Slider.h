#pragma once

#include <span>

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Selectable.h"
#include "engine/runtime/Event.h"

namespace engine {

// Numbered as templates store them.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
std::span<const EnumName<SliderDirection>> EnumNames(SliderDirection);

// A value between minValue and maxValue set by pressing or dragging along the slider. The fill
// rect (anchored in its parent) stretches from the start to the value, the handle rect sits at
// the value. Pressing the handle keeps the grip offset; pressing beside it jumps there.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  ENGINE_COMPONENT(Slider)

 public:
  static void DeclareFields(FieldList<Slider>& f);

  float minValue() const { return minValue_; }
  void SetMinValue(float v);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);

  float value() const;
  // Clamped (and rounded with wholeNumbers); raises onValueChanged when it changes.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  RectTransform* fillRect() const { return fillRect_.get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(RectTransform* r);

  Event<float> onValueChanged;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

  void OnEnable() override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  // Moves the value to where the pointer is along the slider.
  void UpdateDrag(const PointerEventData& e);
  int axis() const { return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom; }
  // The rect the pointer is measured against: the handle's parent, else the fill's parent.
  RectTransform* clickRect() const;
  bool MayDrag(const PointerEventData& e) const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  Vector2 offset_{};  // where on the handle it was gripped, in the handle's local space
};

}  // namespace engine

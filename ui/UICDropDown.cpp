/*
 * Publishes the drop-down in current around the engine's click and value-changed handling, and
 * finds the label that shows the choice.
 */
#include "ui/UICDropDown.h"

engine::Text* UICDropDown::lbText() {
  // The caption is asked for on every call, so one assigned later takes over from the fallback
  // label.
  if (engine::Text* caption = captionText()) return caption;
  return _lbText.Get(*this);
}

void UICDropDown::Start() {
  engine::Dropdown::Start();
  SetNavigation(engine::NavigationMode::None);
}

void UICDropDown::OnPointerClick(engine::PointerEventData& eventData) {
  CurrentScope<UICDropDown> scope(current, this);
  engine::Dropdown::OnPointerClick(eventData);
}

void UICDropDown::RaiseValueChanged(int value) {
  CurrentScope<UICDropDown> scope(current, this);
  engine::Dropdown::RaiseValueChanged(value);
}

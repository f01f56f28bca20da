/*
 * Guards the engine's press handling with current and keeps the label it has looked up.
 */
#include "ui/UICInputField.h"

#include "engine/runtime/GameObject.h"
#include "ui/ControlLabel.h"

engine::Text* UICInputField::lbTextMP() {
  // An empty reference is looked up again on the next call, so a null result is not final.
  if (!_lbTextMP) {
    engine::Text* label = GetComponent<engine::Text>();
    _lbTextMP = label ? label : textComponent();
  }
  return _lbTextMP.get();
}

bool UICInputField::activeSelf() const { return gameObject()->activeSelf(); }

void UICInputField::Start() {
  engine::InputField::Start();
  SetNavigation(engine::NavigationMode::None);
}

void UICInputField::OnPointerDown(engine::PointerEventData& eventData) {
  // Without this, a press raised from inside the base call below would run that handling a second
  // time.
  if (current == this) return;
  CurrentScope<UICInputField> scope(current, this);
  engine::InputField::OnPointerDown(eventData);
}

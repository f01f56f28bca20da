/*
 * Extends the engine's toggle along two paths. Each value change, from a click or from code,
 * reaches OnValueChanged, which switches the tab page and the background; only a click sets
 * current and can play the effect.
 */
#include "ui/UICToggle.h"

#include "app/SoundManager.h"

void UICToggle::DeclareFields(engine::FieldList<UICToggle>& f) {
  engine::Toggle::DeclareFields(f);
  f.Add("playSound", &UICToggle::playSound);
  f.Add("soundName", &UICToggle::soundName);
  f.Add("hideBG", &UICToggle::hideBG);
  f.Ref("imgBg", &UICToggle::imgBg);
  f.Ref("tabObject", &UICToggle::tabObject);
  f.Add("toggleValue", &UICToggle::toggleValue);
}

void UICToggle::Awake() {
  engine::Toggle::Awake();
  // Removed before it is added, so running Awake again still leaves a single subscription.
  onValueChanged.Remove(this, &UICToggle::OnValueChanged);
  onValueChanged.Add(this, &UICToggle::OnValueChanged);
}

void UICToggle::OnDestroy() {
  onValueChanged.RemoveTarget(this);
  engine::Toggle::OnDestroy();
}

// With hideBG set, turning on shows the tab and disables the background, and turning off does the
// reverse. Without hideBG the background is left as it is.
void UICToggle::OnValueChanged(bool isOn) {
  if (engine::GameObject* tab = tabObject.get()) tab->SetActive(isOn);
  if (hideBG) {
    if (engine::Image* bg = imgBg.get()) bg->SetEnabled(!isOn);
  }
}

std::string UICToggle::text() {
  engine::Text* label = lbText();
  return label ? label->text() : std::string();
}

void UICToggle::SetText(std::string value) {
  if (engine::Text* label = lbText()) label->SetText(std::move(value));
}

void UICToggle::HideLabel(bool bCheck) {
  if (engine::Text* label = lbText()) label->SetEnabled(!bCheck);
}

void UICToggle::SetActive(bool active) { gameObject()->SetActive(active); }

void UICToggle::OnPointerClick(engine::PointerEventData& eventData) {
  // Taken before the base call, since a handler may disable the toggle and the effect should still
  // play for this click.
  const bool clicks = eventData.button == engine::PointerButton::Left && isActiveAndEnabled() && IsInteractable();
  CurrentScope<UICToggle> scope(current, this);
  engine::Toggle::OnPointerClick(eventData);
  if (clicks && playSound && !soundName.empty()) SoundManager::PlayOneShot(soundName, true);
}

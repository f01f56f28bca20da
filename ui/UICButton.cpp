/*
 * Wraps the engine's button so that a click publishes this button in current while the base class
 * runs the handlers, and the effect plays once they are done. The text and sprite setters do
 * nothing when the control has no label or image.
 */
#include "ui/UICButton.h"

#include "app/SoundManager.h"
#include "engine/gui/Image.h"
#include "engine/runtime/GameObject.h"

void UICButton::DeclareFields(engine::FieldList<UICButton>& f) {
  engine::Button::DeclareFields(f);
  f.Add("playSound", &UICButton::playSound);
  f.Add("soundName", &UICButton::soundName);
}

std::string UICButton::text() {
  engine::Text* label = lbText();
  return label ? label->text() : std::string();
}

void UICButton::SetText(std::string value) {
  if (engine::Text* label = lbText()) label->SetText(std::move(value));
}

void UICButton::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (engine::Image* img = image()) img->SetSprite(std::move(sprite));
}

bool UICButton::activeSelf() const { return gameObject()->activeSelf(); }

void UICButton::SetActive(bool active) { gameObject()->SetActive(active); }

void UICButton::Start() {
  engine::Button::Start();
  SetNavigation(engine::NavigationMode::None);
}

void UICButton::OnPointerClick(engine::PointerEventData& eventData) {
  // Decided before the handlers run: one may well switch the button off.
  const bool clicks = eventData.button == engine::PointerButton::Left && isActiveAndEnabled() && IsInteractable();
  // Must be in place before the base call, which is what runs the handlers that read current.
  CurrentScope<UICButton> scope(current, this);
  engine::Button::OnPointerClick(eventData);
  // Uses the answer taken before the handlers, so a button that its own handler disabled is still
  // heard.
  if (clicks && playSound && !soundName.empty()) SoundManager::PlayOneShot(soundName, true);
}

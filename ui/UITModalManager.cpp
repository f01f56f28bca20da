/*
 * Switches the two objects to opposite states whenever this component is enabled or disabled.
 */
#include "ui/UITModalManager.h"

void UITModalManager::DeclareFields(engine::FieldList<UITModalManager>& f) {
  f.Ref("goDefModal", &UITModalManager::goDefModal);
  f.Ref("goCurModal", &UITModalManager::goCurModal);
}

// Each object is checked separately, so one left unassigned does not stop the other from
// switching.
void UITModalManager::Swap(bool current) {
  if (engine::GameObject* def = goDefModal.get()) def->SetActive(!current);
  if (engine::GameObject* cur = goCurModal.get()) cur->SetActive(current);
}

void UITModalManager::OnEnable() {
  UIComponent::OnEnable();
  Swap(true);
}

void UITModalManager::OnDisable() {
  // Swaps back before the base call, the reverse of the order in OnEnable.
  Swap(false);
  UIComponent::OnDisable();
}

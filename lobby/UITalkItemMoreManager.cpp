/*
 * Ties a full-screen popup to the bubble whose menu is showing and passes each step to that bubble
 * through ChangeState. Opening shows its tab, closing cancels it, and a successful report ends it
 * with a state of its own.
 */
#include "lobby/UITalkItemMoreManager.h"

#include "account/ButtonBinding.h"
#include "lobby/UIStudyTalkItem.h"
#include "lobby/UITalkGroup.h"

void UITalkItemMoreManager::DeclareFields(engine::FieldList<UITalkItemMoreManager>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("btnOutside", &UITalkItemMoreManager::btnOutside);
}

void UITalkItemMoreManager::Awake() {
  UIPopup::Awake();
  BindButton(btnOutside, this, &UITalkItemMoreManager::Close);
}

void UITalkItemMoreManager::Open(UIStudyTalkItem* item) {
  if (!item || !item->curGroup()) return;
  UIPopup::Open();
  _uiItem = item;
  _remembered = true;
  item->curGroup()->ChangeState(StudyTalkItemState::ShowMoreTab);
}

void UITalkItemMoreManager::Close() {
  // A flag, not _uiItem, tells whether a menu is open, since the reference can go empty first.
  if (!_remembered) return;
  if (UIStudyTalkItem* item = _uiItem.get(); item && item->curGroup())
    item->curGroup()->ChangeState(StudyTalkItemState::CancelDelte);
  // A row gone meanwhile still lets the menu close.
  _uiItem = nullptr;
  _remembered = false;
  UIPopup::Close();
}

void UITalkItemMoreManager::SucceseDecalre() {
  if (UIStudyTalkItem* item = _uiItem.get(); item && item->curGroup())
    item->curGroup()->ChangeState(StudyTalkItemState::SuccessDeclare);
  // Read before the reset below, so the popup closes only if it was open.
  const bool open = _remembered;
  _uiItem = nullptr;
  _remembered = false;
  if (open) UIPopup::Close();
}

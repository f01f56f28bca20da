/*
 * Declares the withdrawal popup, whose button starts a routine only when the agreement toggle is
 * on.
 */
#pragma once

#include "engine/gui/Button.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UICToggle.h"
#include "ui/UIPopup.h"

// Confirms and runs the withdrawal of the signed-in account.
class UIWithdrawal : public UIPopup {
  ENGINE_COMPONENT(UIWithdrawal)
 public:
  static void DeclareFields(engine::FieldList<UIWithdrawal>& f);

  engine::Ref<UICToggle> tglAgree;
  engine::Ref<engine::Button> btnWithdraw;
  engine::Ref<engine::Button> btnClose;

  void Awake() override;
  // The agreement is checked here and not in WithDrawalUser, so starting that routine directly
  // would skip the check.
  void OnButton_btnWithdraw();
  engine::Routine WithDrawalUser();
  void OnButton_btnClose() { Close(); }
};

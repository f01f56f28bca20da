#pragma once

#include "app/LoginType.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UICButton.h"
#include "ui/UIComponent.h"

class UILastLogins;

// One entry of the last-logins popup: signs in again with the kind it stands for.
class UILoginButton : public UIComponent {
  ENGINE_COMPONENT(UILoginButton)
 public:
  static void DeclareFields(engine::FieldList<UILoginButton>& f);

  // The e-mail entry's action: the login page's e-mail sign-in while the page is shown.
  static inline engine::Event<> OnDoingWithExitingMailLogin;

  engine::Ref<UILastLogins> _uiLastLogins;
  LoginType loginType = LoginType::None;
  // The entry's button; the button on the entry's own object when unset.
  engine::Ref<UICButton> btnLoginStart;

  void SetData(UILastLogins* uiLastLogins);
  void OnButton_btnLoginStart();

  void Awake() override;
  bool WantsUpdate() const override { return false; }
};

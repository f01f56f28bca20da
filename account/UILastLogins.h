#pragma once

#include <vector>

#include "account/UILoginButton.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UICButton.h"
#include "ui/UIPopup.h"

class UILoginPage;

// The popup that offers the sign-in kinds used before on this device.
class UILastLogins : public UIPopup {
  ENGINE_COMPONENT(UILastLogins)
 public:
  static void DeclareFields(engine::FieldList<UILastLogins>& f);

  engine::Ref<UILoginPage> _uiLoginPage;
  std::vector<engine::Ref<UILoginButton>> uiLoginButtons;
  engine::Ref<UICButton> btnClose;

  void SetData(UILoginPage* uiLoginPage);
  // Shows only the entries whose kind is in the saved list of earlier sign-ins.
  UIPopup* Open() override;

  void OpenNaverLogin();
  void OpenFaceBookLogin();
  void OpenGoogleLogin();
  void OpenAppleLogin();
  void OpenKakaoLogin();
  void OnButton_btnClose();

  void Awake() override;
};

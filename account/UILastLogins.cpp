/*
 * Offers a list of sign-in buttons cut down to the kinds found in the save data. SetData() must
 * run first, because it stores the login page and makes this popup known to the buttons. Open()
 * filters the buttons anew each time, and the provider methods pass the choice on to the login
 * page's own button handlers.
 */
#include "account/UILastLogins.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "account/UILoginPage.h"
#include "app/Model.h"
#include "app/SaveData.h"

void UILastLogins::DeclareFields(engine::FieldList<UILastLogins>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("uiLoginButtons", &UILastLogins::uiLoginButtons);
  f.Ref("btnClose", &UILastLogins::btnClose);
}

void UILastLogins::Awake() { BindButton(btnClose, this, &UILastLogins::OnButton_btnClose); }

void UILastLogins::SetData(UILoginPage* uiLoginPage) {
  _uiLoginPage = uiLoginPage;
  for (const auto& button : uiLoginButtons)
    if (button) button->SetData(this);
}

UIPopup* UILastLogins::Open() {
  UIPopup::Open();
  Model* model = Model::instance();
  SaveData* saveData = model ? model->saveData() : nullptr;
  for (const auto& button : uiLoginButtons) {
    if (!button) continue;
    // A button is shown when its kind occurs anywhere in the saved list; without save data all of
    // them are hidden.
    const bool used = saveData && std::find(saveData->lastLogin.begin(), saveData->lastLogin.end(),
                                            button->loginType) != saveData->lastLogin.end();
    button->gameObject()->SetActive(used);
  }
  return this;
}

void UILastLogins::OpenNaverLogin() {
  // Like the other provider methods, this does nothing until SetData() has supplied the page.
  if (_uiLoginPage) _uiLoginPage->OnButton_btnNaver();
}

void UILastLogins::OpenFaceBookLogin() {
  if (_uiLoginPage) _uiLoginPage->OnButton_btnFacebook();
}

void UILastLogins::OpenGoogleLogin() {
  if (_uiLoginPage) _uiLoginPage->OnButton_btnGoogle();
}

void UILastLogins::OpenAppleLogin() {
  if (_uiLoginPage) _uiLoginPage->OnButton_btnApple();
}

void UILastLogins::OpenKakaoLogin() {
  if (_uiLoginPage) _uiLoginPage->OnButton_btnKakaoLogin();
}

void UILastLogins::OnButton_btnClose() { Close(); }

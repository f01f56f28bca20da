/*
 * Turns a press on one last-logins entry into the sign-in for its loginType, then closes the
 * popup. Provider kinds go to the login page's own button handlers, reached through the popup
 * given to SetData, while e-mail goes out through a static event.
 */
#include "account/UILoginButton.h"

#include "account/ButtonBinding.h"
#include "account/LoginTypeNames.h"
#include "account/UILastLogins.h"
#include "account/UILoginPage.h"

void UILoginButton::DeclareFields(engine::FieldList<UILoginButton>& f) {
  f.Add("loginType", &UILoginButton::loginType);
  f.Ref("btnLoginStart", &UILoginButton::btnLoginStart);
}

void UILoginButton::Awake() {
  if (!btnLoginStart) btnLoginStart = GetComponent<UICButton>();
  BindButton(btnLoginStart, this, &UILoginButton::OnButton_btnLoginStart);
}

void UILoginButton::SetData(UILastLogins* uiLastLogins) { _uiLastLogins = uiLastLogins; }

void UILoginButton::OnButton_btnLoginStart() {
  UILastLogins* popup = _uiLastLogins.get();
  // Without a popup or page the provider cases do nothing; the e-mail case needs neither.
  UILoginPage* page = popup ? popup->_uiLoginPage.get() : nullptr;
  switch (loginType) {
    case LoginType::Email:
      // Reaches a login page only while it is enabled, since the page subscribes in OnEnable and
      // unsubscribes in OnDisable.
      OnDoingWithExitingMailLogin.Invoke();
      break;
    case LoginType::FaceBook:
      if (page) page->OnButton_btnFacebook();
      break;
    case LoginType::Google:
      if (page) page->OnButton_btnGoogle();
      break;
    case LoginType::Naver:
      if (page) page->OnButton_btnNaver();
      break;
    case LoginType::Apple:
      if (page) page->OnButton_btnApple();
      break;
    case LoginType::Kakao:
      if (page) page->OnButton_btnKakaoLogin();
      break;
    default:
      break;
  }
  if (popup) popup->Close();
}

#pragma once

#include <memory>
#include <string>

#include "account/SignInDriver.h"
#include "account/UIJoinPageBase.h"
#include "account/UILastLogins.h"
#include "account/UITermsBase.h"
#include "app/LoginType.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/JSONObject.h"
#include "ui/UICButton.h"
#include "ui/UICInputField.h"
#include "ui/UIPopup.h"

class UILogin;

// The sign-in popup: e-mail and password, the provider buttons, sign-up and password reset.
class UILoginPage : public UIPopup {
  ENGINE_COMPONENT(UILoginPage)
 public:
  static void DeclareFields(engine::FieldList<UILoginPage>& f);

  engine::Ref<UILogin> _uiLogin;
  // Made on the first provider press and kept.
  engine::Ref<SignInDriver> _signMgr;
  // The provider account waiting for the terms popup's answer.
  std::string _email;
  std::string _udid;
  engine::Ref<UICInputField> inpId;
  engine::Ref<UICInputField> inpPW;
  engine::Ref<UIJoinPageBase> uiJoinPage;
  engine::Ref<UITermsBase> uiTerms;
  engine::Ref<UICButton> btnGoogle;
  engine::Ref<UILastLogins> uiLastLogins;
  engine::Ref<engine::GameObject> snsBtnParent;

  // The page's other controls.
  engine::Ref<UICButton> btnLogin;
  engine::Ref<UICButton> btnNaver;
  engine::Ref<UICButton> btnFacebook;
  engine::Ref<UICButton> btnApple;
  engine::Ref<UICButton> btnKakaoLogin;
  engine::Ref<UICButton> btnFindPW;
  engine::Ref<UICButton> btnJoin;
  engine::Ref<UICButton> btnLastLogins;
  engine::Ref<UICButton> btnClose;
  // The last-logins popup is made from this template when the page has none of its own.
  std::string lastLoginsTemplate;
  // The same for the sign-up wizard and the terms popup.
  std::string joinPageTemplate;
  std::string termsTemplate;

  UIPopup* Open() override;

  void SetData(UILogin* uiLogin);

  void OnButton_btnLogin();
  void OnButton_btnNaver();
  void OnButton_btnFacebook();
  void OnButton_btnGoogle();
  void OnButton_btnApple();
  void OnButton_btnKakaoLogin();
  void OnButton_btnFindPW();
  void OnButton_btnJoin();
  void OnButton_btnClose();

  void LoginAction(std::string email, std::string pw);
  void OnCompleteLogin(std::string uid, std::string email, LoginType type);
  void OnCompleteLoginKakao(std::string nickname, std::string profile_image, std::string name, std::string email,
                            std::string phone_number, std::string auid, std::string channel_yn,
                            std::string opt_term_yn);
  void OnJoinSuccess(bool isLinkAccount, std::string id, std::string pw);

  void OpenLastLoginList();
  void OpenTerms(std::string email, std::string udid);
  void SNSRegister(JSONObject termsJson);
  engine::Routine OnCS_SNSRegister(std::string email, std::string udid, JSONObject termsJson);

  // Before a held guest is replaced: signing in goes on with onSignIn; the option links the
  // guest to a new e-mail account instead.
  void ShowGuestWarning(engine::Action<> onSignIn);
  // Opens the sign-up wizard, or says that it is not available in this build.
  void OpenJoinPage();
  // The alert for a sign-in this build cannot do yet.
  static void ShowNotAvailable();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  // The page's driver, with the page's handler of the kind about to be used; null when the build
  // has no driver (the learner has been told).
  SignInDriver* Driver(bool kakao);
};

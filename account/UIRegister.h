#pragma once

#include <string>

#include "account/UILinkAccount.h"
#include "app/LoginType.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/JSONObject.h"
#include "ui/UICToggle.h"

class UILobby;

// The lobby's register popup: a guest links the account to e-mail or a provider, or gives up
// and signs in to an existing account in the login scene. A provider account that is registered
// already is reached by signing out and in again inside the lobby, registering it first when
// the backend does not know it after all.
class UIRegister : public UILinkAccount {
  ENGINE_COMPONENT(UIRegister)
 public:
  enum class PopupState { SignUp = 0, SignIn = 1, Confirmation = 2 };

  static void DeclareFields(engine::FieldList<UIRegister>& f);

  engine::Ref<engine::Button> btnGoogle;  // no code reads it; its press is bound like the others
  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::GameObject> goSignUp;
  engine::Ref<engine::GameObject> goConfirmation;
  engine::Ref<engine::GameObject> goBtnParent;
  engine::Ref<engine::GameObject> goTip;
  engine::Ref<UICToggle> tglAgree;
  engine::Ref<engine::Button> btnEmail;
  engine::Ref<engine::Button> btnNaver;
  engine::Ref<engine::Button> btnFacebook;
  engine::Ref<engine::Button> btnApple;
  engine::Ref<engine::Button> btnKakaoConn;
  engine::Ref<engine::Button> btnAlreadyExist;
  engine::Ref<engine::Button> btnCancel;
  engine::Ref<engine::Button> btnSignIn;
  engine::Ref<engine::Button> btnClose;

  void Awake() override;
  void SetData(UILobby* lobby);
  UIPopup* Open() override;
  void ChangeState(PopupState state);
  PopupState curState() const { return _curState; }

  void OnButton_btnEmail();
  void OnButton_btnNaver();
  void OnButton_btnFacebook();
  void OnButton_btnGoogle();
  void OnButton_btnApple();
  void OnButton_BtnKakaoConn();
  void OnButton_btnAlreadyExist();
  void OnButton_btnCancel();
  void OnButton_btnSignIn();
  void OnButton_btnClose() { Close(); }

  // The join page's success: the guest is now the e-mail account.
  void OnJoinSuccess(bool isLinkAccount, std::string id, std::string pw);
  void SNSOnTermsAgreeWithKakao(JSONObject termsJson);
  void SNSRegister(JSONObject termsJson);

  engine::Routine WaitLogout(std::string uid, std::string email, LoginType type);
  engine::Routine OnCS_Logout(bool moveToLogin);
  engine::Routine OnCS_snsLogin(LoginType type, std::string udid, std::string email);
  engine::Routine OnCS_SNSRegister(std::string email, std::string udid, JSONObject termsJson);
  engine::Routine OnCS_GetCharList();

 protected:
  void OnProviderResult() override;
  bool TakesKakaoResult() const override { return _curState != PopupState::Confirmation; }
  void ReLoginRegistered() override;
  void OnKakaoTermsAgreed(JSONObject termsJson) override { SNSOnTermsAgreeWithKakao(std::move(termsJson)); }

 private:
  PopupState _curState = PopupState::SignUp;
};

#pragma once

#include <string>

#include "app/LoginType.h"
#include "app/UIBridge.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/JSONObject.h"
#include "ui/UICButton.h"

class Login;
class SceneBase;
class UILoginPage;

// The login scene's UI root: the first screen with its sign-in choices, and the sign-in requests
// that start from it.
class UILogin : public UIBridge {
  ENGINE_COMPONENT(UILogin)
 public:
  static void DeclareFields(engine::FieldList<UILogin>& f);

  // The Kakao profile held while the terms popup of a Kakao registration is open.
  std::string _email;
  std::string _auid;
  std::string _nickname;
  std::string _profile_image;
  std::string _name;
  std::string _phone_number;
  std::string _channel_yn;
  std::string _opt_term_yn;

  engine::Ref<engine::GameObject> goKakaoEventNoti;
  engine::Ref<UILoginPage> uiLoginPage;
  engine::Ref<UICButton> btnLogin;
  engine::Ref<UICButton> btnGuestLogin;
  // The login page is made from this template when the scene has none of its own.
  std::string loginPageTemplate;

  Login* login() const { return _login.get(); }

  // Keeps the scene when it is the login scene, binds the login page and shows the Kakao event
  // note in Korea during the event.
  void Init(SceneBase* scene) override;

  void OpenLastLoginList();
  void OpenTerms(std::string email, std::string udid);
  // Starts the sign-in of the kind and waits for it to end.
  engine::Routine OnCSLogin(LoginType type, std::string key = {}, std::string value = {}, std::string nickname = {},
                            std::string profile_image = {}, std::string name = {}, std::string phone_number = {},
                            std::string auid = {}, std::string channel_yn = {}, std::string opt_term_yn = {});
  engine::Routine OnCS_KakaoLogin(std::string nickname, std::string profile_image, std::string name, std::string email,
                                  std::string phone_number, std::string auid, std::string channel_yn,
                                  std::string opt_term_yn);
  void StartSNSKakaoRegist(std::string email, std::string auid, std::string nickname, std::string profile_image,
                           std::string name, std::string phone_number, std::string channel_yn, std::string opt_term_yn);
  void SNSKakaoRegister(JSONObject termsJson);
  engine::Routine OnCS_KakaoRegister(std::string auid, std::string email, std::string name, std::string nickname,
                                     std::string phone_number, std::string profile_image, std::string channel_yn,
                                     std::string opt_term_yn, JSONObject termsJson);
  void StartSNSLogin(std::string udid, std::string email);
  void LinkSNSLogin();
  void OnCS_emailLogin(std::string id, std::string pw);
  void MoveLobby();

  void OnButton_btnLogin();
  void OnButton_btnGuestLogin();

  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<Login> _login;
};

#pragma once

#include <string>

#include "account/KakaoProfile.h"
#include "account/SignInDriver.h"
#include "account/UIJoinPageBase.h"
#include "account/UITermsBase.h"
#include "app/LoginType.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/FieldList.h"
#include "ui/JSONObject.h"
#include "ui/UIPopup.h"

class UIKakaoCalenderEvent;
class UILobby;

// What the lobby's two linking screens share, the register popup and the settings: a provider
// or Kakao account from the sign-in driver, the check whether the backend knows it, the terms,
// and turning the held guest into that account. Where the two differ they say so below.
class UILinkAccount : public UIPopup {
 public:
  static void DeclareFields(engine::FieldList<UILinkAccount>& f);

  // The terms popup and the e-mail wizard sit beside the screen, not inside: the Kakao event's
  // Join runs the settings' Kakao linking while the settings are closed.
  engine::Ref<UITermsBase> uiTerms;
  engine::Ref<UIJoinPageBase> uiJoinPage;
  std::string termsTemplate;
  std::string joinPageTemplate;

  // The last provider result.
  LoginType _linkedType = LoginType::None;
  std::string _linkedUid;
  std::string _linkedEmail;
  // The last Kakao result.
  KakaoProfile _kakao;

  void Awake() override;

  void OnCompleteLogin(std::string udid, std::string email, LoginType type);
  void OnCompleteLoginKakao(std::string nickname, std::string profile_image, std::string name, std::string email,
                            std::string phone_number, std::string auid, std::string channel_yn,
                            std::string opt_term_yn);
  engine::Routine CheckAlreadyRegist(std::string id, bool isKakao);
  engine::Routine OnCS_UpdateAccount(JSONObject termsJson, std::string pw, std::string phoneNum);
  // Links the Kakao account; awaited on the model's object, so it ends even when the screen
  // closed meanwhile.
  engine::Routine OnCS_UpdateKakaoAccount(KakaoProfile profile, JSONObject termsJson);
  void SNSOnTermsAgree(JSONObject termsJson);

  UILobby* uiLobby() const;

 protected:
  void SetLobby(UILobby* lobby);
  // The screen's driver with its handler of the kind about to be used; null when the build has
  // no driver (the learner has been told).
  SignInDriver* Driver(bool kakao);
  void StartProviderSignIn(LoginType type);
  void StartKakaoSignIn();
  // Links the held Kakao profile once the terms are agreed.
  void StartKakaoUpdate(JSONObject termsJson);
  UIKakaoCalenderEvent* KakaoEvent() const;

  // A provider result arrived and was stored: the settings always check it.
  virtual void OnProviderResult();
  // A Kakao result arrived and was stored: both check it.
  virtual bool TakesKakaoResult() const { return true; }
  // Where the Kakao check runs: the settings' on the model's object.
  virtual bool ChecksKakaoOnModel() const { return false; }
  // The held provider account is registered already (or the update answered 105).
  virtual void ReLoginRegistered() = 0;
  // The Kakao account is registered already: just before the Kakao re-login.
  virtual void BeforeKakaoReLogin() {}
  // The Kakao terms were agreed: each screen's own handler.
  virtual void OnKakaoTermsAgreed(JSONObject termsJson) = 0;
  // After a successful link: the settings close themselves; the register popup has been closed
  // by the lobby's leaving guest mode.
  virtual void CloseAfterLink();

  engine::Ref<SignInDriver> _signMgr;
  engine::Ref<UILobby> _uiLobby;

 private:
  static engine::Routine CheckRegist(engine::Ref<UILinkAccount> self, std::string id, bool isKakao);
  static engine::Routine UpdateProvider(engine::Ref<UILinkAccount> self, LoginType type, std::string udid,
                                        std::string email, JSONObject termsJson, std::string pw, std::string phoneNum);
  static engine::Routine UpdateKakao(engine::Ref<UILinkAccount> self, engine::Ref<UILobby> lobby,
                                     KakaoProfile profile, JSONObject termsJson);
  void OpenTerms(bool kakao);
  void LinkDone(LoginType type);
};

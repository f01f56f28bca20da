#pragma once

#include <string>
#include <vector>

#include "account/SignInDriver.h"
#include "app/LoginType.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"

class MobileManager;

// Turns a press on a provider button into one sign-in result for the screen that owns it. The
// provider's own sign-in runs in the native plugin through the platform bridge; where the plugin
// gives only a code or a token, the driver finishes the provider's web steps itself.
//
// A result is reported only with a user id: a sign-in the provider refused, cancelled or answered
// without an id ends here with a log line, and no request with an empty code or token is sent.
// Answers, codes, tokens and profiles never reach the log.
class SignManager : public SignInDriver {
  ENGINE_COMPONENT(SignManager)
 public:
  LoginType _curType = LoginType::None;
  std::vector<SignInCompleteDelegate> _onCompleteSignIn;
  std::vector<SignInKakaoCompleteDelegate> _onCompleteKakaoSignIn;

  // The bridge the drivers use; the model's when unset.
  static inline engine::Ref<MobileManager> bridge;

  static SignManager* Load(engine::GameObject* parent, SignInCompleteDelegate onCompleteSignIn);
  static SignManager* Load(engine::GameObject* parent, SignInKakaoCompleteDelegate onCompleteKakaoSignIn);
  // Makes SignInDriver::Load make SignManagers.
  static void Install();

  bool HasSignInHandler() const override { return !_onCompleteSignIn.empty(); }
  bool HasKakaoSignInHandler() const override { return !_onCompleteKakaoSignIn.empty(); }
  void AddSignInHandler(SignInCompleteDelegate onCompleteSignIn) override;
  void AddKakaoSignInHandler(SignInKakaoCompleteDelegate onCompleteKakaoSignIn) override;

  void NaverSignIn() override;
  void FacebookSignIn() override;
  void GoogleSignIn() override;
  void AppleSignIn() override;
  void KakaoSignIn() override;

  void OnComplete_SignIn(std::string text);
  void OnComplete_NaverSignIn(std::string text);
  void OnComplete_FacebookSignIn(std::string text);
  void OnComplete_GoogleSignIn(std::string text);
  void OnComplete_AppleSignIn(std::string text);
  engine::Routine ConverNaverAuthData(std::string text);
  engine::Routine ConvertFacebookAuthData(std::string text);
  engine::Routine ConvertGoogleAuthData(std::string text);
  void ProgressNaverSignIn(std::string profile);
  void ProgressFacebookSignIn(std::string profile);
  void KakaoLogin_CompleteHandler(std::string text);

  bool WantsUpdate() const override { return false; }

  static MobileManager* Bridge();

 private:
  void StartProviderSignIn(LoginType type);
  // Hands a provider result to every screen handler, unless it has no user id.
  void Report(const std::string& uid, const std::string& email, LoginType type);
};

#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/LoginType.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "platform/PushService.h"

class AOSManager;

// The app's one door to the device's platform services: the native plugin (social sign-in,
// toasts, pictures), runtime permissions and the push-message service. Created by the model as
// a child object; its Android side is the child object "AOSManager", the name the native plugin
// sends its results to.
//
// It is a behaviour of its own until the screen base class exists, which will take its place.
class MobileManager : public engine::Behaviour {
  ENGINE_COMPONENT(MobileManager)

 public:
  // The one pending sign-in completion; a later sign-in replaces it.
  engine::Action<std::string> _onSnsSignInHandler;
  // Raised by the Google result with uid, e-mail and the sign-in kind; set by the sign-in driver.
  engine::Action<std::string, std::string, LoginType> OnCompleteLogin;
  // Raised with a push message's "deeplink" value; the model stores it through its rewrite.
  engine::Action<std::string> OnDeepLink;

  // The push service handle, published by the service's worker thread once it is ready;
  // null until then. Safe to read from the main thread at any time.
  std::shared_ptr<platform::PushApp> firebaseApp() const;
  // The device's push token; none until the service delivered one.
  std::optional<std::string> firebaseToken() const;
  AOSManager* aosManager() const { return _aosManager.get(); }

  void SignInWithNaver(engine::Action<std::string> onComplete);
  void SignInWithApple(engine::Action<std::string> onComplete);
  void SignInWithFacebook(engine::Action<std::string> onComplete);
  void SignInWithGoogle(engine::Action<std::string> onComplete);
  void KakaoSignIn(engine::Action<std::string> onComplete);
  void SignOutWithGoogle();
  void ShowToastMsg(const std::string& msg);
  void TakePicture(engine::Action<std::string> onLoaded);
  void LoadPicture(engine::Action<std::string> onLoaded);

  // The storage and microphone permission sequence; ends whatever the user answers.
  engine::Routine AOS_CheckPermission();

  // The sign-in result: the pending handler gets the provider's text unchanged and is forgotten.
  // The flag is always false from the plugin and changes nothing.
  void OnComplete_SnsSignIn(const std::string& data, bool flag);
  void OnComplete_GoogleSignIn(const std::string& uid, const std::string& email);

  // Video, web view and mute do nothing on this platform.
  void Play(std::string_view /*videoId*/) {}
  void Loaded() {}
  void Pause() {}
  void Stop() {}
  void End() {}
  void OpenURL(std::string_view /*url*/) {}
  void CloseWebView() {}
  void MuteControl(bool /*mute*/) {}

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // What the service's worker thread writes and the main thread reads.
  struct PushReady {
    std::mutex mutex;
    std::shared_ptr<platform::PushApp> app;
  };

  void StartSignIn(const char* pluginMethod, engine::Action<std::string> onComplete);
  void OnPushToken(const std::string& token);
  void OnPushMessage(const platform::PushMessage& message);

  engine::Ref<AOSManager> _aosManager;
  std::shared_ptr<platform::PushService> _pushService;
  std::shared_ptr<PushReady> _firebaseApp = std::make_shared<PushReady>();
  mutable std::mutex _tokenMutex;
  std::optional<std::string> _firebaseToken;
};

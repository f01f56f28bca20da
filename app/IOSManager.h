#pragma once

#include <functional>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "ui/UIComponent.h"

class MobileManager;

// The counterpart of AOSManager for iOS, a platform the app is not built for: its sign-in
// operations do nothing (no handler is kept and none is ever called) and it knows no OS version.
// Nothing creates it on our platforms.
class IOSManager : public UIComponent {
  ENGINE_COMPONENT(IOSManager)
 public:
  void Init(MobileManager* mobileManager) { (void)mobileManager; }

  void SignInWithNaver(std::function<void(std::string)> onComplete) { (void)onComplete; }
  void SignInWithApple(std::function<void(std::string)> onComplete) { (void)onComplete; }
  void SignInWithFacebook(std::function<void(std::string)> onComplete) { (void)onComplete; }
  void SignInWithGoogle(std::function<void(std::string)> onComplete) { (void)onComplete; }
  void KakaoSignIn(std::function<void(std::string)> onComplete) { (void)onComplete; }
  void SignOutWithGoogle() {}

  std::string GetOSVersion() const { return {}; }

  bool WantsUpdate() const override { return false; }
};

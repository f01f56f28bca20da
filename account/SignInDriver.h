#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/LoginType.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "ui/UIComponent.h"

// What a provider sign-in reports: the provider's user id, the e-mail and the kind.
using SignInCompleteDelegate = engine::Action<std::string, std::string, LoginType>;
// What a Kakao sign-in reports: nickname, profile_image, name, email, phone_number, auid,
// channel_yn and opt_term_yn, in that order.
using SignInKakaoCompleteDelegate = engine::Action<std::string, std::string, std::string, std::string, std::string,
                                                   std::string, std::string, std::string>;

// A social sign-in driver as the screens that own provider buttons use it: attached to the
// screen's object on its first provider press and kept. The driver is built on its own; until a
// build has one, Load is unset and the screens tell the learner that the sign-in is not available.
class SignInDriver : public UIComponent {
 public:
  // Adds a new driver to the owner's object.
  static inline std::function<SignInDriver*(engine::GameObject* owner)> Load;
  static bool isAvailable() { return static_cast<bool>(Load); }

  // A screen adds its handler of a kind once; these tell whether it has.
  virtual bool HasSignInHandler() const = 0;
  virtual bool HasKakaoSignInHandler() const = 0;
  // The provider handler also becomes the platform bridge's result handler.
  virtual void AddSignInHandler(SignInCompleteDelegate onCompleteSignIn) = 0;
  virtual void AddKakaoSignInHandler(SignInKakaoCompleteDelegate onCompleteKakaoSignIn) = 0;

  virtual void NaverSignIn() = 0;
  virtual void FacebookSignIn() = 0;
  virtual void GoogleSignIn() = 0;
  virtual void AppleSignIn() = 0;
  virtual void KakaoSignIn() = 0;
};

// A screen's driver: made on owner at the first provider press and kept in slot, given the
// screen's handler of the kind about to be used once; null when the build has no driver. The
// screen has OnCompleteLogin and OnCompleteLoginKakao taking what the delegates report.
template <class Screen>
SignInDriver* ScreenSignInDriver(engine::Ref<SignInDriver>& slot, engine::GameObject* owner, Screen* screen, bool kakao) {
  if (!slot && SignInDriver::isAvailable()) slot = SignInDriver::Load(owner);
  SignInDriver* driver = slot.get();
  if (!driver) return nullptr;
  engine::Ref<Screen> self(screen);
  if (kakao && !driver->HasKakaoSignInHandler()) {
    driver->AddKakaoSignInHandler([self](std::string nickname, std::string profile_image, std::string name,
                                         std::string email, std::string phone_number, std::string auid,
                                         std::string channel_yn, std::string opt_term_yn) {
      if (!self) return;
      self->OnCompleteLoginKakao(std::move(nickname), std::move(profile_image), std::move(name), std::move(email),
                                 std::move(phone_number), std::move(auid), std::move(channel_yn),
                                 std::move(opt_term_yn));
    });
  }
  if (!kakao && !driver->HasSignInHandler()) {
    driver->AddSignInHandler([self](std::string uid, std::string email, LoginType type) {
      if (self) self->OnCompleteLogin(std::move(uid), std::move(email), type);
    });
  }
  return driver;
}

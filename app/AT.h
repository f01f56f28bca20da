#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/EnumText.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "platform/AnalyticsService.h"
#include "platform/PushService.h"

namespace engine {
class Behaviour;
}
class MobileManager;

// The app's usage events; the event name is the member's name.
enum class ATType {
  ERROR,
  ENTER_SCENE,
  USER_REGISTER_START,
  USER_REGISTER,
  USER_LOGIN_START,
  USER_LOGIN,
  DAY_FIRST_LOGIN,
  START_CHANGEOVER_SNS,
  CHANGEOVER_SNS,
  OPEN_HOMEWORK,
  OPEN_SETTING,
  OPEN_CONNECT_ACADEMY,
  CONNECT_ACADEMY,
  DISCONNECT_ACADEMY,
  CLICK_HOMEWORK,
  START_ACTIVITY,
  END_ACTIVITY,
  QUIT_ACTIVITY,
};

NCORE_ENUM_NAMES(ATType, ERROR, ENTER_SCENE, USER_REGISTER_START, USER_REGISTER, USER_LOGIN_START, USER_LOGIN,
                 DAY_FIRST_LOGIN, START_CHANGEOVER_SNS, CHANGEOVER_SNS, OPEN_HOMEWORK, OPEN_SETTING,
                 OPEN_CONNECT_ACADEMY, CONNECT_ACADEMY, DISCONNECT_ACADEMY, CLICK_HOMEWORK, START_ACTIVITY,
                 END_ACTIVITY, QUIT_ACTIVITY);

// One parameter value of an event, keeping the type it was given with: each sink takes it in
// its own way.
class ATValue {
 public:
  // An enum value travels by its declared name.
  struct EnumName {
    std::string name;
    bool operator==(const EnumName&) const = default;
  };
  using Storage = std::variant<double, float, std::int64_t, std::int32_t, bool, std::string, EnumName>;

  ATValue(double v) : value_(v) {}
  ATValue(float v) : value_(v) {}
  ATValue(bool v) : value_(v) {}
  template <std::integral N>
    requires(!std::same_as<N, bool>)
  ATValue(N v) {
    if constexpr (sizeof(N) <= 4 && std::is_signed_v<N>)
      value_ = static_cast<std::int32_t>(v);
    else
      value_ = static_cast<std::int64_t>(v);
  }
  ATValue(std::string v) : value_(std::move(v)) {}
  ATValue(std::string_view v) : value_(std::string(v)) {}
  ATValue(const char* v) : value_(std::string(v ? v : "")) {}
  template <class E>
    requires std::is_enum_v<E>
  ATValue(E v) : value_(EnumName{NCore::EnumToString(v)}) {}

  const Storage& value() const { return value_; }

  // The engine's analytics service takes the value as it is (an enum by its name).
  platform::AnalyticsValue ForAnalytics() const;
  // The push provider's analytics: floating point (double, float), 64-bit integer (64- and
  // 32-bit integers), and the text of anything else ("True"/"False", an enum's name).
  platform::PushParamValue ForPush() const;

 private:
  Storage value_;
};

using ATParams = std::vector<std::pair<std::string, ATValue>>;

// Sends usage events to the engine's analytics service at once and to the push provider's
// analytics once that service is ready. Every event starts with the common user parameters:
// "Nation" (the connection country) and, while a character is current, "AcademyUser".
class AT {
 public:
  // Where the wait for the push service runs (the model's object) and where readiness is read.
  // Until both are bound, events reach only the engine's analytics.
  static void Bind(engine::Behaviour* routineHost, MobileManager* mobileManager);

  static void SendEvent(ATType type);
  static void SendEvent(ATType type, const ATParams& param);
  // USER_LOGIN with "LoginType" = the name of the sign-in kind.
  template <class E>
    requires std::is_enum_v<E>
  static void Login(E type) {
    SendEvent(ATType::USER_LOGIN, {{"LoginType", ATValue(NCore::EnumToString(type))}});
  }
  // ENTER_SCENE with "SceneName", then the event "ENTER_<scene>".
  static void EnterScene(std::string_view sceneName);
  template <class Scene>
    requires requires(const Scene& s) { s.ToString(); }
  static void EnterScene(const Scene& type) {
    EnterScene(std::string_view(type.ToString()));
  }

  static ATParams CommonParams();
  static std::vector<platform::PushParam> ToPush(const ATParams& params);
  static platform::AnalyticsParams ToAnalytics(const ATParams& params);

 private:
  static void SendToPushWhenReady(std::string name, std::vector<platform::PushParam> params);
  static engine::Routine CoPushWhenReady(engine::Ref<MobileManager> mobile, std::string name,
                                         std::vector<platform::PushParam> params);
};

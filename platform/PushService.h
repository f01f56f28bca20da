#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/runtime/Event.h"

namespace platform {

// The outcome of the push service's dependency check.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };

const char* DependencyStatusName(DependencyStatus status);

// A parameter of the push service's analytics: floating point, 64-bit integer or text.
using PushParamValue = std::variant<double, std::int64_t, std::string>;
struct PushParam {
  std::string name;
  PushParamValue value;
};

struct PushMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

// The ready service: what the app may use once the dependency check said "available".
class PushApp {
 public:
  virtual ~PushApp() = default;
  // An event for the push provider's analytics.
  virtual void LogEvent(std::string_view name, const std::vector<PushParam>& params) = 0;
};

// The push-message and analytics service of the device.
class PushService {
 public:
  virtual ~PushService() = default;

  // Checks and fixes the service's dependencies. `done` runs once, on a worker thread, with the
  // outcome; it must only publish the outcome safely for the main thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  // The service's default instance, for use once the check reported Available.
  virtual std::shared_ptr<PushApp> DefaultInstance() = 0;

  // The device's push token (raised again when it changes) and incoming messages; raised on the
  // main thread.
  engine::Event<const std::string&> TokenReceived;
  engine::Event<const PushMessage&> MessageReceived;

  // Whether the service registers the device's push token by itself at start; the settings' push
  // switch sets it. Kept across starts by the saved push setting, not by the service.
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) { tokenRegistrationOnInit_ = enabled; }
  bool tokenRegistrationOnInitEnabled() const { return tokenRegistrationOnInit_; }

  // The installed service; a DesktopPushService until another is installed. Install only while
  // nothing holds the previous one.
  static PushService& Instance();
  static std::shared_ptr<PushService> Shared();
  static void Install(std::shared_ptr<PushService> service);

 private:
  bool tokenRegistrationOnInit_ = true;
};

}  // namespace platform

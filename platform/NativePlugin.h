#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class NativeObject;

// An argument of a native call: a text, or a native object (the activity, a plugin instance).
using NativeArg = std::variant<std::string, std::shared_ptr<NativeObject>>;

// An object on the native side whose instance methods the app calls without waiting for a
// result. Results come back later as messages to a named game object (NativeMessages).
class NativeObject {
 public:
  virtual ~NativeObject() = default;
  // What the object is, for logs ("activity", the plugin class name).
  virtual std::string Describe() const = 0;
  virtual void Call(std::string_view method, const std::vector<NativeArg>& args) = 0;
};

// The app's native side: its current activity and the plugin classes packaged with it.
class NativePlugin {
 public:
  virtual ~NativePlugin() = default;
  virtual std::shared_ptr<NativeObject> CurrentActivity() = 0;
  // The instance that the named plugin class's static GetInstance() gives; null when the class
  // is not there.
  virtual std::shared_ptr<NativeObject> GetInstance(std::string_view className) = 0;

  // The installed plugin; a DesktopNativePlugin until another is installed. Install only while
  // nothing holds the previous one.
  static NativePlugin& Instance();
  static std::shared_ptr<NativePlugin> Shared();
  static void Install(std::shared_ptr<NativePlugin> plugin);
};

}  // namespace platform

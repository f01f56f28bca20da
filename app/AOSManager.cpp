/*
 * Carries requests out to the native Android plugin and brings its results back in. Init has to
 * find the plugin first; until then CallPlugin logs and drops what it is given. Results arrive as
 * a method name and a string in ReceiveMessage, which routes sign-ins to MobileManager and
 * pictures to _onLoadedPath. The permission routine works apart from the plugin.
 */
#include "app/AOSManager.h"

#include <array>

#include "app/MobileManager.h"
#include "app/Settings.h"
#include "engine/device/Application.h"
#include "engine/runtime/Debug.h"
#include "platform/Permissions.h"
#include "ui/JSONObject.h"

namespace {

constexpr double kPermissionPause = 0.1;
// The array order is the order in which the permissions are asked for.
constexpr std::array<std::string_view, 2> kAskedPermissions = {platform::Permissions::ExternalStorageWrite,
                                                                 platform::Permissions::Microphone};

}  // namespace

void AOSManager::Init(MobileManager* mobileManager) {
  _mobileManager = mobileManager;
  platform::NativePlugin& plugin = platform::NativePlugin::Instance();
  _mainContext = plugin.CurrentActivity();
  _mainPlugin = Settings::Get("plugin.class");
  _mainPluginInstance = plugin.GetInstance(_mainPlugin);
  // On this path the instance stays null, which is the state CallPlugin tests before each call.
  if (!_mainPluginInstance) {
    engine::Debug::LogWarning("Native plugin class " + _mainPlugin + " not found; sign-in and pictures are unavailable");
    return;
  }
  _mainPluginInstance->Call("SetContext", {_mainContext});
  if (_mainContext) _mainContext->Call("SetMainPlugin", {_mainPluginInstance});
}

void AOSManager::CallPlugin(std::string_view method, std::vector<std::string> args) {
  if (!_mainPluginInstance) {
    engine::Debug::LogWarning("Native plugin call " + std::string(method) + " dropped: no plugin");
    return;
  }
  // Each string becomes one native argument in the same order; an empty list makes a call without
  // arguments.
  std::vector<platform::NativeArg> nativeArgs(args.begin(), args.end());
  _mainPluginInstance->Call(method, nativeArgs);
}

engine::Routine AOSManager::CheckPermissions() {
  for (std::string_view permission : kAskedPermissions) {
    platform::Permissions& permissions = platform::Permissions::Instance();
    // A permission already granted is not requested again, but its pauses still run, so the two
    // permissions take at least 4 x 0.1 = 0.4 seconds.
    if (!permissions.HasUserAuthorizedPermission(permission)) permissions.RequestUserPermission(permission);
    // Gives the system dialog time to take the focus. Without this pause the focus test could pass
    // before the dialog appears, and the next request would follow at once.
    co_await engine::Seconds(kPermissionPause);
    // A named awaiter: GCC 12 destroys a temporary inside a co_await expression twice.
    auto focused = engine::Until([] { return engine::Application::isFocused(); });
    co_await focused;
    co_await engine::Seconds(kPermissionPause);
  }
}

// Names have to match exactly. True means that a handler was found, not that it could read its
// data.
bool AOSManager::ReceiveMessage(std::string_view method, const std::string& arg) {
  if (method == "OnComplete_SnsSignIn") {
    OnComplete_SnsSignIn(arg);
  } else if (method == "OnComplete_GoogleSignIn") {
    OnComplete_GoogleSignIn(arg);
  } else if (method == "OnComplete_GetPicture") {
    OnComplete_GetPicture(arg);
  } else if (method == "OnComplete_LoadGallery") {
    OnComplete_LoadGallery(arg);
  } else {
    return false;
  }
  return true;
}

void AOSManager::OnComplete_SnsSignIn(const std::string& data) {
  if (_mobileManager) _mobileManager->OnComplete_SnsSignIn(data, false);
}

void AOSManager::OnComplete_GoogleSignIn(const std::string& data) {
  auto json = JSONObject::Parse(data);
  // Data that cannot be parsed ends here, and MobileManager is not called.
  if (!json) {
    engine::Debug::LogWarning("Google sign-in result is not a JSON object");
    return;
  }
  if (_mobileManager) _mobileManager->OnComplete_GoogleSignIn(json->GetStr("uid"), json->GetStr("email"));
}

void AOSManager::OnComplete_GetPicture(const std::string& data) {
  // Here the whole string is the path, whereas a gallery result wraps it in JSON under "path".
  if (_onLoadedPath) _onLoadedPath(data);
}

void AOSManager::OnComplete_LoadGallery(const std::string& data) {
  auto json = JSONObject::Parse(data);
  if (!json) {
    engine::Debug::LogWarning("Gallery result is not a JSON object");
    return;
  }
  if (_onLoadedPath) _onLoadedPath(json->GetStr("path"));
}

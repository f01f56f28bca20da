#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "platform/NativeMessages.h"
#include "platform/NativePlugin.h"

class MobileManager;

// The Android side of the platform bridge: calls into the native plugin, and the object named
// "AOSManager" that the plugin sends its results to by method name.
class AOSManager : public engine::Behaviour, public platform::MessageReceiver {
  ENGINE_COMPONENT(AOSManager)

 public:
  engine::Ref<MobileManager> _mobileManager;
  std::shared_ptr<platform::NativeObject> _mainContext;
  std::string _mainPlugin;  // the plugin class name, a setting
  std::shared_ptr<platform::NativeObject> _mainPluginInstance;
  // The pending picture result; the last one set receives every later picture.
  engine::Action<std::string> _onLoadedPath;

  // Finds the plugin, hands it the activity and the activity the plugin.
  void Init(MobileManager* mobileManager);
  // Calls an instance method of the plugin without waiting for a result.
  void CallPlugin(std::string_view method, std::vector<std::string> args = {});

  // Asks for the storage and then the microphone permission, each time waiting while the
  // system's dialog holds the input focus.
  engine::Routine CheckPermissions();

  bool ReceiveMessage(std::string_view method, const std::string& arg) override;
  void OnComplete_SnsSignIn(const std::string& data);
  void OnComplete_GoogleSignIn(const std::string& data);
  void OnComplete_GetPicture(const std::string& data);
  void OnComplete_LoadGallery(const std::string& data);

  bool WantsUpdate() const override { return false; }
};

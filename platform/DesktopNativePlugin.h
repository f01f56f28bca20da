#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NativePlugin.h"

namespace platform {

// The native side on this machine: there is no phone plugin, so every call is recorded (tests
// read them) and answers are sent by whoever plays the plugin's part, through NativeMessages.
// A toast is written to the log. Once told a picture file, it plays the camera and the gallery
// itself: each picture call is answered with that file, as if the learner had picked it.
class DesktopNativePlugin : public NativePlugin {
 public:
  struct Call {
    std::string target;  // "activity", or the plugin class name
    std::string method;
    std::vector<std::string> args;  // texts as they are, objects by Describe()
  };

  // pluginClass names the one plugin class that exists; empty accepts any class name.
  explicit DesktopNativePlugin(std::string pluginClass = {});

  std::shared_ptr<NativeObject> CurrentActivity() override;
  std::shared_ptr<NativeObject> GetInstance(std::string_view className) override;

  // The object the plugin's answers go to.
  static constexpr std::string_view kReceiver = "AOSManager";

  // From now on "TakePicutre" and "LoadGallery" are answered with this file; an empty path is
  // the answer of a picker closed without a choice.
  void AnswerPictures(std::string path);

  std::vector<Call> calls() const;
  // The method names called on the plugin instance, in order.
  std::vector<std::string> pluginMethods() const;
  void ClearCalls();

 private:
  class Object;
  // Shared with the objects handed out, which may outlive the plugin.
  struct CallLog {
    std::mutex mutex;
    std::vector<Call> calls;
    std::optional<std::string> picture;  // the picture calls' answer, when there is one
    void Record(Call call);
  };

  std::string pluginClass_;
  std::shared_ptr<CallLog> log_;
  std::shared_ptr<Object> activity_;
  std::shared_ptr<Object> instance_;
  std::mutex mutex_;
};

}  // namespace platform

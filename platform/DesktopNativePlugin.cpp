/*
 * Plays the phone plugin on a desktop by recording calls instead of carrying them out. The
 * activity and the plugin instance are both Object values that write to one shared CallLog, which
 * the query methods read under its mutex. Picture calls are the exception: once AnswerPictures has
 * set a path, the object also queues an answer through NativeMessages, which arrives when messages
 * are next delivered, not during the call.
 */
#include "platform/DesktopNativePlugin.h"

#include "engine/json/Json.h"
#include "engine/runtime/Debug.h"
#include "platform/NativeMessages.h"

namespace platform {

// Holds the log by shared pointer and has no link back to the plugin, so an object still in use
// after the plugin is gone can go on recording.
class DesktopNativePlugin::Object : public NativeObject {
 public:
  Object(std::shared_ptr<CallLog> log, std::string name) : log_(std::move(log)), name_(std::move(name)) {}
  std::string Describe() const override { return name_; }
  void Call(std::string_view method, const std::vector<NativeArg>& args) override {
    DesktopNativePlugin::Call call{name_, std::string(method), {}};
    for (const auto& a : args) {
      if (const auto* text = std::get_if<std::string>(&a))
        call.args.push_back(*text);
      else
        call.args.push_back(std::get<std::shared_ptr<NativeObject>>(a) ? std::get<std::shared_ptr<NativeObject>>(a)->Describe()
                                                                        : "null");
    }
    // Has to come before Record, which moves the call away along with its arguments.
    if (method == "ShowToast" && !call.args.empty()) engine::Debug::Log("Toast: " + call.args.front());
    log_->Record(std::move(call));
    if (method == "TakePicutre" || method == "LoadGallery") AnswerPicture(method);
  }

 private:
  void AnswerPicture(std::string_view method) {
    std::optional<std::string> picture;
    {
      // The path is copied out under the lock so that Send runs without holding it.
      std::lock_guard lock(log_->mutex);
      picture = log_->picture;
    }
    if (!picture) return;
    if (method == "TakePicutre") {
      NativeMessages::Send(std::string(kReceiver), "OnComplete_GetPicture", *picture);
      return;
    }
    // The two answers differ in form: for "/tmp/a.png" the camera sends the bare path, while the
    // gallery sends a JSON object whose "path" is "/tmp/a.png".
    engine::json::Value result = engine::json::Value::NewObject();
    result.Set("path", engine::json::Value::Text(*picture));
    NativeMessages::Send(std::string(kReceiver), "OnComplete_LoadGallery", engine::json::Write(result));
  }

  std::shared_ptr<CallLog> log_;
  std::string name_;
};

DesktopNativePlugin::DesktopNativePlugin(std::string pluginClass)
    : pluginClass_(std::move(pluginClass)),
      log_(std::make_shared<CallLog>()),
      activity_(std::make_shared<Object>(log_, "activity")) {}

std::shared_ptr<NativeObject> DesktopNativePlugin::CurrentActivity() { return activity_; }

std::shared_ptr<NativeObject> DesktopNativePlugin::GetInstance(std::string_view className) {
  // Recorded before the name is checked, so a refused lookup also shows up in calls().
  log_->Record({std::string(className), "GetInstance", {}});
  if (!pluginClass_.empty() && className != pluginClass_) return nullptr;
  std::lock_guard lock(mutex_);
  // Asking again for the same class returns the same object. Another name replaces the stored one,
  // but handles given out earlier keep working.
  if (!instance_ || instance_->Describe() != className)
    instance_ = std::make_shared<Object>(log_, std::string(className));
  return instance_;
}

void DesktopNativePlugin::AnswerPictures(std::string path) {
  std::lock_guard lock(log_->mutex);
  log_->picture = std::move(path);
}

void DesktopNativePlugin::CallLog::Record(Call call) {
  std::lock_guard lock(mutex);
  calls.push_back(std::move(call));
}

std::vector<DesktopNativePlugin::Call> DesktopNativePlugin::calls() const {
  std::lock_guard lock(log_->mutex);
  return log_->calls;
}

std::vector<std::string> DesktopNativePlugin::pluginMethods() const {
  std::lock_guard lock(log_->mutex);
  std::vector<std::string> methods;
  for (const auto& c : log_->calls)
    if (c.target != "activity" && c.method != "GetInstance") methods.push_back(c.method);
  return methods;
}

void DesktopNativePlugin::ClearCalls() {
  std::lock_guard lock(log_->mutex);
  log_->calls.clear();
}

}  // namespace platform

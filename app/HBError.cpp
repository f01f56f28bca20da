#include "app/HBError.h"

#include <exception>

#include "app/AT.h"
#include "app/Model.h"
#include "engine/device/Application.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

namespace {

struct HookState {
  bool registered = false;
  engine::Debug::Receiver::Token token{};
  bool reporting = false;  // a report is being made on this call stack
  bool crashShown = false;
};

HookState& State() {
  static HookState state;
  return state;
}

// Runs one step of the report; a failure is logged, which the guard keeps from coming back here.
template <class Fn>
void Step(Fn&& fn) {
  try {
    fn();
  } catch (...) {
    engine::Debug::LogException(std::current_exception());
  }
}

}  // namespace

void HBError::Init() {
  HookState& s = State();
  if (s.registered) return;
  s.token = engine::Debug::logMessageReceived().Add(&HBError::LogHandler);
  s.registered = true;
}

void HBError::Shutdown() {
  HookState& s = State();
  if (s.registered) engine::Debug::logMessageReceived().Remove(s.token);
  s = HookState{};
}

bool HBError::crashAlertShown() { return State().crashShown; }

void HBError::LogHandler(const std::string& condition, const std::string& stacktrace, engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  HookState& s = State();
  if (s.reporting) return;
  Model* model = Model::instance();
  // Logged while our own error-log request is under way: most likely caused by it, and
  // reporting it would send the next request, and so on.
  if (model && model->isSendingErrorLog()) return;

  s.reporting = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{s.reporting};

  Step([&] { AT::SendEvent(ATType::ERROR, {{"Message", ATValue(condition)}}); });
  if (model) Step([&] { model->SendErrorLog(condition, stacktrace); });
  if (!s.crashShown) {
    Step([&] {
      // Closing it in any way ends the app: there is nothing sound left to go back to.
      Alert::Show(Lt::text("APP_CRASH_HEADER"), Lt::text("APP_CRASH"), [](bool) { engine::Application::Quit(); },
                  AlertType::Yes, "im_alert");
      s.crashShown = true;
    });
  }
}

#include "net/NetContext.h"

#include "engine/runtime/Debug.h"

namespace {

// Until the alert box is wired an alert can only be logged; it is never closed, so no
// error-level action runs behind the learner's back.
class LoggingNetUi : public INetUi {
 public:
  void ShowAlert(NetAlert alert) override {
    engine::Debug::LogWarning("Alert (no alert box wired): " + alert.text);
  }
  void SignOut() override { engine::Debug::LogWarning("Sign-out asked for, but no model is wired"); }
};

INetState* g_state = nullptr;
INetUi* g_ui = nullptr;

LoggingNetUi& DefaultUi() {
  static LoggingNetUi ui;
  return ui;
}

}  // namespace

NetStateRecord& NetContext::DefaultState() {
  static NetStateRecord record;
  return record;
}

INetState& NetContext::State() { return g_state ? *g_state : DefaultState(); }
INetUi& NetContext::Ui() { return g_ui ? *g_ui : DefaultUi(); }
void NetContext::SetState(INetState* state) { g_state = state; }
void NetContext::SetUi(INetUi* ui) { g_ui = ui; }

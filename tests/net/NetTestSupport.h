#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/NetContext.h"
#include "net/ResPacket.h"

namespace net_test {

// Alerts are kept open until a test closes them.
class RecordingNetUi : public INetUi {
 public:
  std::vector<NetAlert> alerts;
  int signOuts = 0;

  void ShowAlert(NetAlert alert) override { alerts.push_back(std::move(alert)); }
  void SignOut() override { ++signOuts; }

  void CloseLast(bool yes) {
    NetAlert alert = alerts.back();
    if (alert.onClose) alert.onClose(yes);
  }
};

// Installs a fresh state record, a recording UI and a reply receiver for one test.
class ScopedNet {
 public:
  NetStateRecord state;
  RecordingNetUi ui;
  std::vector<std::shared_ptr<ResPacket>> received;

  ScopedNet() {
    NetContext::SetState(&state);
    NetContext::SetUi(&ui);
    ResPacket::SetReceiver([this](std::shared_ptr<ResPacket> p) { received.push_back(std::move(p)); });
  }
  ~ScopedNet() {
    NetContext::SetState(nullptr);
    NetContext::SetUi(nullptr);
    ResPacket::SetReceiver(nullptr);
  }
  ScopedNet(const ScopedNet&) = delete;
  ScopedNet& operator=(const ScopedNet&) = delete;

  void SignIn(std::string uid, std::int64_t instituteCode = 0) {
    NetUser user;
    user.uid = std::move(uid);
    user.instituteCode = instituteCode;
    state.userInfo = user;
  }
};

}  // namespace net_test

#pragma once

#include <functional>

#include "net/NetContext.h"

// The backend client's alerts on the app's alert box. The model installs one with
// NetContext::SetUi and gives it its sign-out.
class AlertNetUi : public INetUi {
 public:
  // Signs out and returns to the login scene.
  std::function<void()> signOut;

  void ShowAlert(NetAlert alert) override;
  void SignOut() override;
};

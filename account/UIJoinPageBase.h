#pragma once

#include <string>

#include "engine/runtime/Event.h"
#include "ui/UIPopup.h"

// The e-mail sign-up wizard as the login page uses it; the wizard itself is built on its own and
// placed in the login page's template when it exists.
class UIJoinPageBase : public UIPopup {
 public:
  // Told once the account is made or the held guest is linked: whether it was linked, the
  // e-mail and the password.
  using SuccessHandler = engine::Action<bool, std::string, std::string>;

  virtual void SetData(SuccessHandler onSuccess) = 0;
};

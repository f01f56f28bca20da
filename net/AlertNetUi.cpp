/*
 * Shows network alerts in the app's alert box, with a single button when noLabel is empty, and
 * passes sign-out requests to the installed callback.
 */
#include "net/AlertNetUi.h"

#include <utility>

#include "engine/runtime/Debug.h"
#include "ui/Alert.h"

void AlertNetUi::ShowAlert(NetAlert alert) {
  const AlertType type = alert.noLabel.empty() ? AlertType::Yes : AlertType::YesNo;
  Alert::Show(alert.title, alert.text, alert.yesLabel, alert.noLabel, std::move(alert.onClose), type);
}

void AlertNetUi::SignOut() {
  if (signOut)
    signOut();
  else
    engine::Debug::LogWarning("Sign-out asked for, but no sign-out is wired");
}

#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Permissions.h"

namespace platform {

// Permissions on this machine, where the app may use everything: all are granted unless a test
// denies one. Asking for one that is not granted opens a stand-in dialog that takes the app's
// input focus (engine Application focus) until Answer closes it, as the phone's dialog does.
// Main thread only.
class DesktopPermissions : public Permissions {
 public:
  bool HasUserAuthorizedPermission(std::string_view permission) override;
  void RequestUserPermission(std::string_view permission) override;

  void SetGranted(std::string_view permission, bool granted);
  // The permission whose dialog is open, if any.
  std::optional<std::string> openDialog() const { return dialog_; }
  // Closes the open dialog with the user's answer and gives the focus back to the app.
  void Answer(bool grant);
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  std::set<std::string, std::less<>> denied_;
  std::optional<std::string> dialog_;
  std::vector<std::string> requests_;
};

}  // namespace platform

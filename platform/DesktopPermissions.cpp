/*
 * Simulates permission prompts with a set of denied names and at most one open dialog, which holds
 * the app's focus until Answer.
 */
#include "platform/DesktopPermissions.h"

#include "engine/device/Application.h"
#include "engine/runtime/Debug.h"

namespace platform {

bool DesktopPermissions::HasUserAuthorizedPermission(std::string_view permission) {
  return denied_.find(permission) == denied_.end();
}

void DesktopPermissions::RequestUserPermission(std::string_view permission) {
  requests_.emplace_back(permission);
  // The request is already recorded, so one made while a dialog is open shows in requests() but is
  // not queued.
  if (HasUserAuthorizedPermission(permission) || dialog_) return;
  dialog_ = std::string(permission);
  engine::Application::SetFocus(false);
}

void DesktopPermissions::SetGranted(std::string_view permission, bool granted) {
  if (granted) {
    if (auto it = denied_.find(permission); it != denied_.end()) denied_.erase(it);
  } else {
    denied_.emplace(permission);
  }
}

void DesktopPermissions::Answer(bool grant) {
  if (!dialog_) {
    engine::Debug::LogWarning("Permission answer given while no dialog is open");
    return;
  }
  // The answer is stored and the dialog closed before focus returns, so code that reacts to the
  // focus sees the final state.
  SetGranted(*dialog_, grant);
  dialog_.reset();
  engine::Application::SetFocus(true);
}

}  // namespace platform

/*
 * Keeps the process's one permissions object in a function-local static, makes the desktop one on
 * first use, and puts it back when null is installed.
 */
#include "platform/Permissions.h"

#include "platform/DesktopPermissions.h"

namespace platform {

namespace {

std::shared_ptr<Permissions>& Installed() {
  static std::shared_ptr<Permissions> permissions;
  return permissions;
}

}  // namespace

Permissions& Permissions::Instance() {
  if (!Installed()) Installed() = std::make_shared<DesktopPermissions>();
  return *Installed();
}

void Permissions::Install(std::shared_ptr<Permissions> permissions) {
  Installed() = permissions ? std::move(permissions) : std::make_shared<DesktopPermissions>();
}

}  // namespace platform

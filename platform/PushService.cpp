/*
 * Holds the process-wide push service behind a mutex and makes the desktop one on first request;
 * Shared and Install take the same lock, so a lookup cannot meet a half-done replacement.
 */
#include "platform/PushService.h"

#include <mutex>

#include "platform/DesktopPushService.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::shared_ptr<PushService> g_service;

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, since the switch returns for each of them.
  return "UnavailableOther";
}

std::shared_ptr<PushService> PushService::Shared() {
  std::lock_guard lock(g_mutex);
  if (!g_service) g_service = std::make_shared<DesktopPushService>();
  return g_service;
}

// The temporary shared_ptr ends here, so the reference relies on another owner, normally
// g_service.
PushService& PushService::Instance() { return *Shared(); }

void PushService::Install(std::shared_ptr<PushService> service) {
  std::lock_guard lock(g_mutex);
  g_service = service ? std::move(service) : std::make_shared<DesktopPushService>();
}

}  // namespace platform

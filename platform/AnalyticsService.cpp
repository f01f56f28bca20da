/*
 * Holds the process-wide analytics service, created on first use or replaced through Install, and
 * the desktop version that records events under its own lock.
 */
#include "platform/AnalyticsService.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::shared_ptr<AnalyticsService> g_service;

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
  std::lock_guard lock(g_mutex);
  if (!g_service) g_service = std::make_shared<DesktopAnalyticsService>();
  // The reference lives only as long as the service stays installed, so fetch it anew and don't
  // keep it across Install.
  return *g_service;
}

void AnalyticsService::Install(std::shared_ptr<AnalyticsService> service) {
  std::lock_guard lock(g_mutex);
  g_service = service ? std::move(service) : std::make_shared<DesktopAnalyticsService>();
}

void DesktopAnalyticsService::CustomEvent(std::string_view name, const AnalyticsParams& params) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(name), params});
}

std::vector<AnalyticsEvent> DesktopAnalyticsService::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void DesktopAnalyticsService::Clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace platform

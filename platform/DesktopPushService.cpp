/*
 * Simulates dependency checks on threads of their own and collects logged events in App, whose
 * mutex guards them.
 */
#include "platform/DesktopPushService.h"

namespace platform {

class DesktopPushService::App : public PushApp {
 public:
  void LogEvent(std::string_view name, const std::vector<PushParam>& params) override {
    std::lock_guard lock(mutex);
    events.push_back({std::string(name), params});
  }
  mutable std::mutex mutex;
  std::vector<LoggedEvent> events;
};

DesktopPushService::DesktopPushService(DependencyStatus status, std::chrono::milliseconds checkDelay)
    : status_(status), delay_(checkDelay), app_(std::make_shared<App>()) {}

DesktopPushService::~DesktopPushService() { WaitForChecks(); }

void DesktopPushService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  ++checksStarted_;
  std::lock_guard lock(threadsMutex_);
  // Status, delay and callback are copied or moved into the thread, so it does not read the
  // service's fields. The callback runs on this thread, not the caller's.
  threads_.emplace_back([status = status_, delay = delay_, done = std::move(done)] {
    std::this_thread::sleep_for(delay);
    if (done) done(status);
  });
}

std::shared_ptr<PushApp> DesktopPushService::DefaultInstance() { return app_; }

std::vector<DesktopPushService::LoggedEvent> DesktopPushService::loggedEvents() const {
  std::lock_guard lock(app_->mutex);
  return app_->events;
}

void DesktopPushService::WaitForChecks() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(threadsMutex_);
    // Taking the threads out first lets the joins run unlocked; with the lock held, a callback
    // starting another check would block and the join would never end.
    threads.swap(threads_);
  }
  for (auto& t : threads)
    if (t.joinable()) t.join();
}

}  // namespace platform


#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/PushService.h"

namespace platform {

// The push service on this machine. The dependency check runs on its own thread and reports
// after a short delay, as the device's service does; tests choose the outcome and deliver
// tokens and messages. Analytics events are kept in memory.
class DesktopPushService : public PushService {
 public:
  struct LoggedEvent {
    std::string name;
    std::vector<PushParam> params;
  };

  explicit DesktopPushService(DependencyStatus status = DependencyStatus::Available,
                              std::chrono::milliseconds checkDelay = std::chrono::milliseconds(20));
  ~DesktopPushService() override;  // waits for running checks

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  std::shared_ptr<PushApp> DefaultInstance() override;

  // Main thread, as the device's service raises them.
  void DeliverToken(const std::string& token) { TokenReceived.Invoke(token); }
  void DeliverMessage(const PushMessage& message) { MessageReceived.Invoke(message); }

  std::vector<LoggedEvent> loggedEvents() const;
  int checksStarted() const { return checksStarted_.load(); }
  // Blocks until every check started so far has reported.
  void WaitForChecks();

 private:
  class App;

  DependencyStatus status_;
  std::chrono::milliseconds delay_;
  std::shared_ptr<App> app_;
  std::mutex threadsMutex_;
  std::vector<std::thread> threads_;
  std::atomic<int> checksStarted_{0};
};

}  // namespace platform

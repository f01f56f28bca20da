#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A parameter value as the engine's analytics service takes it.
using AnalyticsValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
};

// The engine's analytics service: custom events with named parameters.
class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void CustomEvent(std::string_view name, const AnalyticsParams& params) = 0;

  // The installed service; a DesktopAnalyticsService until another is installed.
  static AnalyticsService& Instance();
  // Null installs a fresh desktop service.
  static void Install(std::shared_ptr<AnalyticsService> service);
};

// This machine has no analytics backend: events are kept in memory, where tests read them.
class DesktopAnalyticsService : public AnalyticsService {
 public:
  void CustomEvent(std::string_view name, const AnalyticsParams& params) override;
  std::vector<AnalyticsEvent> events() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace platform

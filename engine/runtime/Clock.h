#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/runtime/DateTime.h"

namespace engine {

// Where "now" comes from. Implementations must be safe to call from any thread.
class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // The current instant in UTC, as DateTime ticks.
  virtual std::int64_t UtcTicks() const = 0;
  // Local time minus UTC at the given UTC instant.
  virtual TimeSpan UtcOffset(std::int64_t utcTicks) const = 0;
};

// The system clock and the process's local time zone (TZ, else /etc/localtime).
class SystemClock final : public ClockSource {
 public:
  SystemClock();
  std::int64_t UtcTicks() const override;
  TimeSpan UtcOffset(std::int64_t utcTicks) const override;
};

// A clock that stands still until told otherwise, with a fixed local offset; for tests.
class FixedClock final : public ClockSource {
 public:
  explicit FixedClock(DateTime utc = DateTime(2024, 1, 1), TimeSpan localOffset = TimeSpan::Zero);

  void SetUtc(DateTime utc);
  // Sets the instant whose local time (with the current offset) is the given one.
  void SetLocal(DateTime local);
  void Advance(TimeSpan span);
  void SetLocalOffset(TimeSpan offset);

  std::int64_t UtcTicks() const override;
  TimeSpan UtcOffset(std::int64_t utcTicks) const override;

 private:
  std::atomic<std::int64_t> utcTicks_;
  std::atomic<std::int64_t> offsetTicks_;
};

// The installed source of the current time. The system clock is installed until a test
// installs its own.
class Clock {
 public:
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

  // Null brings the system clock back.
  static void Install(std::shared_ptr<ClockSource> source);
  static std::shared_ptr<ClockSource> Installed();

  static DateTime UtcNow();
  static DateTime Now();
  static TimeSpan UtcOffset();  // of local time, now

  static std::int64_t UnixSeconds();       // whole seconds since 1970-01-01 UTC, rounded down
  static std::int64_t UnixMilliseconds();

  // Conversions between UTC and local date-times by the installed clock's zone. Both throw
  // std::out_of_range when the result leaves years 1..9999.
  static DateTime ToLocal(DateTime utc);
  static DateTime ToUtc(DateTime local);
  static DateTime FromUnixSeconds(std::int64_t seconds);  // as a UTC date-time
};

}  // namespace engine

/*
 * Answers questions about the current time through one process-wide ClockSource, kept with its
 * mutex in a function-local static. Callers copy the shared_ptr under the lock and query the
 * source after releasing it, so a source can be replaced while another thread still uses the old
 * one. Instants are UTC ticks of 100 ns; local readings come from adding the source's offset for
 * that instant. The now-functions of DateTime forward here too.
 */
#include "engine/runtime/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

struct Installed {
  std::mutex mutex;
  std::shared_ptr<ClockSource> source = std::make_shared<SystemClock>();
};

Installed& State() {
  static Installed state;
  return state;
}

std::shared_ptr<ClockSource> Current() {
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.source;
}

// Rounds down where plain division truncates toward zero: -1 tick over 10,000,000 gives -1, not 0,
// so an instant just before 1970 falls in the second it belongs to.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

// POSIX does not require localtime_r to read the time zone setting itself, so it is loaded here.
SystemClock::SystemClock() { tzset(); }

std::int64_t SystemClock::UtcTicks() const {
  using namespace std::chrono;
  auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return Clock::UnixEpochTicks + since / 100;
}

TimeSpan SystemClock::UtcOffset(std::int64_t utcTicks) const {
  std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - Clock::UnixEpochTicks, TimeSpan::TicksPerSecond));
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return TimeSpan::Zero;
  // tm_gmtoff counts seconds east of UTC, daylight saving included.
  return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

FixedClock::FixedClock(DateTime utc, TimeSpan localOffset)
    : utcTicks_(utc.Ticks()), offsetTicks_(localOffset.Ticks()) {}

void FixedClock::SetUtc(DateTime utc) { utcTicks_ = utc.Ticks(); }

void FixedClock::SetLocal(DateTime local) { utcTicks_ = (local - TimeSpan(offsetTicks_.load())).Ticks(); }

void FixedClock::Advance(TimeSpan span) { utcTicks_ = DateTime(utcTicks_.load()).Add(span).Ticks(); }

void FixedClock::SetLocalOffset(TimeSpan offset) { offsetTicks_ = offset.Ticks(); }

std::int64_t FixedClock::UtcTicks() const { return utcTicks_.load(); }

TimeSpan FixedClock::UtcOffset(std::int64_t) const { return TimeSpan(offsetTicks_.load()); }

void Clock::Install(std::shared_ptr<ClockSource> source) {
  // Replaced before it is stored, because the callers of Current() dereference the pointer without
  // a test.
  if (!source) source = std::make_shared<SystemClock>();
  auto& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.source = std::move(source);
}

std::shared_ptr<ClockSource> Clock::Installed() { return Current(); }

DateTime Clock::UtcNow() { return DateTime(Current()->UtcTicks()); }

DateTime Clock::Now() {
  // One copy serves both calls; a second Current() could return another clock if Install ran in
  // between.
  auto source = Current();
  std::int64_t utc = source->UtcTicks();
  return DateTime(utc).Add(source->UtcOffset(utc));
}

TimeSpan Clock::UtcOffset() {
  auto source = Current();
  return source->UtcOffset(source->UtcTicks());
}

std::int64_t Clock::UnixSeconds() {
  return FloorDiv(Current()->UtcTicks() - UnixEpochTicks, TimeSpan::TicksPerSecond);
}

std::int64_t Clock::UnixMilliseconds() {
  return FloorDiv(Current()->UtcTicks() - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

DateTime Clock::ToLocal(DateTime utc) { return utc.Add(Current()->UtcOffset(utc.Ticks())); }

DateTime Clock::ToUtc(DateTime local) {
  auto source = Current();
  // The offset depends on the UTC instant we are looking for: guess with the offset at the local
  // reading, then correct once, which settles every case but the hour a clock change skips.
  std::int64_t guess = local.Ticks() - source->UtcOffset(local.Ticks()).Ticks();
  // Say the zone goes from -5 h to -4 h at 07:00 UTC and local is 03:30: the first offset is -5 h,
  // the guess 08:30 UTC, the offset there -4 h, and the result 07:30 UTC.
  std::int64_t offset = source->UtcOffset(guess).Ticks();
  return local.Subtract(TimeSpan(offset));
}

DateTime Clock::FromUnixSeconds(std::int64_t seconds) {
  constexpr std::int64_t maxSeconds = (DateTime::MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
  constexpr std::int64_t minSeconds = -UnixEpochTicks / TimeSpan::TicksPerSecond;
  // Tested before the multiplication, which therefore cannot overflow.
  if (seconds < minSeconds || seconds > maxSeconds) throw std::out_of_range("Unix time out of range");
  return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond);
}

DateTime DateTime::Now() { return Clock::Now(); }
DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Today() { return Clock::Now().Date(); }

}  // namespace engine

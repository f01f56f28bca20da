#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A text that does not match the date-time format it is parsed against, or a format text that
// cannot be used.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A signed length of time in 100-nanosecond ticks.
class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  // Components may be of any sign and size; throws std::out_of_range when the total overflows.
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  // Rounded to the nearest tick; throws std::out_of_range for NaN or a value out of range.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  constexpr std::int64_t Ticks() const { return ticks_; }
  // Whole components, truncated toward zero and carrying the sign of the span.
  constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  TimeSpan Duration() const;  // the absolute value
  TimeSpan operator-() const;
  TimeSpan operator+(TimeSpan other) const;  // throw std::out_of_range on overflow
  TimeSpan operator-(TimeSpan other) const;

  constexpr auto operator<=>(const TimeSpan&) const = default;

  static const TimeSpan Zero;

 private:
  std::int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{};

// A calendar date and time of day with 100-nanosecond ticks counted from 0001-01-01 00:00:00
// (proleptic Gregorian calendar, years 1 to 9999). It carries no time zone: Now() gives local
// time, UtcNow() the time in UTC, and arithmetic ignores daylight-saving changes.
//
// Custom format texts use these specifiers (the invariant culture's):
//   yyyy (4 digits), yyy (at least 3), yy (2, years 1950-2049 when parsed), y;
//   MM, M, MMM (Jan), MMMM (January); dd, d, ddd (Mon), dddd (Monday);
//   HH, H (0-23); hh, h (1-12) with tt (AM/PM) or t (A/P); mm, m; ss, s;
//   f..fffffff (exactly that many fraction digits), F..FFFFFFF (trailing zeros dropped when
//   formatted, and a '.' just before them is dropped too when nothing is left; when parsing, the
//   '.' and 1 to that many digits are optional together);
//   'quoted' or "quoted" literal text, \c for one literal character, %c for a one-letter format;
//   any other character stands for itself. Zone specifiers (z, K) and eras are not supported.
// A one-letter format is a standard format: d (MM/dd/yyyy), D (dddd, dd MMMM yyyy), g, G (the
// general form "MM/dd/yyyy HH:mm:ss"), s (yyyy-MM-ddTHH:mm:ss), o and O (round trip with seven
// fraction digits), t (HH:mm), T (HH:mm:ss).
class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  // The fixed format of dates the server sends and the app stores.
  static constexpr std::string_view DefaultFormat = "yyyy-MM-dd HH:mm:ss.FFF";
  static constexpr std::string_view SecondsFormat = "yyyy-MM-dd HH:mm:ss";
  static constexpr std::string_view GeneralFormat = "MM/dd/yyyy HH:mm:ss";

  constexpr DateTime() = default;  // MinValue
  // Throws std::out_of_range outside 0..MaxTicks.
  constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime ticks out of range");
  }
  // Throws std::out_of_range for a field out of its range (a 30th of February, hour 24, ...).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0);

  static const DateTime MinValue;
  static const DateTime MaxValue;

  // "Now" from the installed clock (engine/runtime/Clock.h).
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();  // Now() at midnight

  static bool IsLeapYear(int year);        // throws std::out_of_range outside 1..9999
  static int DaysInMonth(int year, int month);

  std::int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
  engine::DayOfWeek DayOfWeek() const;
  int DayOfYear() const;  // 1..366
  DateTime Date() const;  // the same day at midnight
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  // Each throws std::out_of_range when the result leaves years 1..9999.
  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(std::int64_t ticks) const;
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddHours(double hours) const;
  DateTime AddDays(double days) const;
  DateTime AddMonths(int months) const;  // the day is clipped to the end of a shorter month
  DateTime AddYears(int years) const;
  TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime Subtract(TimeSpan span) const;

  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Subtract(span); }
  TimeSpan operator-(DateTime other) const { return Subtract(other); }
  DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
  DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }
  constexpr auto operator<=>(const DateTime&) const = default;

  // The general form, "MM/dd/yyyy HH:mm:ss".
  std::string ToString() const;
  // An empty format gives the general form. Throws FormatError for a format that cannot be used.
  std::string ToString(std::string_view format) const;

  // The whole text must match the format; anything else throws FormatError with the reason.
  // Fields the format leaves out take today's date and midnight.
  static DateTime ParseExact(std::string_view text, std::string_view format);
  static bool TryParseExact(std::string_view text, std::string_view format, DateTime& result);

  // The forgiving parse for dates whose form is not fixed: "yyyy-MM-dd", "yyyy/MM/dd" or
  // "yyyy.MM.dd", and "M/d/yyyy" (the general form), each optionally followed by a space or "T"
  // and "H:mm", "H:mm:ss" or "H:mm:ss.fffffff", optionally "AM"/"PM", and after an ISO date
  // optionally "Z" or "+hh:mm" (such a time is converted to local time). Surrounding white
  // space is ignored. Throws FormatError.
  static DateTime Parse(std::string_view text);
  static bool TryParse(std::string_view text, DateTime& result);

 private:
  std::int64_t ticks_ = 0;
};

inline constexpr DateTime DateTime::MinValue{};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks};

const char* DayOfWeekName(DayOfWeek day);

}  // namespace engine

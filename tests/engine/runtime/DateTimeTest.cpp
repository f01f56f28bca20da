/*
 * Checks DateTime, TimeSpan and Clock against fixed tables of instants, texts and formats. Values
 * are built from fields or ticks, then compared through the field getters, the arithmetic,
 * ToString and the parse calls, so an error in the calendar code shows up in several tests at
 * once. Tests that depend on the current time or the local offset install a FixedClock through the
 * fixture, and TearDown puts the system clock back. One test instead compares the system clock
 * with the C library. Out-of-range values are expected to throw std::out_of_range, and bad texts
 * or formats FormatError.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "engine/runtime/Clock.h"
#include "engine/runtime/DateTime.h"

namespace engine {
namespace {

// The tables below show what this format takes: two-digit fields, a space between date and time,
// and an optional point followed by one to three fraction digits.
constexpr std::string_view kDefault = DateTime::DefaultFormat;

// Each test that needs "now" installs a fixed clock; none leaks it to the next.
class DateTimeTest : public ::testing::Test {
 protected:
  // The clock is process-wide state, and installing null selects the system clock. Without this, a
  // later test would go on reading the frozen time.
  void TearDown() override { Clock::Install(nullptr); }

  // The returned pointer refers to the installed clock itself, so a test can call Advance or
  // SetLocalOffset on it and see DateTime::Now change without installing it again.
  std::shared_ptr<FixedClock> InstallFixed(DateTime utc, TimeSpan offset) {
    auto clock = std::make_shared<FixedClock>(utc, offset);
    Clock::Install(clock);
    return clock;
  }
};

TEST_F(DateTimeTest, KnownInstantsHaveTheirTicksAndFields) {
  struct Case {
    DateTime value;
    std::int64_t ticks;
    int year, month, day, dayOfYear;
    DayOfWeek weekday;
  };
  // Ticks are 100 ns units counted from 0001-01-01, so a day is 864000000000 of them. 1970-01-01
  // is 719162 days in, which gives 621355968000000000. The day-of-year column covers both year
  // lengths: 29 February is 31 + 29 = 60, and 31 December is 365 in 2023 but 366 in 2024.
  const Case cases[] = {
      {DateTime(1, 1, 1), 0, 1, 1, 1, 1, DayOfWeek::Monday},
      {DateTime(1970, 1, 1), Clock::UnixEpochTicks, 1970, 1, 1, 1, DayOfWeek::Thursday},
      {DateTime(2000, 1, 1), 630822816000000000, 2000, 1, 1, 1, DayOfWeek::Saturday},
      {DateTime(2024, 2, 29), 638447616000000000, 2024, 2, 29, 60, DayOfWeek::Thursday},
      {DateTime(2023, 12, 31), 638395776000000000, 2023, 12, 31, 365, DayOfWeek::Sunday},
      {DateTime(2024, 12, 31), 638712000000000000, 2024, 12, 31, 366, DayOfWeek::Tuesday},
      {DateTime(9999, 12, 31), 3155378112000000000, 9999, 12, 31, 365, DayOfWeek::Friday},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticks);
    EXPECT_EQ(c.value.Ticks(), c.ticks);
    EXPECT_EQ(c.value.Year(), c.year);
    EXPECT_EQ(c.value.Month(), c.month);
    EXPECT_EQ(c.value.Day(), c.day);
    EXPECT_EQ(c.value.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(c.value.DayOfWeek(), c.weekday);
  }
}

// The range is closed at both ends: tick 0 is the first valid value, and MaxTicks is the last tick
// before year 10000. One step past either end has to throw rather than wrap or clamp.
TEST_F(DateTimeTest, MinAndMaxValue) {
  EXPECT_EQ(DateTime::MinValue.Ticks(), 0);
  EXPECT_EQ(DateTime(), DateTime::MinValue);
  EXPECT_EQ(DateTime::MinValue.ToString(kDefault), "0001-01-01 00:00:00");
  EXPECT_EQ(DateTime::MaxValue.ToString("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
  EXPECT_THROW(DateTime::MaxValue.AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue.AddMonths(-1), std::out_of_range);
  // 1e300 days does not fit a 64-bit tick count, and casting such a double to an integer is
  // undefined in C++. The range therefore has to be tested while the value is still a double.
  EXPECT_THROW(DateTime::MaxValue.AddDays(1e300), std::out_of_range);
}

// Walking day by day from year 1 to 9999 must step through the calendar one valid date at a
// time and agree with construction from the fields.
TEST_F(DateTimeTest, EveryDayFollowsTheCalendar) {
  DateTime day = DateTime::MinValue;
  int y = 1, m = 1, d = 1;
  // ASSERT rather than EXPECT stops at the first wrong day; otherwise one slip could repeat
  // through more than three million iterations.
  for (;;) {
    ASSERT_EQ(day.Year(), y);
    ASSERT_EQ(day.Month(), m);
    ASSERT_EQ(day.Day(), d);
    ASSERT_EQ(DateTime(y, m, d), day);
    // The exit comes before the step because adding a day to 9999-12-31 would pass MaxTicks and
    // throw.
    if (y == 9999 && m == 12 && d == 31) break;
    // The Gregorian rule is written out here instead of calling IsLeapYear, so the walk does not
    // depend on the code under test. 1900 is divisible by 100 but not by 400 and is a common year;
    // 2000 is a leap year.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int length = m == 2 ? (leap ? 29 : 28) : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31;
    if (++d > length) {
      d = 1;
      if (++m > 12) m = 1, ++y;
    }
    // Whole ticks keep the step exact, with no floating-point day count involved.
    day = day.AddTicks(TimeSpan::TicksPerDay);
  }
}

TEST_F(DateTimeTest, LeapYearsAndInvalidFields) {
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
  EXPECT_NO_THROW(DateTime(2000, 2, 29));
  struct Bad {
    int y, mo, d, h, mi, s, ms;
  };
  // Each row breaks a single field and keeps the others valid, so a throw can be put down to that
  // field. Hour 24, second 60 and millisecond 1000 are refused, not carried into the next unit.
  const Bad bad[] = {
      {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},
      {10000, 1, 1, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0},
      {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, -1, 0, 0, 0},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(std::to_string(b.y) + "-" + std::to_string(b.mo) + "-" + std::to_string(b.d));
    EXPECT_THROW(DateTime(b.y, b.mo, b.d, b.h, b.mi, b.s, b.ms), std::out_of_range);
  }
}

TEST_F(DateTimeTest, Arithmetic) {
  DateTime t(2023, 12, 31, 23, 59, 59, 500);
  // Half a second added to 23:59:59.500 carries through every field up to the year.
  EXPECT_EQ(t.AddSeconds(0.5), DateTime(2024, 1, 1));
  EXPECT_EQ(t.AddDays(60).Date(), DateTime(2024, 2, 29));
  // Adding months or years keeps the day where it exists and otherwise falls back to the last day
  // of the target month: 31 January plus one month gives 29 February in 2024, and 29 February plus
  // one year gives 28 February 2025.
  EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2023, 3, 31, 8, 0, 0).AddMonths(-1), DateTime(2023, 2, 28, 8, 0, 0));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
  EXPECT_EQ(DateTime(2024, 3, 1).AddHours(-1), DateTime(2024, 2, 29, 23, 0, 0));
  // Fractions of a millisecond survive: 1.5 ms is 15000 ticks, at 10000 ticks to the millisecond.
  EXPECT_EQ(DateTime(2024, 3, 1).AddMilliseconds(1.5).Ticks() - DateTime(2024, 3, 1).Ticks(), 15000);

  // Whole days, hours and minutes of a difference, as a remaining-time label shows them.
  TimeSpan remain = DateTime(2024, 3, 7, 12, 30, 0) - DateTime(2024, 3, 5, 9, 15, 30);
  EXPECT_EQ(remain.Days(), 2);
  EXPECT_EQ(remain.Hours(), 3);
  EXPECT_EQ(remain.Minutes(), 14);
  EXPECT_EQ(remain.Seconds(), 30);
  EXPECT_DOUBLE_EQ(remain.TotalSeconds(), 2 * 86400 + 3 * 3600 + 14 * 60 + 30);

  // Whole days toward zero: 23 hours either way is 0 days, 25 hours is 1.
  DateTime now(2024, 3, 5, 12, 0, 0);
  EXPECT_EQ(static_cast<int>((now - now.AddHours(-23)).TotalDays()), 0);
  EXPECT_EQ(static_cast<int>((now - now.AddHours(23)).TotalDays()), 0);
  EXPECT_EQ(static_cast<int>((now - now.AddHours(-25)).TotalDays()), 1);
  // For a negative span each component carries the sign: minus 25 hours reads as -1 day and -1
  // hour, not as -2 days and +23 hours.
  EXPECT_EQ((now.AddHours(-25) - now).Days(), -1);
  EXPECT_EQ((now.AddHours(-25) - now).Hours(), -1);

  EXPECT_LT(now, now.AddTicks(1));
  EXPECT_EQ(now + TimeSpan::FromMinutes(90) - TimeSpan(0, 1, 30, 0), now);
  EXPECT_EQ(TimeSpan::FromSeconds(-1.5).Duration(), TimeSpan::FromMilliseconds(1500));
  EXPECT_THROW(TimeSpan::FromDays(1e20), std::out_of_range);
  // INT32_MAX days is about 1.9e21 ticks, far above the 64-bit limit of about 9.2e18, so the
  // constructor has to notice the overflow while multiplying. The next check does the same for
  // addition.
  EXPECT_THROW(TimeSpan(INT32_MAX, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(TimeSpan(INT64_MAX) + TimeSpan(1), std::out_of_range);
}

TEST_F(DateTimeTest, ParseExactAcceptsTheFixedFormat) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  // Fraction digits are read by place value, not as a count of milliseconds: .5 is 500 ms, .05 is
  // 50 ms and .123 is 123 ms.
  const Case cases[] = {
      {"2024-03-05 07:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
      {"2024-03-05 07:08:09.5", DateTime(2024, 3, 5, 7, 8, 9, 500)},
      {"2024-03-05 07:08:09.05", DateTime(2024, 3, 5, 7, 8, 9, 50)},
      {"2024-03-05 07:08:09.123", DateTime(2024, 3, 5, 7, 8, 9, 123)},
      {"2024-02-29 23:59:59.999", DateTime(2024, 2, 29, 23, 59, 59, 999)},
      {"0001-01-01 00:00:00", DateTime::MinValue},
      {"9999-12-31 23:59:59.999", DateTime(9999, 12, 31, 23, 59, 59, 999)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateTime::ParseExact(c.text, kDefault), c.expected);
    DateTime out;
    EXPECT_TRUE(DateTime::TryParseExact(c.text, kDefault, out));
    EXPECT_EQ(out, c.expected);
  }
  EXPECT_EQ(DateTime::ParseExact("2024-03-05 07:08:09", DateTime::SecondsFormat), DateTime(2024, 3, 5, 7, 8, 9));
  EXPECT_EQ(DateTime::ParseExact("20240305", "yyyyMMdd"), DateTime(2024, 3, 5));
  EXPECT_EQ(DateTime::ParseExact("2024.03.05", "yyyy.MM.dd"), DateTime(2024, 3, 5));
  // A two-digit year is placed in a century: 24 becomes 2024 while 99 becomes 1999.
  EXPECT_EQ(DateTime::ParseExact("24/03/05", "yy/MM/dd"), DateTime(2024, 3, 5));
  EXPECT_EQ(DateTime::ParseExact("99/03/05", "yy/MM/dd"), DateTime(1999, 3, 5));
  // Names and the pm marker are matched as text, and lower-case pm is accepted although ToString
  // writes PM. The hour 1 with pm becomes 13.
  EXPECT_EQ(DateTime::ParseExact("Tue, 5 Mar 2024 1:08 pm", "ddd, d MMM yyyy h:mm tt"), DateTime(2024, 3, 5, 13, 8, 0));
}

TEST_F(DateTimeTest, ParseExactRejectsEverythingElse) {
  struct Case {
    const char* text;
    std::string_view format;
  };
  // Exact parsing trims nothing and guesses nothing: a stray space, a missing field or a trailing
  // Z is an error. The full-width digit is a split literal because the hex escape would otherwise
  // swallow the digits that follow it.
  const Case cases[] = {
      {"2024-3-05 07:08:09", kDefault},       // one-digit month
      {"2024-03-5 07:08:09", kDefault},       // one-digit day
      {"24-03-05 07:08:09", kDefault},        // two-digit year
      {"2024-03-05 7:08:09", kDefault},       // one-digit hour
      {"2024-03-05 07:08:09.", kDefault},     // point without digits
      {"2024-03-05 07:08:09.1234", kDefault}, // four fraction digits
      {"2024-03-05 07:08:09,5", kDefault},
      {"2024-03-05T07:08:09", kDefault},
      {"2024-03-05 07:08", kDefault},
      {"2024-03-05", kDefault},
      {"2024-02-30 00:00:00", kDefault},
      {"2023-02-29 00:00:00", kDefault},      // not a leap year
      {"2024-03-05 24:00:00", kDefault},
      {"2024-03-05 23:60:00", kDefault},
      {"2024-00-05 00:00:00", kDefault},
      {" 2024-03-05 07:08:09", kDefault},
      {"2024-03-05 07:08:09 ", kDefault},
      {"2024-03-05 07:08:09Z", kDefault},
      {"", kDefault},
      {"\xef\xbc\x92" "024-03-05 07:08:09", kDefault},  // a full-width digit
      {"2024-03-05 07:08:09.5", DateTime::SecondsFormat},
      {"Wed, 5 Mar 2024", "ddd, d MMM yyyy"},          // wrong day name
      {"2024-03-05", ""},                               // no format
      {"2024-03-05", "yyyy-MM-dd'"},                    // unterminated quote
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.format));
    EXPECT_THROW(DateTime::ParseExact(c.text, c.format), FormatError);
    // The output starts at a recognisable date so that the last check can prove a failed
    // TryParseExact leaves the caller's value untouched.
    DateTime out(2000, 1, 1);
    EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format, out));
    EXPECT_EQ(out, DateTime(2000, 1, 1));
  }
  // EXPECT_THROW does not hand over the exception, so it is caught by hand to read its text. If
  // nothing is thrown, message stays empty and the check below fails.
  std::string message;
  try {
    DateTime::ParseExact("2024-3-05 07:08:09", kDefault);
  } catch (const FormatError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("two-digit month"), std::string::npos) << message;
}

TEST_F(DateTimeTest, Formats) {
  DateTime t(2024, 3, 5, 13, 8, 9, 120);
  struct Case {
    DateTime value;
    const char* format;
    const char* expected;
  };
  // Upper-case F drops trailing zeros, and the point too when nothing is left: 120 ms prints .12,
  // 7 ms prints .007 and 0 ms prints nothing, while fff prints 120 in full. On the 12-hour clock,
  // hour 0 is written 12 AM. Quoted or backslashed characters are copied as they are, and the
  // percent sign makes the lone d a day number.
  const Case cases[] = {
      {t, "yyyy-MM-dd HH:mm:ss.FFF", "2024-03-05 13:08:09.12"},
      {DateTime(2024, 3, 5, 13, 8, 9, 500), "yyyy-MM-dd HH:mm:ss.FFF", "2024-03-05 13:08:09.5"},
      {DateTime(2024, 3, 5, 13, 8, 9, 7), "yyyy-MM-dd HH:mm:ss.FFF", "2024-03-05 13:08:09.007"},
      {DateTime(2024, 3, 5, 13, 8, 9), "yyyy-MM-dd HH:mm:ss.FFF", "2024-03-05 13:08:09"},
      {t, "yyyy-MM-dd HH:mm:ss", "2024-03-05 13:08:09"},
      {t, "yyyy.MM.dd", "2024.03.05"},
      {t, "yyyyMMdd", "20240305"},
      {t, "yyyMM", "202403"},
      {DateTime(5, 1, 2), "yyy", "005"},
      {t, "yy/MM/dd", "24/03/05"},
      {t, "M/d/yy h:mm tt", "3/5/24 1:08 PM"},
      {DateTime(2024, 3, 5, 0, 30, 0), "hh:mm tt", "12:30 AM"},
      {t, "dddd, d MMMM yyyy", "Tuesday, 5 March 2024"},
      {t, "ddd MMM", "Tue Mar"},
      {t, "'yyyy'yyyy\\'\"MM\"", "yyyy2024'MM"},
      {t, "%d", "5"},
      {t, "ss.fff", "09.120"},
      {t, "G", "03/05/2024 13:08:09"},
      {t, "s", "2024-03-05T13:08:09"},
      {t, "o", "2024-03-05T13:08:09.1200000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(c.value.ToString(c.format), c.expected);
  }
  EXPECT_EQ(t.ToString(), "03/05/2024 13:08:09");
  // These are malformed in different ways: a lone letter that names no format, an open quote, a
  // percent sign or backslash with nothing after it, and letter runs that are not supported.
  for (const char* bad : {"q", "yyyy'", "%", "zzz", "yyyy\\", "HHH"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(t.ToString(bad), FormatError);
  }
}

TEST_F(DateTimeTest, FixedFormatRoundTrips) {
  // The step is 997 * 61 + 13 = 60830 ms, just over a minute, so about 1420 samples cover the day
  // with changing seconds and milliseconds.
  for (DateTime t = DateTime(2024, 1, 1); t < DateTime(2024, 1, 2); t = t.AddMilliseconds(997 * 61 + 13)) {
    // The default format holds no more than milliseconds, so finer ticks are cut off first; they
    // could not survive the round trip.
    DateTime ms(t.Ticks() - t.Ticks() % TimeSpan::TicksPerMillisecond);
    ASSERT_EQ(DateTime::ParseExact(ms.ToString(kDefault), kDefault), ms) << ms.ToString(kDefault);
  }
}

TEST_F(DateTimeTest, GeneralParse) {
  // Texts with a zone are converted to local time, so the offset has to be fixed. With nine hours,
  // 07:08:09Z becomes 16:08:09, and 07:08:09+01:00 is 06:08:09 UTC and becomes 15:08:09.
  InstallFixed(DateTime(2024, 3, 5, 0, 0, 0), TimeSpan::FromHours(9));
  struct Case {
    const char* text;
    DateTime expected;
  };
  const Case cases[] = {
      {"2024-03-05", DateTime(2024, 3, 5)},
      {"2024/3/5 7:08", DateTime(2024, 3, 5, 7, 8, 0)},
      {"2024.03.05 07:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
      {"03/05/2024 13:08:09", DateTime(2024, 3, 5, 13, 8, 9)},
      {"3/5/2024 1:08:09 PM", DateTime(2024, 3, 5, 13, 8, 9)},
      {"3/5/2024 12:00 am", DateTime(2024, 3, 5)},
      {"  2024-03-05T07:08:09.1234567 ", DateTime(2024, 3, 5, 7, 8, 9).AddTicks(1234567)},
      {"2024-03-05T07:08:09Z", DateTime(2024, 3, 5, 16, 8, 9)},
      {"2024-03-05T07:08:09+01:00", DateTime(2024, 3, 5, 15, 8, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateTime::Parse(c.text), c.expected);
  }
  DateTime t(2024, 12, 31, 23, 59, 59);
  // The default text is month first. Day 31 cannot pass as a month, so a swapped order would fail
  // here.
  EXPECT_EQ(DateTime::Parse(t.ToString()), t);
  for (const char* bad : {"", "hello", "2024-13-01", "2024-02-30", "2024-03-05 25:00", "20240305", "2024-03-05 13:00 PM",
                          "2024-03-05 7", "3/5/24", "2024-03-05T07:08:09+25:00", "03/05/2024 13:08:09Z"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(DateTime::Parse(bad), FormatError);
    DateTime out;
    EXPECT_FALSE(DateTime::TryParse(bad, out));
  }
}

TEST_F(DateTimeTest, FixedClockGivesNowTodayAndUnixTime) {
  // The UTC time is late enough that nine hours cross midnight: 23:30 on the 5th is 08:30 on the
  // 6th. Today must therefore follow the local date, not the UTC one.
  auto clock = InstallFixed(DateTime(2024, 3, 5, 23, 30, 0), TimeSpan::FromHours(9));
  EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 5, 23, 30, 0));
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 6, 8, 30, 0));
  EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 6));
  EXPECT_EQ(Clock::UnixSeconds(), 1709681400);
  EXPECT_EQ(Clock::UnixMilliseconds(), 1709681400000);
  EXPECT_EQ(Clock::FromUnixSeconds(1709681400), DateTime(2024, 3, 5, 23, 30, 0));

  clock->Advance(TimeSpan::FromMinutes(45));
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 6, 9, 15, 0));
  clock->SetLocalOffset(TimeSpan::FromHours(-5));
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 3, 5, 19, 15, 0));
  EXPECT_EQ(Clock::ToLocal(DateTime(2024, 1, 1, 3, 0, 0)), DateTime(2023, 12, 31, 22, 0, 0));
  EXPECT_EQ(Clock::ToUtc(DateTime(2023, 12, 31, 22, 0, 0)), DateTime(2024, 1, 1, 3, 0, 0));
  // SetLocal takes a local time and keeps the offset, so noon at minus five hours puts UTC at
  // 17:00.
  clock->SetLocal(DateTime(2024, 6, 1, 12, 0, 0));
  EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 6, 1, 17, 0, 0));

  // ParseExact of a time alone takes today's local date.
  EXPECT_EQ(DateTime::ParseExact("08:15", "HH:mm"), DateTime(2024, 6, 1, 8, 15, 0));
}

TEST_F(DateTimeTest, SystemClockAgreesWithTheOperatingSystem) {
  Clock::Install(nullptr);
  // The clock is read between two system readings, so the test holds even if a second ticks over
  // in the middle.
  std::time_t before = std::time(nullptr);
  std::int64_t unix = Clock::UnixSeconds();
  std::time_t after = std::time(nullptr);
  EXPECT_GE(unix, before);
  EXPECT_LE(unix, after);

  std::tm local{};
  localtime_r(&before, &local);
  EXPECT_EQ(Clock::UtcOffset().Ticks(), local.tm_gmtoff * TimeSpan::TicksPerSecond);
  // Now and UtcNow read the clock one after the other, so their difference is not exactly the
  // offset. Duration drops the sign, and five seconds leaves room for a slow machine.
  TimeSpan skew = DateTime::Now() - DateTime::UtcNow() - Clock::UtcOffset();
  EXPECT_LT(skew.Duration(), TimeSpan::FromSeconds(5));
}

}  // namespace
}  // namespace engine

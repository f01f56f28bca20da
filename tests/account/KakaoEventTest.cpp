/*
 * Checks two helpers of UIKakaoCalenderEvent: the count of whole days between two moments and the
 * date part of a date text.
 */
#include <gtest/gtest.h>

#include <string>

#include "account/UIKakaoCalenderEvent.h"
#include "engine/runtime/DateTime.h"

namespace {

// "Don't show today" holds for whole days either way from the moment it was used.
TEST(KakaoEventTest, DontShowTodayCountsWholeDays) {
  // A fixed moment keeps the counts independent of the real clock. Part days are cut toward zero:
  // 49 hours ago gives 2, 23 hours ahead gives 0 and 25 hours ahead gives -1.
  const engine::DateTime now(2026, 5, 10, 12, 0, 0);
  struct Case {
    const char* what;
    engine::DateTime checked;
    int days;
  } cases[] = {
      {"used just now", now, 0},
      {"23 hours ago", now.AddHours(-23), 0},
      {"25 hours ago", now.AddHours(-25), 1},
      {"49 hours ago", now.AddHours(-49), 2},
      {"never used", engine::DateTime::MinValue, 739745},
      {"23 hours ahead (clock turned back)", now.AddHours(23), 0},
      {"25 hours ahead", now.AddHours(25), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(UIKakaoCalenderEvent::WholeDaysSince(c.checked, now), c.days) << c.what;
}

TEST(KakaoEventTest, EventDatesShowOnlyTheirDatePart) {
  // The text " 10:00" begins with its space, so no date part is left.
  const std::pair<const char*, const char*> cases[] = {
      {"2026-05-01 00:00:00.000", "2026-05-01"},
      {"2026-05-31", "2026-05-31"},
      {"", ""},
      {" 10:00", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UIKakaoCalenderEvent::DatePart(in), out) << in;
}

}  // namespace

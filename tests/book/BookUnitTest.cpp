/*
 * Checks the score arithmetic of a book unit and how a new score finds its entry. Units are built
 * in memory by two helpers, so no page or reply is involved. The averages expected here are whole
 * numbers, rounded down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/BookInfo.h"

namespace {

// Keeps both the real type and the folded one, since renewal has to find a VXWSM entry when asked
// for VXWM.
BookActiInfo Entry(std::int32_t id, BookActiType type, std::int32_t score) {
  BookActiInfo acti;
  acti.id = id;
  acti.realType = type;
  acti.type = BookActiInfo::Fold(type);
  acti.score = score;
  return acti;
}

BookUnit UnitOf(std::vector<BookActiInfo> entries) {
  BookUnit unit;
  unit.activitiList = std::move(entries);
  return unit;
}

TEST(BookUnitTest, AverageIsTheTruncatedMeanAndClearCountsScoredEntries) {
  struct Case {
    std::vector<int> scores;
    int average;
    int clear;
  } cases[] = {
      {{100, 50, 0}, 50, 2},
      {{100, 99}, 99, 2},
      {{1, 0, 0}, 0, 1},
      {{}, 0, 0},  // a unit without activities
  };
  for (const Case& c : cases) {
    std::vector<BookActiInfo> entries;
    // Ids count from 1 in list order.
    for (int s : c.scores) entries.push_back(Entry(static_cast<int>(entries.size()) + 1, BookActiType::VXWF, s));
    BookUnit unit = UnitOf(entries);
    EXPECT_EQ(unit.AverageScore(), c.average) << c.scores.size();
    EXPECT_EQ(unit.GetClearCount(), c.clear) << c.scores.size();
  }
}

TEST(BookUnitTest, RenewalUpdatesTheEntryByIdThenByFirstOfType) {
  struct Case {
    const char* label;
    BookActiType type;
    std::int32_t actiId;
    std::vector<int> after;  // scores of entries 1..4
    int average;
  } cases[] = {
      // Entries: 1 word match (as VXWSM), 2 word match, 3 quiz, 4 word flash.
      {"second word match by its id", BookActiType::VXWM, 2, {10, 80, 30, 40}, 40},
      {"no id matches: first of the type", BookActiType::VXWM, 99, {80, 20, 30, 40}, 42},
      {"a lower score replaces a higher one", BookActiType::VXWF, 4, {10, 20, 30, 5}, 16},
      {"an id of another type is not taken", BookActiType::VXMQ, 4, {10, 20, 80, 40}, 37},
      {"a type the unit lacks changes nothing", BookActiType::VXUA, 1, {10, 20, 30, 40}, 25},
  };
  // The unit is rebuilt for each case because renewal changes its entries. Without a matching id
  // of the right type, the first entry of that type takes the score: id 99 puts 80 into entry 1,
  // and (80+20+30+40)/4 = 42.5 becomes 42.
  for (const Case& c : cases) {
    BookUnit unit = UnitOf({Entry(1, BookActiType::VXWSM, 10), Entry(2, BookActiType::VXWM, 20),
                            Entry(3, BookActiType::VXWQ, 30), Entry(4, BookActiType::VXWF, 40)});
    // The VXWF case needs a score below the entry's 40 to show that the newest score wins, not the
    // best.
    const int score = c.type == BookActiType::VXWF ? 5 : 80;
    EXPECT_EQ(unit.RenewalAverageScore(c.type, c.actiId, score), c.average) << c.label;
    std::vector<int> after;
    for (const BookActiInfo& a : unit.activitiList) after.push_back(a.score);
    EXPECT_EQ(after, c.after) << c.label;
  }
}

}  // namespace

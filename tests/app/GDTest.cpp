/*
 * Checks the constants table: JSON rows are loaded into GD::constanceTable and read back by
 * ConstanceKey through one getter per value type. A getter that has nothing to give returns an
 * empty text, 0 or an empty list, so the tests also look at the log to tell a missing row, a bad
 * value and a read of another type apart. The last test works on a table of its own.
 */
#include "app/GD.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"

using engine::LogType;

namespace {

class GDTest : public ::testing::Test {
 protected:
  // The table is static and outlives each fixture object, so it is emptied on both sides: no rows
  // come in from an earlier test and none are left for a later one.
  void SetUp() override { GD::constanceTable.clear(); }
  void TearDown() override { GD::constanceTable.clear(); }

  // A failed ASSERT returns from this helper only; the calling test carries on with whatever the
  // table held.
  static void Load(std::string_view json) {
    auto rows = JSONArray::Parse(json);
    ASSERT_TRUE(rows) << json;
    GD::LoadConstance(*rows);
  }

  engine::testing::LogCapture log;
};

TEST_F(GDTest, EmptyUntilLoaded) {
  EXPECT_EQ(GD::GetStrConst(ConstanceKey::QN_SURVEY_URL), "");
  EXPECT_EQ(GD::GetFloatConst(ConstanceKey::QN_SURVEY_URL), 0.0f);
  EXPECT_TRUE(GD::GetfListConst(ConstanceKey::QN_SURVEY_URL).empty());
  EXPECT_TRUE(log.Contains("not found xml. xType:GDConstance, key:QN_SURVEY_URL", LogType::Warning));
}

TEST_F(GDTest, FirstRowOfANameWins) {
  Load(R"([{"Cid":"QN_SURVEY_URL","Types":"STR","Value":"a"},{"Cid":"QN_SURVEY_URL","Types":"STR","Value":"b"}])");
  EXPECT_EQ(GD::GetStrConst(ConstanceKey::QN_SURVEY_URL), "a");
  EXPECT_EQ(GD::constanceTable.Count(), 1u);
  // A repeated name is reported at Log level, not as a warning, which is why the warning count
  // below stays 0.
  EXPECT_TRUE(log.Contains("aleady has a key. key:QN_SURVEY_URL, node: {\"Cid\":\"QN_SURVEY_URL\"", LogType::Log));
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

// Each row is read through each getter; a getter of another type than the row's gives its empty
// value without a message.
struct Row {
  const char* json;
  ConstanceKey key;
  // At most one of these three differs from its empty value, the one that matches the row's type.
  std::string text;
  float number;
  std::vector<float> list;
};

TEST_F(GDTest, GettersReadOnlyTheirOwnType) {
  // Types may be a name, a number or a number in a text: 0 is STR, 1 or "1" is FLOAT, 2 is LIST.
  // Blanks around a number are accepted, as in " -0.25 ".
  const Row rows[] = {
      {R"({"Cid":"KAKAO_EVENT_START_DATE","Types":"FLOAT","Value":"3"})", ConstanceKey::KAKAO_EVENT_START_DATE, "", 3,
       {}},
      {R"({"Cid":"QN_SURVEY_FINISH","Types":"STR","Value":"2026-01-01 00:00:00.000"})", ConstanceKey::QN_SURVEY_FINISH,
       "2026-01-01 00:00:00.000", 0, {}},
      {R"({"Cid":"HELP_PW","Types":"LIST","Value":"[1, 2.5]"})", ConstanceKey::HELP_PW, "", 0, {1.0f, 2.5f}},
      {R"({"Cid":"QN_VERSION_INFO","Types":"1","Value":" -0.25 "})", ConstanceKey::QN_VERSION_INFO, "", -0.25f, {}},
      {R"({"Cid":"VXFN_CLOSE_B2B","Types":2,"Value":"[]"})", ConstanceKey::VXFN_CLOSE_B2B, "", 0, {}},
      {R"({"Cid":"QN_SURVEY_URL","Types":0,"Value":"https://example.test/s?a=1&b=2"})", ConstanceKey::QN_SURVEY_URL,
       "https://example.test/s?a=1&b=2", 0, {}},
  };
  for (const Row& row : rows) {
    GD::constanceTable.clear();
    log.Clear();
    Load(std::string("[") + row.json + "]");
    EXPECT_EQ(GD::GetStrConst(row.key), row.text) << row.json;
    // Exact comparison works because 3 and -0.25 have exact binary float forms.
    EXPECT_EQ(GD::GetFloatConst(row.key), row.number) << row.json;
    EXPECT_EQ(GD::GetfListConst(row.key), row.list) << row.json;
    EXPECT_EQ(log.Count(LogType::Warning), 0) << row.json;
  }
}

TEST_F(GDTest, BadValuesGiveTheEmptyValueWithAWarning) {
  // The whole text must fit the type: "3 apples" is not read as 3, and one quoted element empties
  // the list, losing the valid 1 too.
  const char* rows[] = {
      R"({"Cid":"HELP_PW","Types":"FLOAT","Value":"three"})",
      R"({"Cid":"HELP_PW","Types":"FLOAT","Value":"3 apples"})",
      R"({"Cid":"HELP_PW","Types":"FLOAT","Value":""})",
      R"({"Cid":"HELP_PW","Types":"LIST","Value":"1, 2"})",
      R"({"Cid":"HELP_PW","Types":"LIST","Value":"[1, \"2\"]"})",
  };
  for (const char* json : rows) {
    // Every row here has the same Cid and the first row of a name wins, so without clearing only
    // the first case would be tested.
    GD::constanceTable.clear();
    log.Clear();
    Load(std::string("[") + json + "]");
    EXPECT_EQ(GD::GetFloatConst(ConstanceKey::HELP_PW), 0.0f) << json;
    EXPECT_TRUE(GD::GetfListConst(ConstanceKey::HELP_PW).empty()) << json;
    // Exactly one, although two getters were called: the getter of the other type stays silent.
    EXPECT_EQ(log.Count(LogType::Warning), 1) << json;
  }
}

TEST_F(GDTest, RowsThatCannotBeReadAreLeftOut) {
  // An unknown type name, a type number out of range and an element that is no object each cost
  // one row and one warning; the last row still loads.
  Load(R"([{"Cid":"HELP_PW","Types":"TEXT","Value":"x"},
           {"Cid":"QN_SURVEY_URL","Types":7,"Value":"x"},
           "not a row",
           {"Cid":"QN_SURVEY_FINISH","Types":"STR","Value":"kept"}])");
  EXPECT_EQ(GD::constanceTable.keys(), std::vector<std::string>{"QN_SURVEY_FINISH"});
  EXPECT_EQ(GD::GetStrConst(ConstanceKey::QN_SURVEY_FINISH), "kept");
  EXPECT_EQ(log.Count(LogType::Warning), 3);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Uses a plain TEST with a local table, so the static one is not touched.
TEST(DTableTest, IndexerNeedsThePresentKeyAndClearEmpties) {
  DTable<std::string, GDConstance> table;
  auto rows = JSONArray::Parse(R"([{"Cid":"A","Types":"STR","Value":"1"},{"Cid":"B","Types":"STR","Value":"2"}])");
  ASSERT_TRUE(rows);
  table.load(*rows, &GDConstance::Load);
  EXPECT_EQ(table["B"].value, "2");
  EXPECT_EQ(table.keys(), (std::vector<std::string>{"A", "B"}));
  EXPECT_THROW(table["C"], std::out_of_range);
  table.clear();
  EXPECT_EQ(table.Count(), 0u);
  // Created only now, so it captures just the lookup below. Get returns null for a missing key
  // where the indexer throws.
  engine::testing::LogCapture log;
  EXPECT_EQ(table.Get("A"), nullptr);
  EXPECT_TRUE(log.Contains("not found xml. xType:GDConstance, key:A", LogType::Warning));
}

}  // namespace

/*
 * Feeds character records as JSON text to Avatar and checks the fields it reads, malformed outside
 * values included. A bad value is expected to fall back to a default, with a warning in some
 * cases, and ExpectNoErrorLogged checks that no error was logged on the way. The table tests clear
 * the log before each row, so a warning counts for that row alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/Avatar.h"
#include "engine/testing/EngineTest.h"

namespace {

// Uses EXPECT because ASSERT needs a function that returns void; after a failed parse the test
// goes on with an empty object.
JSONObject Json(const std::string& text) {
  auto o = JSONObject::Parse(text);
  EXPECT_TRUE(o) << text;
  return o ? *o : JSONObject();
}

class AvatarTest : public engine::testing::EngineTest {
 protected:
  // The crash alert follows every logged error; bad outside values must never log one.
  void ExpectNoErrorLogged() { EXPECT_EQ(log_->Count(engine::LogType::Error), 0); }
};

TEST_F(AvatarTest, ReadsEveryFieldOfACharacter) {
  Avatar a(Json(R"({"no":"5001","p_id":100001,"item_money":250,"level_by_word":3,"level_by_cog":4,"stage_level":5,
      "book_level":6,"level_up_exp":70,"level_up_exp_max":100,"birth_year":"2016","nickname":"Mina",
      "TODAY_ATTEND":"Y","ATTEND_COUNT":12,"sns_institute_pid":2,"sns_id":"AC-1","sns_user_id":"ST-9",
      "inventory":[11,12.0,3.7,-2.5],"item_bg":1,"item_hair_current":21,"item_shirts_current":31,
      "item_accessory_current":41,"sex_type":1,"sex":"F"})"));
  EXPECT_EQ(a.id, 5001);
  EXPECT_EQ(a.pId, 100001);
  EXPECT_EQ(a.gold, 250);
  EXPECT_EQ(a.wordLevel, 3);
  EXPECT_EQ(a.cogLevel, 4);
  EXPECT_EQ(a.stageLevel, 5);
  EXPECT_EQ(a.bookLevel, 6);
  EXPECT_EQ(a.exp, 70);
  EXPECT_EQ(a.maxExp, 100);
  EXPECT_EQ(a.birthYear, 2016);
  EXPECT_EQ(a.nick, "Mina");
  EXPECT_TRUE(a.isAttend);
  EXPECT_EQ(a.attendCount, 12);
  EXPECT_EQ(a.academyType, AcademyType::MIRREL);
  EXPECT_TRUE(a.isAcademyUser());
  EXPECT_EQ(a.academyCode, "AC-1");
  EXPECT_EQ(a.studentCode, "ST-9");
  EXPECT_EQ(a.inventory(), (std::vector<std::int32_t>{11, 12, 3, -2})) << "truncated toward zero";
  ASSERT_TRUE(a.deco);
  EXPECT_EQ(a.deco->bg, 1);
  EXPECT_EQ(a.deco->hair, 21);
  EXPECT_EQ(a.deco->clothes, 31);
  EXPECT_EQ(a.deco->acc, 41);
  EXPECT_EQ(a.deco->charType, 1);
  EXPECT_EQ(a.deco->sex, SexType::F);
  EXPECT_TRUE(a.deco->IsEquip(31));
  // Both bg and charType are 1 in this record, so neither of them counts as something worn.
  EXPECT_FALSE(a.deco->IsEquip(1));
  EXPECT_TRUE(a.expressionList.empty());
  // Holds only while the clock the test runs on says 2026, which makes the age 10.
  EXPECT_EQ(a.age(), 2026 - 2016);
  ExpectNoErrorLogged();
}

TEST_F(AvatarTest, IdAndBirthYearReadFromTextsOrNumbers) {
  struct Case {
    const char* json;
    std::int32_t id;
    std::int32_t birthYear;
    bool warns;
  };
  // Spaces around "42" and the fraction in "2015.0" are accepted without a warning, and so are
  // missing fields, which give 0. 99999999999 does not fit 32 bits. The last two rows each pair
  // two bad values, so they show only that at least one of the two was warned about.
  const std::vector<Case> cases = {
      {R"({"no":"5001","birth_year":"2015"})", 5001, 2015, false},
      {R"({"no":5001,"birth_year":2015})", 5001, 2015, false},
      {R"({"no":" 42 ","birth_year":"2015.0"})", 42, 2015, false},
      {R"({})", 0, 0, false},
      {R"({"no":"abc","birth_year":null})", 0, 0, true},
      {R"({"no":"99999999999","birth_year":[2015]})", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    log_->Clear();
    Avatar a(Json(c.json));
    EXPECT_EQ(a.id, c.id);
    EXPECT_EQ(a.birthYear, c.birthYear);
    EXPECT_EQ(log_->Count(engine::LogType::Warning) > 0, c.warns);
    ExpectNoErrorLogged();
  }
}

TEST_F(AvatarTest, SexReadsSensiblyWhateverArrives) {
  struct Case {
    const char* json;
    SexType sex;
    bool warns;
  };
  // Missing, null and blank values fall to M in silence; "f", "X" and 7 also fall to M but leave a
  // warning. Numbers work as codes, plain or as text: 1 is F and "2" is A.
  const std::vector<Case> cases = {
      {R"({"sex":"F"})", SexType::F, false},   {R"({"sex":"A"})", SexType::A, false},
      {R"({"sex":1})", SexType::F, false},     {R"({"sex":"2"})", SexType::A, false},
      {R"({})", SexType::M, false},            {R"({"sex":""})", SexType::M, false},
      {R"({"sex":"  "})", SexType::M, false},  {R"({"sex":null})", SexType::M, false},
      {R"({"sex":"f"})", SexType::M, true},    {R"({"sex":"X"})", SexType::M, true},
      {R"({"sex":7})", SexType::M, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    log_->Clear();
    Avatar a(Json(c.json));
    // An ASSERT, since deco is dereferenced next.
    ASSERT_TRUE(a.deco);
    EXPECT_EQ(a.deco->sex, c.sex);
    EXPECT_EQ(log_->Count(engine::LogType::Warning) > 0, c.warns);
    ExpectNoErrorLogged();
  }
}

TEST_F(AvatarTest, AttendanceInstituteAndInventoryEdges) {
  // The flag is case-sensitive: "Y" attends, "y" does not.
  EXPECT_FALSE(Avatar(Json(R"({"TODAY_ATTEND":"y"})")).isAttend);
  EXPECT_FALSE(Avatar(Json(R"({"sns_institute_pid":0})")).isAcademyUser());
  EXPECT_TRUE(Avatar(Json(R"({"sns_institute_pid":5})")).isAcademyUser());
  EXPECT_TRUE(Avatar(Json(R"({})")).inventory().empty());
  EXPECT_TRUE(Avatar(Json(R"({"inventory":"none"})")).inventory().empty());
  // An entry that is no number is dropped; the others keep their order.
  EXPECT_EQ(Avatar(Json(R"({"inventory":[1,"x",2]})")).inventory(), (std::vector<std::int32_t>{1, 2}));
  ExpectNoErrorLogged();
}

TEST_F(AvatarTest, LocalRecord) {
  // The single level, 4, fills both wordLevel and cogLevel.
  Avatar a(4, SexType::F, "Local");
  EXPECT_EQ(a.wordLevel, 4);
  EXPECT_EQ(a.cogLevel, 4);
  EXPECT_EQ(a.nick, "Local");
  EXPECT_TRUE(a.isAttend);
  EXPECT_EQ(a.id, 0);
  EXPECT_FALSE(a.deco) << "the sex is not kept and the look stays unset";
}

}  // namespace

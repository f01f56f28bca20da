/*
 * Checks the activity calls at three levels: called directly on in-memory results, sent over HTTPS
 * to a running backend, and as rows of a store reopened on the same folder. In the direct tests
 * the calls write scores into one results object and the library reads that same object, so a
 * score saved through one shows up in the books and homework answered by the other. Small helpers
 * build a request from form text and unwrap the reply, letting a test compare codes and data. The
 * served test adds signed tokens and reads the kept rows back through the control addresses.
 */
#include "devserver/ActivityCalls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devserver/Store.h"
#include "engine/testing/Files.h"
#include "tests/devserver/DevServerFixture.h"
#include "ui/JSONObject.h"

namespace {

using devserver::ActivityCalls;
using devserver::CallRequest;
using devserver::FormFields;

// The second flag sets both the path prefix and secondApi, so the two cannot disagree:
// "quendle/video" gets the path "/quendle/video", or "/asp/quendle/video" for the second API,
// while r.call stays without the prefix.
CallRequest Call(std::string call, std::string form, bool second = false) {
  CallRequest r;
  r.call = call;
  r.path = (second ? "/asp/" : "/") + call;
  r.secondApi = second;
  r.fields = FormFields::Parse(form);
  r.origin = "https://127.0.0.1:9";
  return r;
}

// A body that does not parse fails the test with its text, yet an empty object is returned so that
// the caller can finish its own checks.
JSONObject Result(const devserver::CallReply& reply) {
  auto o = JSONObject::Parse(reply.body);
  EXPECT_TRUE(o) << reply.body;
  return o ? *o->GetObject("result") : JSONObject();
}

// GoogleTest builds a new fixture for each test, so scores saved in one test cannot reach another.
class ActivityCallsTest : public ::testing::Test {
 protected:
  // The results and the library must stay declared above calls, because members are built in
  // declaration order and calls is initialised from both.
  devserver::MemoryResultStore results;
  devserver::Library library;
  ActivityCalls calls{devserver::BookContent::SampleCourses(), results, library};

  // Joins the library to the results that calls records into. BookOf and the homework lists depend
  // on this to show saved scores.
  void SetUp() override { library.SetResults(&results); }

  // Gives -1 when the call has no reply at all, a value that no expectation here uses, so a
  // missing handler cannot pass for a refusal.
  int Code(const std::string& call, const std::string& form, bool second = false) {
    auto reply = calls.Handle(Call(call, form, second));
    EXPECT_TRUE(reply) << call;
    return reply ? Result(*reply).GetInt("code") : -1;
  }
  // For calls that must succeed: a code other than 0 fails the test with the form and the server's
  // message. The failure does not stop the test, and missing data becomes an empty object.
  JSONObject Data(const std::string& call, const std::string& form) {
    auto reply = calls.Handle(Call(call, form));
    EXPECT_TRUE(reply) << call;
    JSONObject result = reply ? Result(*reply) : JSONObject();
    EXPECT_EQ(result.GetInt("code"), 0) << call << " " << form << " " << result.GetStr("message");
    return result.GetObject("data").value_or(JSONObject());
  }
  // Study points are filled from the score because a result where they differ is refused; a test
  // of that refusal has to write its form by hand. The homework is text so that "null" can stand
  // for none. user_id comes first, which lets a test cut it off the front.
  static std::string ResultForm(int course, int unit, int acti, const std::string& type, int score,
                            const std::string& homework = "null") {
    return "user_id=u1&class_hw_id=0&homework_id=" + homework + "&course_id=" + std::to_string(course) +
           "&unit_no=" + std::to_string(unit) + "&activity_id=" + std::to_string(acti) + "&activity_type=" + type +
           "&score=" + std::to_string(score) + "&study_point=" + std::to_string(score) + "&rec_file=";
  }
  // Asks the library, not calls, for course 101 as the given user sees it. A level missing from
  // the reply gives an empty object instead of stopping the test.
  JSONObject BookOf(const std::string& user) {
    auto reply = library.Handle(Call("quendle/book_info", "user_id=" + user + "&course_id=101"));
    return reply ? Result(*reply).GetObject("data").value_or(JSONObject()).GetObject("book_info").value_or(JSONObject())
                 : JSONObject();
  }
};

TEST_F(ActivityCallsTest, SampleCoursesOfferEveryKindOfActivity) {
  const auto courses = devserver::BookContent::SampleCourses();
  // Collected over all the courses, since the sizes wanted below may be spread among them.
  std::set<std::size_t> wordCounts;
  for (const auto& course : courses) {
    ASSERT_FALSE(course.units.empty());
    EXPECT_EQ(course.units.front().unitId, 1) << "units are numbered per course";
    for (const auto& unit : course.units) {
      wordCounts.insert(unit.words.size());
      // Starts empty for each unit: an id may come back in another unit, but not twice in the same
      // one.
      std::set<int> ids;
      for (const auto& a : unit.activities) EXPECT_TRUE(ids.insert(a.id).second) << "ids are unique in a unit";
    }
  }
  for (std::size_t n : {3u, 5u, 6u, 7u, 9u}) EXPECT_TRUE(wordCounts.count(n)) << n << " words";
  const auto& first = courses.front();
  ASSERT_GE(first.units.size(), 4u);
  // Taken from the first course alone, so that one book is enough to reach all the listed kinds.
  // Further types would not fail the test.
  std::set<std::string> types;
  for (const auto& unit : first.units)
    for (const auto& a : unit.activities) types.insert(a.type);
  for (const char* t : {"VXUV", "VXPB", "VXITR", "VXWF", "VXSHD", "VXPN", "VXGF", "VXST", "VXUNS", "VXWSM", "VXWQ",
                        "VXMQ", "VXBFS", "VXUA", "VXRP", "VXWC"})
    EXPECT_TRUE(types.count(t)) << t;
}

// The refused rows stay close to an accepted request, so the code can be put down to the entry,
// unit or language that differs. Entry 13 exists, for example, but is refused when asked for as a
// word flash or in unit 2.
TEST_F(ActivityCallsTest, ContentCallsRefuseEntriesOfAnotherKindAndUnknownLanguages) {
  // Course 101 unit 1: 11 intro, 12 word flash, 13 word match (VXWSM), 14 word check.
  const struct {
    const char* call;
    const char* form;
    int code;
  } cases[] = {
      {"vexmoor/word_match", "course_id=101&unit_no=1&activity_id=13&lang_code=ko", 0},
      {"vexmoor/word_flash", "course_id=101&unit_no=1&activity_id=13&lang_code=ko", 1},
      {"vexmoor/word_match", "course_id=101&unit_no=2&activity_id=13&lang_code=ko", 1},
      {"vexmoor/word_match", "course_id=101&unit_no=1&activity_id=99&lang_code=ko", 1},
      {"vexmoor/word_match", "course_id=101&unit_no=1&activity_id=13&lang_code=jp", 1},
      {"vexmoor/word_match", "course_id=101&unit_no=1&activity_id=13", 1},
      {"vexmoor/word_match", "course_id=101&unit_no=9&activity_id=13&lang_code=en", 1},
      {"vexmoor/quiz", "course_id=101&unit_no=2&activity_id=23&lang_code=tw", 0},
      {"quendle/video", "course_id=101&unit_no=4&activity_id=43&lang_code=cn", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Code(c.call, c.form), c.code) << c.call << " " << c.form;
  const char* rp = "Quendle/SelectSubtypeContents/vxlp";
  // The second API numbers its answers differently, with 1000 for success and 1001 for a refusal.
  // Its form names a unit without an activity, so the server has to find the role play by itself.
  EXPECT_EQ(Code(rp, "course_id=101&unit_no=4&lang_code=ko", true), 1000);
  EXPECT_EQ(Code(rp, "course_id=101&unit_no=1&lang_code=ko", true), 1001) << "the unit has no role play";
  EXPECT_EQ(Code(rp, "course_id=101&unit_no=4&lang_code=xx", true), 1001);
}

TEST_F(ActivityCallsTest, ContentIsShapedAsTheAppReadsIt) {
  JSONObject uns = Data("vexmoor/unscramble", "course_id=101&unit_no=2&activity_id=21&lang_code=ko");
  EXPECT_EQ(uns.GetStr("sound_url"), "sounds/unit2.mp3");
  JSONObject first = *(*uns.GetArray("sentence"))[0].Obj();
  // A slash opens each chunk after the first, so this script must split into the three chunks
  // counted next.
  EXPECT_EQ(first.GetStr("script"), "Pip /plants /the wheat.");
  EXPECT_EQ(first.GetArray("chunk")->Length(), 3u);
  JSONObject second = *(*uns.GetArray("sentence"))[1].Obj();
  // Times are in milliseconds and a sentence lasts one second, so the sentence at index 1 runs
  // from 1 * 1000 to 2 * 1000.
  EXPECT_EQ(second.GetInt("start_time"), 1000);
  EXPECT_EQ(second.GetInt("end_time"), 2000);

  JSONObject sum = Data("vexmoor/summary", "course_id=101&unit_no=2&activity_id=22&lang_code=ko");
  EXPECT_EQ(sum.GetStr("script"),
            "Pip _______ the _______. The _______ falls. The _______ shines on the _______. It grows _______.");
  // One answer for each of the six blanks, in reading order. "wheat" fills the second and the
  // fifth, so repeats must be kept.
  EXPECT_EQ(sum.GetArray("answer")->ToString(), R"(["plants","wheat","rain","sun","wheat","tall"])");

  JSONObject quiz = Data("vexmoor/quiz", "course_id=101&unit_no=2&activity_id=23&lang_code=ko");
  auto questions = quiz.GetArray("quiz");
  // Stops here on a wrong count, because the questions are indexed below.
  ASSERT_EQ(questions->Length(), 3u);
  std::vector<std::size_t> choices;
  for (std::size_t i = 0; i < questions->Length(); ++i) choices.push_back((*questions)[i].Obj()->GetArray("item")->Length());
  EXPECT_EQ(choices, (std::vector<std::size_t>{2, 3, 5})) << "the last carries one empty choice";
  EXPECT_EQ((*questions)[0].Obj()->GetObject("answer")->GetStr("sound_file"), "sounds/wheat.wav");

  JSONObject gap = Data("quendle/gap_fill", "course_id=101&unit_no=3&activity_id=34&lang_code=ko");
  // Every unit word is a gap; words side by side make one, and a word said twice is marked twice.
  std::vector<std::string> gapTexts;
  for (std::size_t i = 0; i < gap.GetArray("sentence")->Length(); ++i)
    gapTexts.push_back((*gap.GetArray("sentence"))[i].Obj()->GetStr("text"));
  EXPECT_EQ(gapTexts, (std::vector<std::string>{"Pip [{cuts}] the wheat.", "She takes it to the [{mill}].",
                                                "The [{mill}] makes [{flour}] and more [{flour}].",
                                                "Pip [{bakes bread}] in the [{oven}]."}));
  // Words are counted singly and once: cuts, mill, flour, bakes, bread and oven make six, although
  // the text has seven gaps and joins "bakes bread" into one.
  EXPECT_EQ(gap.GetArray("words")->Length(), 6u);

  JSONObject words = Data("vexmoor/word_flash", "course_id=101&unit_no=1&activity_id=12&lang_code=ko");
  JSONObject hen = *(*words.GetArray("word_list"))[0].Obj();
  EXPECT_EQ(hen.GetArray("same_text")->ToString(), R"(["hen","hens"])") << "its own text first";
  EXPECT_EQ(hen.GetStr("example"), "Pip is a little hen.");
}

// Refusals come first, on empty results, so that a row left by any of them would be noticed before
// the good saves begin.
TEST_F(ActivityCallsTest, ResultsAreCheckedRecordedAndReportedAsBests) {
  const std::string save = "quendle/save_result";
  // 101/1/13 is the word match entry, listed as VXWSM.
  const struct {
    const char* label;
    std::string form;
  } refused[] = {
      {"the folded type", ResultForm(101, 1, 13, "VXWM", 70)},
      {"an unknown entry", ResultForm(101, 1, 19, "VXWSM", 70)},
      {"another unit's entry", ResultForm(101, 2, 13, "VXWSM", 70)},
      {"study points not the score", "user_id=u1&class_hw_id=0&homework_id=null&course_id=101&unit_no=1&activity_id=13"
                                     "&activity_type=VXWSM&score=70&study_point=90&rec_file="},
      {"a homework the user does not have", ResultForm(101, 1, 13, "VXWSM", 70, "901")},
      {"no user", ResultForm(101, 1, 13, "VXWSM", 70).substr(std::string("user_id=u1&").size())},
  };
  for (const auto& c : refused) EXPECT_EQ(Code(save, c.form), 1) << c.label;
  // A refusal must leave no row behind, or a rejected score could later count as a best.
  EXPECT_TRUE(results.List().empty());

  JSONObject first = Data(save, ResultForm(101, 1, 13, "VXWSM", 70));
  EXPECT_EQ(first.GetInt("activity_id"), 13);
  EXPECT_EQ(first.GetStr("activity_type"), "VXWSM");
  EXPECT_EQ(first.GetInt("current_record"), 70);
  EXPECT_EQ(first.GetInt("best_record"), 70);
  // The reply gives back the score just sent as the current record, while the best stays at the
  // highest so far: 40 after 70 leaves 70.
  JSONObject lower = Data(save, ResultForm(101, 1, 13, "VXWSM", 40));
  EXPECT_EQ(lower.GetInt("current_record"), 40);
  EXPECT_EQ(lower.GetInt("best_record"), 70);
  // A second scored entry, so that the unit score below is a mean of different bests.
  Data(save, ResultForm(101, 1, 12, "VXWF", 100));

  JSONObject book = BookOf("u1");
  JSONObject unit = *(*book.GetArray("unit"))[0].Obj();
  // Entry 13 counts with its best of 70, not its latest 40, which would give 140 / 4 = 35. The
  // exact mean is 42.5, and entries without a result count as 0.
  EXPECT_EQ(unit.GetInt("score"), 42) << "(0 + 100 + 70 + 0) / 4, truncated";
  EXPECT_EQ((*unit.GetArray("activity"))[2].Obj()->GetInt("score_point"), 70);
  // Another learner has no bests.
  JSONObject other = BookOf("u2");
  EXPECT_EQ((*other.GetArray("unit"))[0].Obj()->GetInt("score"), 0);
}

TEST_F(ActivityCallsTest, AHomeworkResultMarksItsItemDone) {
  // Registering has to come first, since homework 901 is refused for a user who does not have it.
  // Nothing below makes sense without it, hence the assertion.
  ASSERT_EQ(Result(*library.Handle(Call("quendle/reg_student", "user_id=u1&reg_code=QN-START"))).GetInt("code"), 0);
  // Asks the library again on every use, so each check sees the status after the latest save.
  auto items = [&] {
    JSONObject hw = *(*Result(*library.Handle(Call("quest/list_v2", "user_id=u1"))).GetObject("data")->GetArray("unit"))[0].Obj();
    return *hw.GetArray("quest");
  };
  JSONObject item = *items()[1].Obj();
  EXPECT_EQ(item.GetInt("activity_id"), 12);
  EXPECT_FALSE(item.ContainsKey("acti_id"));
  EXPECT_EQ(item.GetStr("status"), "S0");

  // The homework belongs to the user but not to course 102, so the save is refused even though the
  // score is good.
  EXPECT_EQ(Code("quendle/save_result", ResultForm(102, 1, 12, "VXWF", 80, "901")), 1) << "another book's unit";
  // A score of 0 is a valid result and is accepted with code 0, but it leaves the item open at S0.
  EXPECT_EQ(Code("quendle/save_result", ResultForm(101, 1, 12, "VXWF", 0, "901")), 0);
  EXPECT_EQ(items()[1].Obj()->GetStr("status"), "S0") << "a score of 0 does not finish it";
  EXPECT_EQ(Code("quendle/save_result", ResultForm(101, 1, 12, "VXWF", 80, "901")), 0);
  EXPECT_EQ(items()[1].Obj()->GetStr("status"), "S2");
  EXPECT_EQ(items()[1].Obj()->GetInt("score"), 80);
  // Finishing one item must not touch its neighbour in the same homework.
  EXPECT_EQ(items()[0].Obj()->GetStr("status"), "S0");
  EXPECT_EQ(results.List("u1").back().homeworkId, 901);
  // The form sent class_hw_id=0, so 9001 was filled in by the server from homework 901 and not
  // copied from the request.
  EXPECT_EQ(results.List("u1").back().classHomeworkId, 9001);
}

using ServedResultsTest = devtest::DevServerTest;

// Over HTTPS: the result is kept for the learner the token names, and the control lists it.
TEST_F(ServedResultsTest, ResultsAreKeptForTheTokensUserAndListed) {
  const std::string form = "user_id=7&class_hw_id=0&homework_id=null&course_id=101&unit_no=1&activity_id=12"
                           "&activity_type=VXWF&score=60&study_point=60&rec_file=";
  // An hour ahead of the present, so the tokens cannot run out during the test.
  const auto exp = std::to_string(engine::Clock::UnixSeconds() + 3600);
  const std::string mine = devtest::SignToken(R"({"no":"7","exp":)" + exp + "}");
  const std::string other = devtest::SignToken(R"({"no":"8","exp":)" + exp + "}");
  // Same form, but the token's "no" is 8 while user_id is 7. It is sent before the good save, so
  // the single row listed later also shows that this attempt stored nothing.
  EXPECT_EQ(Call("/quendle/save_result", form, other).code(), 1) << "a form naming another learner";
  const devtest::Reply saved = Call("/quendle/save_result", form, mine);
  ASSERT_EQ(saved.code(), 0) << saved.body;
  EXPECT_EQ(devtest::Number(saved.data().Find("best_record")), 60);

  const devtest::Reply listed = Get("/__control/results?user_id=7");
  ASSERT_EQ(listed.status, 200);
  const engine::json::Value* list = listed.json.Find("results");
  ASSERT_TRUE(list && list->AsArray());
  ASSERT_EQ(list->AsArray()->Size(), 1u);
  const engine::json::Value& row = (*list->AsArray())[0];
  EXPECT_EQ(devtest::Text(row.Find("activity_type")), "VXWF");
  EXPECT_EQ(devtest::Number(row.Find("score")), 60);
  EXPECT_EQ(Get("/__control/results?user_id=8").json.Find("results")->AsArray()->Size(), 0u);

  // The role play is a call of the second host.
  const devtest::Reply role = Call("/asp/Quendle/SelectSubtypeContents/vxlp", "course_id=101&unit_no=4&lang_code=en", mine);
  EXPECT_EQ(role.code(), 1000) << role.body;
  ASSERT_TRUE(role.data().AsArray());
  // Roles enter Pip, Cat, Pip, Duck; every line has its own sound, the last one no time range.
  std::vector<std::string> parts, sounds;
  for (const engine::json::Value& line : *role.data().AsArray()) {
    parts.push_back(devtest::Text(line.Find("part")));
    sounds.push_back(devtest::Text(line.Find("soundFile")));
  }
  EXPECT_EQ(parts, (std::vector<std::string>{"Pip", "Cat", "Pip", "Duck", "Cat", "Duck"}));
  // Sound files are numbered from 1 within the unit: index 1 in unit 4 is rp4_2.
  EXPECT_EQ(sounds[1], "sounds/rp4_2.ogg");
  // This call sends its times as text, so they are compared as strings.
  EXPECT_EQ(devtest::Text((*role.data().AsArray())[1].Find("endTime")), "1200");
  const engine::json::Value& last = (*role.data().AsArray())[5];
  EXPECT_EQ(devtest::Text(last.Find("startTime")), devtest::Text(last.Find("endTime")));
  const std::string portrait = devtest::Text((*role.data().AsArray())[3].Find("partImageName"));
  // Searched for inside the address instead of compared whole, which leaves the part before the
  // path open.
  EXPECT_NE(portrait.find("/xarrow/quendle/portrait/101/Duck.png"), std::string::npos) << portrait;

  // A reset must also empty the kept results, here asked for without a user so that nobody's rows
  // are filtered out.
  ASSERT_EQ(Get("/__control/reset").status, 200);
  EXPECT_EQ(Get("/__control/results").json.Find("results")->AsArray()->Size(), 0u);
}

// Results are rows of the store: a later backend on the same data folder still has them.
TEST(StoredResultsTest, ResultsOutliveTheBackendThatTookThem) {
  engine::testing::TempFolder folder;
  {
    // The inner block closes this store before the folder is opened again, so the rows read below
    // must come from disk and not from memory.
    devserver::Store store(folder.path());
    devserver::StoredResults results(store);
    results.Add({"7", 101, 1, 13, "VXWSM", 70, 0, 0, "2026-01-01 10:00:00"});
    results.Add({"8", 101, 1, 13, "VXWSM", 20, 9001, 901, "2026-01-01 10:01:00"});
    results.Add({"7", 101, 1, 13, "VXWSM", 90, 0, 0, "2026-01-01 10:02:00"});
  }
  devserver::Store store(folder.path());
  devserver::StoredResults results(store);
  ASSERT_EQ(results.List().size(), 3u);
  // Filtering by user keeps the order of adding, so the 70 is at index 0 and the 90 at index 1.
  const auto mine = results.List("7");
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[1].score, 90);
  EXPECT_EQ(mine[1].activityType, "VXWSM");
  EXPECT_EQ(results.Best("7", 101, 1, 13), 90);
  // An entry never tried has no best at all, which differs from a best of 0.
  EXPECT_EQ(results.Best("7", 101, 1, 12), std::nullopt);
  // Looked up by user, homework and activity, without course or unit.
  EXPECT_EQ(results.HomeworkBest("8", 901, 13), 20);
  EXPECT_EQ(results.List("8")[0].classHomeworkId, 9001);
  results.Clear();
  EXPECT_TRUE(results.List().empty());
}

}  // namespace

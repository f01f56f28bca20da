#include <gtest/gtest.h>

#include <string>

#include "devserver/Library.h"
#include "engine/runtime/Clock.h"
#include "ui/JSONObject.h"

namespace {

using devserver::CallRequest;
using devserver::FormFields;
using devserver::Library;

CallRequest Call(std::string call, std::string form) {
  CallRequest r;
  r.call = call;
  r.path = "/" + call;
  r.fields = FormFields::Parse(form);
  r.origin = "https://127.0.0.1:9";
  return r;
}

JSONObject Result(const devserver::CallReply& reply) {
  auto o = JSONObject::Parse(reply.body);
  EXPECT_TRUE(o);
  return o ? *o->GetObject("result") : JSONObject();
}

TEST(LibraryTest, ShelfHoldsEverySampleCourseWithServedPaths) {
  Library lib;
  auto reply = lib.Handle(Call("quendle/book_list", "user_id=u1"));
  ASSERT_TRUE(reply);
  JSONObject result = Result(*reply);
  EXPECT_EQ(result.GetInt("code"), 0);
  JSONObject data = *result.GetObject("data");
  auto list = data.GetArray("book_list");
  ASSERT_TRUE(list);
  const auto courses = devserver::BookContent::SampleCourses();
  ASSERT_EQ(list->Length(), courses.size());
  JSONObject first = *(*list)[0].Obj();
  EXPECT_EQ(first.GetStr("resource_url"), devserver::BookContent::PackagePath(courses[0]));
  EXPECT_EQ(first.GetStr("image_url"), devserver::BookContent::CoverPath(courses[0]));
  EXPECT_EQ(data.GetStr("resource_domain"), "https://127.0.0.1:9");
}

TEST(LibraryTest, BadInputIsRefusedWithACode) {
  Library lib;
  const struct {
    const char* call;
    const char* form;
  } cases[] = {{"quendle/book_info", "course_id=abc"},
               {"quendle/book_info", "course_id=999999"},
               {"quest/unit_data", "course_id=1"},
               {"quendle/reg_student", "reg_code=NOPE"},
               {"quendle/del_student", "class_seq=501"}};
  for (const auto& c : cases) {
    auto reply = lib.Handle(Call(c.call, c.form));
    ASSERT_TRUE(reply) << c.call;
    EXPECT_NE(Result(*reply).GetInt("code"), 0) << c.call << " " << c.form;
  }
  EXPECT_FALSE(lib.Handle(Call("ZDUsers/login", "")));
}

TEST(LibraryTest, JoiningAClassGivesHomeworkAndLeavingTakesItAway) {
  Library lib;
  auto code = Library::SampleClasses()[0].code;
  auto homework = [&] {
    return Result(*lib.Handle(Call("quest/list_v2", "user_id=u1"))).GetObject("data")->GetArray("unit")->Length();
  };
  EXPECT_EQ(homework(), 0u);
  EXPECT_EQ(Result(*lib.Handle(Call("quendle/reg_student", "user_id=u1&reg_code=" + FormFields::Encode(code))))
                .GetInt("code"),
            0);
  EXPECT_EQ(homework(), 3u);
  auto classes = Result(*lib.Handle(Call("quendle/student_info", "user_id=u1"))).GetObject("data")->GetArray("class_list");
  EXPECT_EQ(classes->Length(), 1u);
  // Another user's classes are their own.
  EXPECT_EQ(Result(*lib.Handle(Call("quendle/student_info", "user_id=u2"))).GetObject("data")->GetArray("class_list")->Length(),
            0u);
  const std::string seq = std::to_string(Library::SampleClasses()[0].classSeq);
  EXPECT_EQ(Result(*lib.Handle(Call("quendle/del_student", "user_id=u1&class_seq=" + seq))).GetInt("code"), 0);
  EXPECT_EQ(homework(), 0u);
}

// The homework of a class is dated from the backend's today, whatever the day.
TEST(LibraryTest, HomeworkIsDatedFromTodayPerClass) {
  auto clock = std::make_shared<engine::FixedClock>();
  clock->SetLocal(engine::DateTime(2031, 3, 1).AddHours(15).AddMinutes(20));
  auto before = engine::Clock::Installed();
  engine::Clock::Install(clock);
  Library lib;
  ASSERT_EQ(Result(*lib.Handle(Call("quendle/reg_student", "user_id=u1&reg_code=QN-START"))).GetInt("code"), 0);
  ASSERT_EQ(Result(*lib.Handle(Call("quendle/reg_student", "user_id=u2&reg_code=QN-STARS"))).GetInt("code"), 0);
  auto list = [&](const char* user) {
    return *Result(*lib.Handle(Call("quest/list_v2", std::string("user_id=") + user))).GetObject("data")->GetArray("unit");
  };
  const JSONArray start = list("u1");
  ASSERT_EQ(start.Length(), 3u);
  const struct {
    const char* begin;
    const char* expiry;
  } want[] = {{"2031-02-28 09:00:00", "2031-03-02 00:00:00"},
              {"2031-02-26 09:00:00", "2031-02-28 23:59:00"},
              {"2031-03-02 09:00:00", "2031-03-03 00:00:00"}};
  for (std::size_t i = 0; i < 3; ++i) {
    const JSONObject hw = *start[i].Obj();
    EXPECT_EQ(hw.GetStr("begin_date"), want[i].begin) << i;
    EXPECT_EQ(hw.GetStr("expired_date"), want[i].expiry) << i;
  }
  EXPECT_EQ(start[0].Obj()->GetArray("quest")->Length(), 2u);
  const JSONArray stars = list("u2");
  ASSERT_EQ(stars.Length(), 1u);
  EXPECT_NE(stars[0].Obj()->GetInt("book_seq"), start[0].Obj()->GetInt("book_seq"));
  EXPECT_EQ(stars[0].Obj()->GetStr("begin_date"), "2031-02-28 12:00:00");
  engine::Clock::Install(before);
}

// The caller is the one the token names; the form cannot speak for another account, guests
// cannot join, and refusals say why.
TEST(LibraryTest, CallsActForTheSignedInCallerOnly) {
  Library lib;
  std::optional<devserver::Caller> who;
  lib.SetCallers([&](const CallRequest&) { return who; });
  struct Case {
    const char* name;
    std::optional<devserver::Caller> caller;
    const char* call;
    const char* form;
    bool ok;
  };
  const Case cases[] = {
      {"nobody signed in", std::nullopt, "quest/list_v2", "", false},
      {"the form names another", devserver::Caller{"7", false}, "quendle/student_info", "user_id=8", false},
      {"the form names the caller", devserver::Caller{"7", false}, "quendle/student_info", "user_id=7", true},
      {"a guest joins", devserver::Caller{"9", true}, "quendle/reg_student", "reg_code=QN-START", false},
      {"an unknown code", devserver::Caller{"7", false}, "quendle/reg_student", "reg_code=QN-NONE", false},
      {"a member joins", devserver::Caller{"7", false}, "quendle/reg_student", "reg_code=%20QN-START", true},
      {"leaving a class not joined", devserver::Caller{"7", false}, "quendle/del_student", "class_seq=502", false},
      {"leaving the class joined", devserver::Caller{"7", false}, "quendle/del_student", "class_seq=501", true},
  };
  for (const Case& c : cases) {
    who = c.caller;
    const JSONObject result = Result(*lib.Handle(Call(c.call, c.form)));
    EXPECT_EQ(result.GetInt("code") == 0, c.ok) << c.name;
    if (!c.ok) EXPECT_FALSE(result.GetStr("message").empty()) << c.name;
  }
}

TEST(LibraryTest, SearchMatchesNamesIgnoringCase) {
  Library lib;
  const auto courses = devserver::BookContent::SampleCourses();
  std::string part = courses[0].name.substr(0, 3);
  for (char& ch : part) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  auto list = Result(*lib.Handle(Call("quendle/book_search_list", "search=" + FormFields::Encode(part))))
                  .GetObject("data")
                  ->GetArray("book_list");
  EXPECT_GE(list->Length(), 1u);
  auto none = Result(*lib.Handle(Call("quendle/book_search_list", "search="))).GetObject("data")->GetArray("book_list");
  EXPECT_EQ(none->Length(), 0u);
  // Spaces around the text do not count.
  auto spaced = Result(*lib.Handle(Call("quendle/book_search_list", "search=" + FormFields::Encode("  " + part + " "))))
                    .GetObject("data")
                    ->GetArray("book_list");
  EXPECT_EQ(spaced->Length(), list->Length());
  auto blank = Result(*lib.Handle(Call("quendle/book_search_list", "search=%20%20"))).GetObject("data")->GetArray("book_list");
  EXPECT_EQ(blank->Length(), 0u);
}

}  // namespace

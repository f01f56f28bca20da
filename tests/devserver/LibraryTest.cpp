#include <gtest/gtest.h>

#include <string>

#include "devserver/Library.h"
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
  EXPECT_EQ(homework(), 1u);
  auto classes = Result(*lib.Handle(Call("quendle/student_info", "user_id=u1"))).GetObject("data")->GetArray("class_list");
  EXPECT_EQ(classes->Length(), 1u);
  // Another user's classes are their own.
  EXPECT_EQ(Result(*lib.Handle(Call("quendle/student_info", "user_id=u2"))).GetObject("data")->GetArray("class_list")->Length(),
            0u);
  const std::string seq = std::to_string(Library::SampleClasses()[0].classSeq);
  EXPECT_EQ(Result(*lib.Handle(Call("quendle/del_student", "user_id=u1&class_seq=" + seq))).GetInt("code"), 0);
  EXPECT_EQ(homework(), 0u);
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
}

}  // namespace

/*
 * Checks how JSON documents are parsed, read through typed getters, edited and written back. Most
 * tests parse a literal through Doc, read its entries and compare both the values and the lines
 * that the log capture has collected, since silence is part of what is expected. The logger's
 * switch is static and shared by the whole program, so the fixture turns it off after each test.
 * The later tests turn to writing: they compare the compact output exactly and hold on to handles
 * while the document under them changes.
 */
#include "ui/JSONObject.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/LogCapture.h"

using engine::LogType;
using engine::testing::LogCapture;

namespace {

enum class Acti { VXLSN = 0, VXUV = 1, VXITR = 2, VXWF = 3 };
enum class Content { NONE = 0, VIMEO = 1, YOUTUBE = 2 };

}  // namespace

// The macro stands at global scope, between two openings of the unnamed namespace. The names
// listed are the texts that the Enums test expects GetEnum to match.
NCORE_ENUM_NAMES(Acti, VXLSN, VXUV, VXITR, VXWF);
NCORE_ENUM_NAMES(Content, NONE, VIMEO, YOUTUBE);

namespace {

// A failed parse is recorded with its text and yields an empty object, so the caller's remaining
// checks still run instead of dereferencing an empty optional.
JSONObject Doc(std::string_view text) {
  auto o = JSONObject::Parse(text);
  EXPECT_TRUE(o.has_value()) << text;
  return o ? *o : JSONObject();
}

class JSONObjectTest : public ::testing::Test {
 protected:
  void TearDown() override { JSONLogger::logging = false; }
  // A member rather than a local, so everything logged during a test body is captured and each
  // test starts with its own capture.
  LogCapture log;
};

TEST_F(JSONObjectTest, TextsAreUnescapedForLineBreaksAndQuotesOnly) {
  struct Case {
    const char* json;  // the value as it stands in the source
    const char* read;
  };
  // A carriage return goes only when a line feed follows it. Other backslash pairs keep their
  // backslash: the source a\tb reads as the four characters a, backslash, t, b. Unicode escapes
  // are decoded.
  const Case cases[] = {
      {R"("a\r\nb")", "a\nb"},
      {R"("a\nb")", "a\nb"},
      {R"("a\"b")", "a\"b"},
      {R"("a\tb")", "a\\tb"},
      {R"("a\/b")", "a\\/b"},
      {R"("a\\b")", "a\\\\b"},
      {R"("\u0041\uD55C")", "A한"},
      {R"("a\r\n\r\nb")", "a\n\nb"},
      {R"("a\rb")", "a\\rb"},
  };
  for (const Case& c : cases) {
    // The same text goes in as a member and as an array element, so all three ways of reading it
    // must agree.
    JSONObject o = Doc(std::string("{\"t\":") + c.json + ",\"arr\":[" + c.json + "]}");
    EXPECT_EQ(o.GetStr("t"), c.read) << c.json;
    EXPECT_EQ(o.Get("t").GetStr(), c.read) << c.json;
    EXPECT_EQ((*o.GetArray("arr"))[0].GetStr(), c.read) << c.json;
  }
}

TEST_F(JSONObjectTest, DefaultsForMissingNullAndOtherKinds) {
  JSONObject o = Doc(R"({"s":"5","n":2.9,"neg":-2.9,"big":1234567890123,"t":true,"one":1,"ts":"true",
                        "z":null,"obj":{"a":1},"arr":[1,2]})");
  // Missing keys.
  EXPECT_EQ(o.GetStr("none"), "");
  EXPECT_EQ(o.GetInt("none"), 0);
  EXPECT_EQ(o.GetLong("none"), 0);
  EXPECT_EQ(o.GetFloat("none"), 0.0f);
  EXPECT_FALSE(o.GetBool("none"));
  EXPECT_FALSE(o.GetObject("none"));
  // Unlike a missing object, a missing array comes back as a present but empty one, so callers can
  // loop over it without a check.
  ASSERT_TRUE(o.GetArray("none"));
  EXPECT_EQ(o.GetArray("none")->Length(), 0u);
  JSONArray none = *o.GetArray("none");
  for (JSONValue v : none) ADD_FAILURE() << v.ToString();
  EXPECT_TRUE(log.lines().empty()) << "the JSON logger is silent while switched off";

  // Numbers truncate toward zero; whole numbers of 13 digits stay exact.
  EXPECT_EQ(o.GetInt("n"), 2);
  EXPECT_EQ(o.GetInt("neg"), -2);
  EXPECT_EQ(o.GetLong("big"), 1234567890123);
  // The value is beyond the 32-bit range, so it is clamped to 2147483647 instead of wrapping.
  EXPECT_EQ(o.GetInt("big"), INT32_MAX);
  EXPECT_FLOAT_EQ(o.GetFloat("n"), 2.9f);

  // Another kind gives the default silently.
  EXPECT_EQ(o.GetInt("s"), 0);
  EXPECT_EQ(o.GetStr("n"), "");
  EXPECT_TRUE(o.GetBool("t"));
  // There is no conversion to bool: neither the number 1 nor the text "true" counts as true.
  EXPECT_FALSE(o.GetBool("one"));
  EXPECT_FALSE(o.GetBool("ts"));
  EXPECT_FALSE(o.GetObject("arr"));
  EXPECT_FALSE(o.GetArray("obj"));
  EXPECT_EQ(o.GetObject("obj")->GetInt("a"), 1);
  EXPECT_EQ(o.GetArray("arr")->Length(), 2u);
  EXPECT_TRUE(log.lines().empty());

  // An entry that holds null.
  EXPECT_EQ(o.GetStr("z"), "");
  EXPECT_EQ(o.GetInt("z"), 0);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(o.GetObject("z"));
  EXPECT_FALSE(o.GetBool("z"));
  EXPECT_FALSE(o.GetArray("z"));
  // One line each from GetObject, GetBool and GetArray, written although the logger is off. GetStr
  // and GetInt treat null silently, which is why emptiness is checked before these three calls.
  ASSERT_EQ(log.lines().size(), 3u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.type, LogType::Log);
    EXPECT_EQ(line.text, "<color=#ff0000>z == null</color>");
  }
}

TEST_F(JSONObjectTest, MissingKeysAreLoggedWhenTheLoggerIsOn) {
  JSONLogger::logging = true;
  JSONObject o;
  o.GetStr("abc");
  o.GetArray("list");
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "Not Found Key:abc");
  EXPECT_EQ(log.lines()[1].text, "Not Found Key:list");
  EXPECT_EQ(log.lines()[0].type, LogType::Log);
}

TEST_F(JSONObjectTest, Dates) {
  JSONObject o = Doc(R"({"sec":"2024-03-05 10:20:30","half":"2024-03-05 10:20:30.5","ms":"2024-03-05 10:20:30.125",
                        "month":"2024-3-05 10:20:30","day":"2024-03-5 10:20:30","iso":"2024-03-05T10:20:30",
                        "four":"2024-03-05 10:20:30.1234","empty":"","num":5,"pad":" 2024-03-05 10:20:30"})");
  EXPECT_EQ(o.GetDate("sec"), engine::DateTime(2024, 3, 5, 10, 20, 30));
  // The digits after the point are a fraction of a second: .5 means 500 milliseconds, not 5.
  EXPECT_EQ(o.GetDate("half"), engine::DateTime(2024, 3, 5, 10, 20, 30, 500));
  EXPECT_EQ(o.GetDate("ms"), engine::DateTime(2024, 3, 5, 10, 20, 30, 125));
  EXPECT_EQ(o.GetDate("missing"), engine::DateTime::MinValue);
  EXPECT_EQ(o.GetDate("empty"), engine::DateTime::MinValue);
  EXPECT_EQ(o.GetDate("num"), engine::DateTime::MinValue) << "a number reads as the empty text";
  // Absent, empty or non-text entries give MinValue, but text in the wrong shape throws: one-digit
  // month or day, a T separator, four fraction digits, a leading space.
  for (const char* key : {"month", "day", "iso", "four", "pad"})
    EXPECT_THROW(o.GetDate(key), engine::FormatError) << key;
}

TEST_F(JSONObjectTest, Enums) {
  JSONObject o = Doc(R"({"num":3,"far":9,"frac":2.7,"name":"VXUV","lower":"vimeo","bad":"NOPE","empty":null,
                        "numtext":"2","flag":true})");
  EXPECT_EQ(o.GetEnum<Acti>("num", false), Acti::VXWF);
  EXPECT_EQ(static_cast<int>(o.GetEnum<Acti>("far", false)), 9) << "a number keeps its value without a member";
  // A fraction is truncated, so 2.7 becomes 2, which is VXITR.
  EXPECT_EQ(o.GetEnum<Acti>("frac", false), Acti::VXITR);
  EXPECT_EQ(o.GetEnum<Acti>("name", false), Acti::VXUV);
  // With the second argument true, lower-case text matches an upper-case member; the Bad cases
  // below show the same entry failing with false.
  EXPECT_EQ(o.GetEnum<Content>("lower", true), Content::VIMEO);
  EXPECT_EQ(o.GetEnum<Acti>("numtext", false), Acti::VXITR);
  EXPECT_EQ(o.GetEnum<Acti>("missing", false), Acti::VXLSN);
  EXPECT_TRUE(log.lines().empty()) << "nothing above logs";

  struct Bad {
    const char* key;
    bool upper;
    const char* logged;
  };
  // Each failure yields the zero member and exactly one error line. Null and true have no text to
  // show, so their message ends after the colon and space.
  const Bad bad[] = {
      {"bad", false, "Enum Parse Error: NOPE"},
      {"lower", false, "Enum Parse Error: vimeo"},  // names are case-sensitive
      {"empty", false, "Enum Parse Error: "},
      {"flag", false, "Enum Parse Error: "},
  };
  for (const Bad& b : bad) {
    log.Clear();
    EXPECT_EQ(o.GetEnum<Content>(b.key, b.upper), Content::NONE) << b.key;
    ASSERT_EQ(log.lines().size(), 1u) << b.key;
    EXPECT_EQ(log.lines()[0].type, LogType::Error);
    EXPECT_EQ(log.lines()[0].text, b.logged);
  }
}

TEST_F(JSONObjectTest, WritingKeepsStoredEscapesAndTheCompactForm) {
  const std::string source = R"({"t":"line\nnext \"q\" \\ \/","n":[1,0.5,1E+16,-3],"b":true,"z":null,"o":{}})";
  JSONObject o = Doc(source);
  // Numbers go out in the writer's round-trip form: a whole number in all its digits.
  EXPECT_EQ(o.ToString(), R"({"t":"line\nnext \"q\" \\ \/","n":[1,0.5,10000000000000000,-3],"b":true,"z":null,"o":{}})");

  JSONObject built;
  built.SetStr("plain", "a\"b\nc");
  // Overwritten by the second SetNumber below, so this value never reaches the output; what
  // matters is that "n" stays in second place.
  built.SetNumber("n", 0.1 + 0.2);
  built.SetBool("ok", false);
  JSONArray arr;
  arr.AddNumber(1);
  arr.AddStr("x");
  built.SetArray("arr", arr);
  built.SetNumber("n", 2);  // an existing entry keeps its place
  // Texts made in the app cannot hold a kept escape, so their quote and line feed go out as \u.
  EXPECT_EQ(built.ToString(), R"({"plain":"a\u0022b\u000Ac","n":2,"ok":false,"arr":[1,"x"]})");
  auto back = JSONObject::Parse(built.ToString());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetStr("plain"), "a\"b\nc");
}

TEST_F(JSONObjectTest, HandlesStayValidWhileTheDocumentChanges) {
  JSONObject root = Doc(R"({"a":{"x":1},"list":[{"y":2}]})");
  JSONObject a = *root.GetObject("a");
  JSONArray list = *root.GetArray("list");
  JSONObject first = *list[0].Obj();
  for (int i = 0; i < 200; ++i) root.SetNumber("k" + std::to_string(i), i);  // moves the entries
  list.AddNumber(5);
  EXPECT_EQ(a.GetInt("x"), 1);
  EXPECT_EQ(first.GetInt("y"), 2);
  a.SetNumber("x", 7);
  EXPECT_EQ(root.GetObject("a")->GetInt("x"), 7) << "handles share the document";
  root.Remove("a");
  EXPECT_EQ(a.GetInt("x"), 0) << "a removed object reads as empty";
  // Reads through a detached handle fall back to defaults, but a write throws, so a change cannot
  // vanish unnoticed.
  EXPECT_THROW(a.SetNumber("x", 1), std::logic_error);
  root.SetStr("list", "replaced");
  EXPECT_EQ(list.Length(), 0u);
  // Replacing the array detaches the objects inside it as well, not just the array handle.
  EXPECT_EQ(first.GetInt("y"), 0);
}

TEST_F(JSONObjectTest, ParseRefusesOtherDocuments) {
  std::string error;
  EXPECT_FALSE(JSONObject::Parse("[1]", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(JSONObject::Parse("{\"a\":", &error));
  EXPECT_FALSE(JSONObject::Parse(""));
  EXPECT_TRUE(JSONArray::Parse("[1]"));
  EXPECT_FALSE(JSONArray::Parse("{}"));
  // Wrapping a value of another kind is allowed and acts as an object without entries.
  EXPECT_EQ(JSONObject(engine::json::Value::Number(3)).Count(), 0u);
}

}  // namespace

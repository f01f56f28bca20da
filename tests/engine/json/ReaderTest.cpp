#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace engine::json {
namespace {

struct TextCase {
  const char* name;
  const char* source;  // a JSON document holding one string
  std::string stored;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in place of
// a dump of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class JsonStoredTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(JsonStoredTextTest, KeepsEscapesAndDecodesUnicodeSequences) {
  const ParseResult r = Parse(GetParam().source);
  ASSERT_TRUE(r.Ok()) << r.error;
  ASSERT_TRUE(r.value.IsString());
  EXPECT_TRUE(r.value.IsRawText());
  EXPECT_EQ(r.value.StoredText(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Json, JsonStoredTextTest,
    testing::Values(TextCase{"plain", R"("plain")", "plain"},
                    TextCase{"newline", R"("a\nb")", R"(a\nb)"},
                    TextCase{"crlf", R"("line\r\nnext")", R"(line\r\nnext)"},
                    TextCase{"quotes", R"("say \"hi\"")", R"(say \"hi\")"},
                    TextCase{"backslashes", R"("c:\\dir\\")", R"(c:\\dir\\)"},
                    TextCase{"slash_tab_b_f", R"("a\/b\tc\bd\fe")", R"(a\/b\tc\bd\fe)"},
                    TextCase{"unicode", R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
                    TextCase{"surrogate_pair", R"("\uD83D\uDE00!")", "\xF0\x9F\x98\x80!"},
                    TextCase{"lone_high", R"("\ud800x")", "\xEF\xBF\xBDx"},           // lone high surrogate
                    TextCase{"lone_low", R"("\udc00")", "\xEF\xBF\xBD"},             // lone low surrogate
                    TextCase{"high_without_low", R"("\ud800\u0041")", "\xEF\xBF\xBD" "A"},   // high then no low
                    TextCase{"decoded_quote", R"("a\u0022b")", "a\"b"},
                    TextCase{"decoded_backslash", R"("\u005Cn")", "\\n"},
                    TextCase{"decoded_line_feed", R"("x\u000Ay")", "x\ny"},
                    TextCase{"utf8", R"("한국어 text")", "한국어 text"},
                    TextCase{"padded", R"(  "padded"  )", "padded"}));

TEST(JsonReaderTest, KeysAreFullyUnescaped) {
  // The third key is written with two backslashes and found with one, unlike a string value, which
  // would keep both.
  const ParseResult r = Parse(R"({"a\"b":1,"\u0041":2,"t\\u":3})");
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.value.Find("a\"b")->AsNumber(), 1);
  EXPECT_EQ(r.value.Find("A")->AsNumber(), 2);
  EXPECT_EQ(r.value.Find("t\\u")->AsNumber(), 3);
}

TEST(JsonReaderTest, NumbersAreDoubles) {
  // The first number is beyond the signed 64-bit range, so it only works if values are held as
  // doubles, rounded to the nearest one.
  const ParseResult r = Parse(R"([12345678901234567890,1234567890123,-2.5e-3,0,-0.0,1E2])");
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.value[0].AsNumber(), 12345678901234567890.0);
  EXPECT_EQ(r.value[1].AsNumber(), 1234567890123.0);
  EXPECT_EQ(r.value[2].AsNumber(), -0.0025);
  EXPECT_EQ(r.value[3].AsNumber(), 0.0);
  EXPECT_EQ(r.value[4].AsNumber(), 0.0);
  EXPECT_EQ(r.value[5].AsNumber(), 100.0);
}

TEST(JsonReaderTest, ScalarsAndContainersGetTheirKinds) {
  const ParseResult r = Parse(R"({"s":"x","n":1,"t":true,"f":false,"z":null,"a":[],"o":{}})");
  ASSERT_TRUE(r.Ok()) << r.error;
  const Kind expected[] = {Kind::String, Kind::Number, Kind::Bool, Kind::Bool, Kind::Null, Kind::Array, Kind::Object};
  const char* keys[] = {"s", "n", "t", "f", "z", "a", "o"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r.value.Find(keys[i])->GetKind(), expected[i]) << keys[i];
  EXPECT_TRUE(r.value.Find("t")->AsBool());
  EXPECT_FALSE(r.value.Find("f")->AsBool());
}

TEST(JsonReaderTest, ObjectsKeepSourceOrderAndTellMissingFromNull) {
  const ParseResult r = Parse(R"({"z":1,"a":null,"m":{"inner":[1,2]}})");
  ASSERT_TRUE(r.Ok()) << r.error;
  std::vector<std::string> keys;
  for (const Member& m : *r.value.AsObject()) keys.push_back(m.key.Str());
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));

  // Find returns a pointer to a null value for a member that is present but null, and nullptr for
  // a member that is absent; callers must tell the two apart.
  const Value* present = r.value.Find("a");
  ASSERT_NE(present, nullptr);
  EXPECT_TRUE(present->IsNull());
  EXPECT_TRUE(r.value.Has("a"));
  EXPECT_EQ(r.value.Find("missing"), nullptr);
  EXPECT_FALSE(r.value.Has("missing"));
  EXPECT_EQ(r.value.Find("m")->Find("inner")->Size(), 2u);
}

TEST(JsonReaderTest, RepeatedKeyKeepsFirstPositionAndLastValue) {
  for (const int keys : {3, 40}) {  // below and above the size where objects get a hash index
    std::string doc = "{\"dup\":0";
    for (int i = 1; i < keys; ++i) doc += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    // With keys = 3 the document is dup, k1, k2, dup. The second dup adds no member, so the size
    // stays 3, and slot 0 holds 99.
    doc += ",\"dup\":99}";
    const ParseResult r = Parse(doc);
    ASSERT_TRUE(r.Ok()) << r.error;
    const Object& o = *r.value.AsObject();
    ASSERT_EQ(o.Size(), static_cast<std::size_t>(keys));
    EXPECT_EQ(o[0].key.View(), "dup");
    EXPECT_EQ(o[0].value.AsNumber(), 99);
    EXPECT_EQ(r.value.Find("k" + std::to_string(keys - 1))->AsNumber(), keys - 1);
  }
}

TEST(JsonReaderTest, NestingUpToTheLimitIsRead) {
  const std::string doc = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  const ParseResult r = Parse(doc);
  ASSERT_TRUE(r.Ok()) << r.error;
  const Value* v = &r.value;
  std::size_t depth = 1;
  // The innermost array is empty, which ends the walk. Counting starts at 1 for the outermost
  // array, so the result equals the number of opening brackets.
  while (v->Size() == 1) {
    v = &(*v)[0];
    ++depth;
  }
  EXPECT_EQ(depth, kMaxDepth);
}

TEST(JsonReaderTest, BadInputGivesAnErrorNeverACrash) {
  // One level past the limit must already fail. The far deeper inputs below would threaten the
  // call stack if nesting were followed without a bound, and they cover arrays, objects and
  // brackets that are never closed.
  std::string tooDeepArrays = std::string(kMaxDepth + 1, '[') + std::string(kMaxDepth + 1, ']');
  std::string hugeNesting = std::string(100000, '[') + std::string(100000, ']');
  std::string unbalanced(100000, '[');
  std::string deepObjects;
  for (int i = 0; i < 100000; ++i) deepObjects += "{\"a\":";
  deepObjects += "1" + std::string(100000, '}');

  // Numbers that overflow a double are refused rather than read as infinity, and a bare tab inside
  // a string is refused because JSON bars raw control characters there. The last entry passes its
  // length of 5, since a string made from the literal alone would end at the NUL byte.
  const std::vector<std::string> cases = {
      "", "   ", "[1,2", "{\"a\":1", "{\"a\":1,}", "[1,]", "[1] 2", "{\"a\":1}}", "{\"a\" 1}", "{1:2}",
      "[1 2]", "\"abc", "[\"abc]", "1e400", "-1e400", "-", "01", "1.", "NaN", "Infinity", "nul", "tru",
      "[nul]", "'a'", "\"a\tb\"", "\"a\\xb\"", "\"\\u12\"", "\"\\u12G4\"", "{\"k\\q\":1}", "\"\xff\"",
      "\"\xc0\xaf\"", "\"\xed\xa0\x80\"", "[\"\xe2\x82\"]", tooDeepArrays, hugeNesting, unbalanced, deepObjects,
      std::string("[1,\0]", 5)};
  for (const std::string& doc : cases) {
    const ParseResult r = Parse(doc);
    EXPECT_FALSE(r.Ok()) << "accepted: " << doc.substr(0, 40);
    EXPECT_FALSE(static_cast<bool>(r));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(r.error.rfind("JSON parse error", 0), 0u) << r.error;
    EXPECT_TRUE(r.value.IsNull());
  }
}

TEST(JsonReaderTest, ErrorNamesWhereTheInputWentWrong) {
  // Offsets count from zero. Here the quoted text fills bytes 0 to 5 and the space is byte 6, so
  // the stray x is at 7. For the bad escape the position is that of the backslash, not of the
  // letter after it.
  EXPECT_EQ(Parse(R"("text" x)").error, "JSON parse error at byte 7: content after the document");
  EXPECT_EQ(Parse("{\"a\":1}}").error, "JSON parse error at byte 7: content after the document");
  EXPECT_EQ(Parse(R"({"a":"b\q"})").error, "JSON parse error at byte 7: invalid escape sequence");
  EXPECT_EQ(Parse("").error, "JSON parse error: empty input");
  // An empty view with no data behind it, as an empty token part gives.
  EXPECT_EQ(Parse(std::string_view()).error, "JSON parse error: empty input");
}

TEST(JsonReaderTest, ReaderIsReusableAfterAnError) {
  EXPECT_FALSE(Parse("[1,").Ok());
  const ParseResult r = Parse("[1,2]");
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.value[1].AsNumber(), 2);
}

}  // namespace
}  // namespace engine::json

/*
 * Checks the two ways numbers become text and how Write escapes strings and keys. FormatNumber
 * gives a rounded display form, while Write gives the shortest digits that read back to the same
 * double. Many tests run a loop of write, parse and compare, because the writer's main promise is
 * that its output is valid and restores the same tree. Strings depend on their origin: text read
 * from a document keeps its escapes as they came, while text made in the app is escaped on the way
 * out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "engine/json/Json.h"

namespace engine::json {
namespace {

struct NumberCase {
  double value;
  const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.text; }

class JsonNumberFormatTest : public testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberFormatTest, GeneralFormatWithFifteenDigits) {
  EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Json, JsonNumberFormatTest,
    testing::Values(NumberCase{0, "0"}, NumberCase{-0.0, "0"}, NumberCase{1, "1"}, NumberCase{-1, "-1"},
                    NumberCase{0.5, "0.5"}, NumberCase{0.1, "0.1"}, NumberCase{2.5, "2.5"},
                    NumberCase{1.0 / 3, "0.333333333333333"}, NumberCase{-2.0 / 3, "-0.666666666666667"},
                    NumberCase{0.30000000000000004, "0.3"}, NumberCase{123.456, "123.456"},
                    NumberCase{12345.678901234567, "12345.6789012346"},
                    NumberCase{123456789012345.0, "123456789012345"},
                    NumberCase{999999999999999.0, "999999999999999"},
                    NumberCase{99999999999999.99, "100000000000000"},
                    NumberCase{1234567890123456.0, "1.23456789012346E+15"}, NumberCase{1e15, "1E+15"},
                    NumberCase{1e16, "1E+16"}, NumberCase{-1.5e20, "-1.5E+20"}, NumberCase{1e100, "1E+100"},
                    NumberCase{0.0001, "0.0001"}, NumberCase{0.000123456, "0.000123456"},
                    NumberCase{1e-5, "1E-05"}, NumberCase{1.5e-7, "1.5E-07"}, NumberCase{-2.5e-300, "-2.5E-300"},
                    NumberCase{-1.7976931348623157e308, "-1.79769313486232E+308"}));

// A document's numbers survive a write and a read: the shortest text that reads back to the same
// double, never the 15-digit display form (which rounds the largest double past the maximum).
TEST(JsonWriterTest, NumbersReadBackToTheSameDouble) {
  // Unlike the display form, these keep the sign of zero, use a lower-case e and give as many
  // digits as the value needs: 17 for 0.30000000000000004 but one for the smallest denormal,
  // 5e-324.
  const NumberCase cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {-1, "-1"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {0.30000000000000004, "0.30000000000000004"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-1.7976931348623157e308, "-1.7976931348623157e+308"},
      {4.9406564584124654e-324, "5e-324"},
      {1e-7, "1e-07"},
      {9007199254740992.0, "9007199254740992"},
      {1152921504606846976.0, "1152921504606846976"},
      {-4611686018427387904.0, "-4611686018427387904"},
      {1e300, "1e+300"},
  };
  for (const NumberCase& c : cases) {
    const std::string text = Write(Value::Number(c.value));
    EXPECT_EQ(text, c.text);
    auto back = Parse("[" + text + "]");
    ASSERT_TRUE(back) << text << ": " << back.error;
    EXPECT_EQ(back.value[0].AsNumber(), c.value) << text;
    // Equality treats 0.0 and -0.0 as the same, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(back.value[0].AsNumber()), std::signbit(c.value)) << text;
  }
  // 123456789012345678 has no exact double. The nearest one is 123456789012345680, and that is
  // what gets written.
  auto max = Parse("[1.7976931348623157e308,-0,123456789012345678]");
  ASSERT_TRUE(max);
  EXPECT_EQ(Write(max.value), "[1.7976931348623157e+308,-0,123456789012345680]");
}

TEST(JsonWriterTest, NonFiniteNumbersAreWrittenAsNull) {
  // JSON has no notation for NaN or the infinities, so null stands in for them.
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonWriterTest, CompactFormInInsertionOrder) {
  Value v;
  v.Set("name", Value::Text("x"));
  v.Set("n", Value::Number(1.5));
  // The reference returned by Set is last used before v gains another member, so nothing here
  // depends on it outliving growth of the object.
  Value& list = v.Set("list", Value::NewArray());
  list.Add(Value::Number(1));
  list.Add(Value::Bool(true));
  list.Add(Value::Bool(false));
  list.Add(Value());
  list.Add(Value::NewArray());
  v.Set("o", Value::NewObject());
  v.Set("name", Value::Text("y"));  // replaced in place
  EXPECT_EQ(Write(v), R"({"name":"y","n":1.5,"list":[1,true,false,null,[]],"o":{}})");
  v.Remove("n");
  EXPECT_EQ(Write(v), R"({"name":"y","list":[1,true,false,null,[]],"o":{}})");
}

TEST(JsonWriterTest, ServerTextComesBackUnchanged) {
  const std::string reply =
      R"({"result":0,"msg":"He said \"hi\"\nthen left","path":"c:\\books\\","url":"https:\/\/x.test\/a",)"
      R"("tab":"a\tb","ko":"한국어","list":[{"id":1,"v":0.5},{"id":2,"v":null,"ok":false}],"e":{}})";
  const ParseResult r = Parse(reply);
  ASSERT_TRUE(r.Ok()) << r.error;
  // Byte equality is possible because the reply has no spaces between tokens, its members keep
  // their order, and escapes such as \/ stay stored as they were sent.
  EXPECT_EQ(Write(r.value), reply);
}

struct RawCase {
  const char* name;
  const char* source;   // as the server sent it
  const char* written;  // as written back
};

void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

class JsonDecodedSpecialTest : public testing::TestWithParam<RawCase> {};

// A \u escape that decoded to a quote, a backslash or a control character must not be written
// back bare: the output stays valid and reads back to the same stored text.
TEST_P(JsonDecodedSpecialTest, StaysValidAndReadsBackTheSame) {
  const ParseResult first = Parse(GetParam().source);
  ASSERT_TRUE(first.Ok()) << first.error;
  const std::string written = Write(first.value);
  EXPECT_EQ(written, GetParam().written);
  const ParseResult second = Parse(written);
  ASSERT_TRUE(second.Ok()) << second.error << " in " << written;
  EXPECT_EQ(second.value.StoredText(), first.value.StoredText());
}

INSTANTIATE_TEST_SUITE_P(Json, JsonDecodedSpecialTest,
                         testing::Values(RawCase{"quote", R"("a\u0022b")", R"("a\u0022b")"},
                                         RawCase{"only_quote", R"("\u0022")", R"("\u0022")"},
                                         RawCase{"trailing_backslash", R"("end\u005C")", R"("end\u005C")"},
                                         RawCase{"backslash_u", R"("\u005Cu0041")", R"("\u005Cu0041")"},
                                         RawCase{"backslash_other", R"("\u005Cq")", R"("\u005Cq")"},
                                         RawCase{"backslash_n", R"("\u005Cn")", R"("\n")"},
                                         RawCase{"backslash_pair", R"("\u005C\\")", R"("\\\u005C")"},
                                         RawCase{"controls", R"("x\u000Ay\u0001")", R"("x\u000Ay\u0001")"},
                                         RawCase{"letters", R"("\u0041\u00e9")", "\"A\xC3\xA9\""}));

struct PlainCase {
  const char* name;
  std::string text;
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class JsonPlainTextTest : public testing::TestWithParam<PlainCase> {};

// Texts made in the app are escaped: the document stays valid and reads back to the same text.
TEST_P(JsonPlainTextTest, IsEscapedAndReadsBackTheSame) {
  const std::string& text = GetParam().text;
  Value device;
  device.Set("name", Value::Text(text));
  const std::string written = Write(device);
  const ParseResult r = Parse(written);
  ASSERT_TRUE(r.Ok()) << r.error << " in " << written;
  // Exactly one member may come back; text whose quotes escaped from the string, as in the
  // injection case, would add more.
  ASSERT_EQ(r.value.Size(), 1u) << written;
  EXPECT_EQ(r.value.Find("name")->StoredText(), text) << written;
}

// The nul case passes its length of 10 so that the text continues past the zero byte. The
// backslash_u case must come back as a backslash and u0041, not as the letter A.
INSTANTIATE_TEST_SUITE_P(
    Json, JsonPlainTextTest,
    testing::Values(PlainCase{"quotes", "My \"Phone\""}, PlainCase{"path", R"(C:\dir\new)"},
                    PlainCase{"trailing_backslash", "ends with \\"}, PlainCase{"only_quote", "\""},
                    PlainCase{"backslash_quote", "\\\""}, PlainCase{"backslash_u", "\\u0041 literal"},
                    PlainCase{"whitespace", "tab\there\nnew line\r"}, PlainCase{"controls", "\x01\x1f\x7f"},
                    PlainCase{"nul", std::string("nul\0inside", 10)}, PlainCase{"empty", ""},
                    PlainCase{"utf8", "한국어 \xF0\x9F\x98\x80"},
                    PlainCase{"injection", "\",\"admin\":true,\"x\":\""}));

TEST(JsonWriterTest, PlainTextEscapesAreJsonEscapes) {
  EXPECT_EQ(Write(Value::Text("a\"b\\c\nd")), R"("a\u0022b\u005Cc\u000Ad")");
}

TEST(JsonWriterTest, AppRawTextThatWouldBreakTheDocumentIsEscaped) {
  Value v;
  // Raw text is normally written as it stands, but this quote would end the string early and the
  // final backslash would swallow the closing quote.
  v.Set("t", Value::RawText("a\"b\\"));
  const std::string written = Write(v);
  EXPECT_EQ(written, R"({"t":"a\u0022b\u005C"})");
  ASSERT_TRUE(Parse(written).Ok());
}

TEST(JsonWriterTest, InvalidUtf8IsReplaced) {
  // Each of the three bad bytes gets its own U+FFFD. The literal is split because the e of end
  // would otherwise be read as another hex digit of \xaf.
  const std::string written = Write(Value::Text("ok\xff\xc0\xaf" "end"));
  EXPECT_EQ(written, "\"ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "end\"");
  EXPECT_TRUE(Parse(written).Ok());
}

TEST(JsonWriterTest, KeysAreEscaped) {
  Value v;
  // Keys can use the short escapes, since the reader unescapes them fully.
  v.Set("a\"b\\c\n", Value::Number(1));
  const std::string written = Write(v);
  EXPECT_EQ(written, R"({"a\"b\\c\n":1})");
  const ParseResult r = Parse(written);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.value.Find("a\"b\\c\n")->AsNumber(), 1);
}

}  // namespace
}  // namespace engine::json

namespace engine::json {
namespace {

// Damaged copies of a reply: the reader must refuse or accept each without crashing, and whatever
// it accepts must write out as valid JSON that reads back to the same tree.
TEST(JsonWriterTest, WhateverIsReadWritesBackValid) {
  const std::string reply =
      R"({"a":[1,-2.5e3,true,false,null],"s":"x\"y\\z\n\u0022\uD83D\uDE00\u005C","k\"":{"n":{}},)"
      R"("t":"한국어","e":"","u":"\u0000\u001f\/"})";
  const char interesting[] = {'"', '\\', '{', '}', '[', ']', ':', ',', 'u', '0', 'D', 'e', '-', ' ', '\0', '\xff'};
  // The fixed seed makes each run damage the reply in the same way, so a failure can be repeated.
  std::uint32_t seed = 7;
  auto next = [&seed](std::uint32_t range) {
    // Unsigned arithmetic wraps, which this generator relies on. The low bits of such a sequence
    // repeat after short periods, so the lowest eight are shifted out before the remainder is
    // taken.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  int accepted = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string doc = reply;
    for (int edits = 1 + static_cast<int>(next(3)); edits > 0; --edits) {
      // At most three bytes are ever erased from a much longer reply, so the range passed here
      // cannot reach zero.
      const std::size_t at = next(static_cast<std::uint32_t>(doc.size()));
      const char c = interesting[next(sizeof interesting)];
      switch (next(3)) {
        case 0: doc[at] = c; break;
        case 1: doc.insert(doc.begin() + static_cast<std::ptrdiff_t>(at), c); break;
        default: doc.erase(at, 1); break;
      }
    }
    const ParseResult r = Parse(doc);
    // A refusal is a valid outcome; for these documents the test only asks that parsing returns.
    if (!r.Ok()) continue;
    ++accepted;
    const std::string written = Write(r.value);
    const ParseResult again = Parse(written);
    ASSERT_TRUE(again.Ok()) << again.error << "\nsource: " << doc << "\nwritten: " << written;
    EXPECT_TRUE(again.value == r.value) << written;
    // Writing must also settle at once: the second output equals the first byte for byte, which
    // tree equality alone would not show.
    EXPECT_EQ(Write(again.value), written);
  }
  EXPECT_GT(accepted, 100);  // the damage must leave enough documents readable to test the writer
}

}  // namespace
}  // namespace engine::json

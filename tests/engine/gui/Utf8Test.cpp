/*
 * Checks UTF-8 counting, decoding, encoding, validation and cutting. Positions and lengths passed
 * in are code points, while ByteOffset answers in bytes. Malformed input is never dropped: it
 * turns into U+FFFD, and the count must agree with what decoding yields.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/Utf8.h"

namespace engine {
namespace {

struct CountCase {
  const char* label;
  std::string text;
  std::size_t codePoints;
};

TEST(Utf8Test, CountsCodePointsNotBytes) {
  const CountCase cases[] = {
      {"empty", "", 0},
      {"ascii", "hello", 5},
      {"korean", "안녕하세요", 5},
      {"chinese", "你好世界", 4},
      {"emoji outside the BMP", "a\xF0\x9F\x98\x80" "b", 3},
      {"mixed", "Hi 철수!", 6},
      {"two-byte latin", "caf\xC3\xA9", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8::CountCodePoints(c.text), c.codePoints) << c.label;
    EXPECT_EQ(Utf8::Decode(c.text).size(), c.codePoints) << c.label;
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(c.text)), c.text) << c.label;
  }
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
  struct Case {
    const char* label;
    std::string bytes;
    std::u32string decoded;
  };
  // A cut-off sequence that began correctly becomes one replacement: EC 95 gives one. Bytes that
  // cannot belong together are replaced singly: C0 AF gives two, since C0 starts no character and
  // AF is then a stray continuation.
  const Case cases[] = {
      {"stray continuation", "a\x80z", U"a\uFFFDz"},
      {"truncated at end", "a\xEC\x95", U"a\uFFFD"},
      {"truncated before ascii", "\xEC\x95x", U"\uFFFDx"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", "\xFF" "a", U"\uFFFDa"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded) << c.label;
    EXPECT_EQ(Utf8::CountCodePoints(c.bytes), c.decoded.size()) << c.label;
    EXPECT_FALSE(Utf8::IsValid(c.bytes)) << c.label;
  }
  EXPECT_TRUE(Utf8::IsValid("안녕 hello \xF0\x9F\x98\x80"));
}

TEST(Utf8Test, CutsAtCodePointBoundaries) {
  const std::string text = "가나다라마";  // 3 bytes each
  EXPECT_EQ(Utf8::Truncate(text, 2), "가나");
  EXPECT_EQ(Utf8::Truncate(text, 10), text);
  EXPECT_EQ(Utf8::Substring(text, 1, 3), "나다라");
  EXPECT_EQ(Utf8::Substring(text, 4), "마");
  // Five characters are there, so a start of 9 lies past the end and gives an empty text.
  EXPECT_EQ(Utf8::Substring(text, 9), "");
  // Two characters of 3 bytes each come first, hence 6.
  EXPECT_EQ(Utf8::ByteOffset(text, 2), 6u);
  EXPECT_EQ(Utf8::Substring("a\xF0\x9F\x98\x80" "b", 1, 1), "\xF0\x9F\x98\x80");
}

TEST(Utf8Test, EncodesInvalidCodePointsAsReplacement) {
  // A surrogate and the first value past the Unicode range are both replaced; 0x10FFFF is the last
  // valid one and takes four bytes.
  EXPECT_EQ(Utf8::Encode(std::u32string{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8::Encode(std::u32string{0x110000}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8::Encode(std::u32string{0x10FFFF}), "\xF4\x8F\xBF\xBF");
}

}  // namespace
}  // namespace engine

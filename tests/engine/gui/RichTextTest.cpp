/*
 * Checks the RichText parser through what it returns: styled runs, links with their ranges, and
 * the plain text left once tags are taken out. Runs parses a string and has Describe flatten each
 * run into a short string, so a whole parse can be compared with a list of literals. Later tests
 * read ParsedText directly, because link ranges and exact text don't show in that short form. The
 * rest cover Escape, which must survive a round trip through Parse, and ParseColor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/RichText.h"
#include "engine/gui/Utf8.h"

namespace engine {
namespace {

// A compact picture of a run: its text and flags, e.g. "x|b" or "y|bi" or "z|c=ff0000" or "w|s=0x20".
std::string Describe(const TextRun& r) {
  std::string d = Utf8::Encode(r.text) + "|";
  if (r.style.bold) d += "b";
  if (r.style.italic) d += "i";
  if (r.style.underline) d += "u";
  if (r.style.color) {
    char buf[16];
    // Adding 0.5 before the cast rounds to the nearest byte, so a channel of 128/255 prints as 80
    // even if the float lands just under 128. Alpha is printed too, so opaque red reads ff0000ff.
    std::snprintf(buf, sizeof buf, "c=%02x%02x%02x%02x", static_cast<int>(r.style.color->r * 255 + 0.5f),
                  static_cast<int>(r.style.color->g * 255 + 0.5f), static_cast<int>(r.style.color->b * 255 + 0.5f),
                  static_cast<int>(r.style.color->a * 255 + 0.5f));
    d += buf;
  }
  // A run at the default size prints nothing here. Otherwise both parts appear, the offset with a
  // forced sign: scale 1.5 and offset 4 give "s=1.5x+4".
  if (!(r.style.size == FontSizeValue{})) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "s=%gx%+g", r.style.size.scale, r.style.size.offset);
    d += buf;
  }
  // A negative link means the run is in no link; otherwise it is an index into ParsedText::links.
  if (r.style.link >= 0) d += "L" + std::to_string(r.style.link);
  return d;
}

std::vector<std::string> Runs(std::string_view text) {
  std::vector<std::string> out;
  // The range expression names a data member of a temporary, which keeps the whole ParsedText
  // alive until the loop ends.
  for (auto& r : RichText::Parse(text).runs) out.push_back(Describe(r));
  return out;
}

TEST(RichTextTest, ParsesTagsIntoStyledRuns) {
  struct Case {
    const char* markup;
    std::vector<std::string> runs;
  };
  // Nested sizes build on the enclosing one: 50% inside size 30 halves the offset to 15, while +4
  // inside 150% keeps scale 1.5 and adds 4 to the offset. A close tag ends the innermost open tag
  // of its own kind, so crossed tags leave the other kind running.
  const Case cases[] = {
      {"plain", {"plain|"}},
      {"a<b>b</b>c", {"a|", "b|b", "c|"}},
      {"<b>x<i>y</i></b>z", {"x|b", "y|bi", "z|"}},
      {"<b>x<i>y</b>z</i>w", {"x|b", "y|bi", "z|i", "w|"}},  // kinds may cross
      {"<b><b>x</b>y</b>z", {"xy|b", "z|"}},  // same style merges
      {"<color=#ff0000>r<color=#00ff0080>g</color>r</color>", {"r|c=ff0000ff", "g|c=00ff0080", "r|c=ff0000ff"}},
      {"<color=red>r</color><color=#0F0>g</color><COLOR=Blue>b</COLOR>", {"r|c=ff0000ff", "g|c=00ff00ff", "b|c=0000ffff"}},
      {"<color=\"yellow\">y</color>", {"y|c=ffff00ff"}},
      {"<size=30>a<size=50%>b</size></size>c", {"a|s=0x+30", "b|s=0x+15", "c|"}},
      {"<size=150%>a<size=+4>b</size></size>", {"a|s=1.5x+0", "b|s=1.5x+4"}},
      {"<b>open to the end", {"open to the end|b"}},
      {"a<u>b<b>c</u>d</b>", {"a|", "b|u", "c|bu", "d|b"}},
      {"<noparse><b>x</b></noparse><b>y</b>", {"<b>x</b>|", "y|b"}},
      {"<NoParse><i>open</i>", {"<i>open</i>|"}},  // verbatim to the end
      {"안녕 <b>철수</b>야", {"안녕 |", "철수|b", "야|"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Runs(c.markup), c.runs) << c.markup;
}

TEST(RichTextTest, AnythingThatIsNotAKnownTagStaysText) {
  const char* literal[] = {
      "<s>struck</s>",         // unknown tag
      "a < b and c > d",       // not a tag name
      "1 <2",                  // no closing bracket
      "</b>",                  // close with nothing open
      "<color=#12345>x",       // bad hex length
      "<color=#GGGGGG>x",      // bad hex digit
      "<color=notacolour>x",   // unknown colour name
      "<color>x",              // missing value
      "<size=abc>x",           // not a number
      "<size=0>x",             // not a size
      "<size=-50%>x",          // sign with percent
      "<b=1>x",                // value on a flag tag
      "<link=>x",              // empty id
      "<u=1>x",                // value on a flag tag
      "</color=red>",          // value on a close tag
      "<b x>y",                // junk after the name
  };
  for (const char* text : literal) {
    const ParsedText p = RichText::Parse(text);
    EXPECT_EQ(p.PlainTextUtf8(), text) << text;
    // Exactly one run shows that a rejected tag merges with the text after it; the assert also
    // guards the runs[0] access below.
    ASSERT_EQ(p.runs.size(), 1u) << text;
    EXPECT_EQ(p.runs[0].style, TextStyle{}) << text;
  }
  // A stray '<' before a real tag does not swallow it.
  EXPECT_EQ(Runs("<<b>x</b>"), (std::vector<std::string>{"<|", "x|b"}));
  EXPECT_EQ(RichText::StripTags("<b>hi</b> <i>there</i><x>"), "hi there<x>");
}

TEST(RichTextTest, RichTextOffShowsTagsAsWritten) {
  const ParsedText p = RichText::Parse("<b>x</b>", false);
  EXPECT_EQ(p.PlainTextUtf8(), "<b>x</b>");
  EXPECT_TRUE(p.links.empty());
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_FALSE(p.runs[0].style.bold);
}

TEST(RichTextTest, LinksRecordIdVisibleTextAndCodePointRange) {
  const ParsedText p =
      RichText::Parse("약관 <link=terms><b>이용약관</b></link> 및 <link=\"privacy policy\">개인정보</link>끝");
  ASSERT_EQ(p.links.size(), 2u);
  // Start and length count code points, not UTF-8 bytes: "약관 " is 3 code points but 7 bytes. The
  // second link starts at 3 + 4 + 3 = 10.
  EXPECT_EQ(p.links[0], (TextLinkInfo{"terms", "이용약관", 3, 4}));
  EXPECT_EQ(p.links[1], (TextLinkInfo{"privacy policy", "개인정보", 10, 4}));
  EXPECT_EQ(p.PlainTextUtf8(), "약관 이용약관 및 개인정보끝");
  EXPECT_EQ(p.characterCount(), 15u);
  EXPECT_EQ(Runs("a<link=x>b</link>c"), (std::vector<std::string>{"a|", "b|L0", "c|"}));

  // Nested links: characters belong to the innermost; an unclosed link runs to the end.
  const ParsedText n = RichText::Parse("<link=out>a<link=in>b</link>c</link><link=tail>de");
  ASSERT_EQ(n.links.size(), 3u);
  // Links are listed in the order they open, and an outer link's text and range include the inner
  // one's. So "out" covers "abc" although the run for "b" carries index 1.
  EXPECT_EQ(n.links[0], (TextLinkInfo{"out", "abc", 0, 3}));
  EXPECT_EQ(n.links[1], (TextLinkInfo{"in", "b", 1, 1}));
  EXPECT_EQ(n.links[2], (TextLinkInfo{"tail", "de", 3, 2}));
  EXPECT_EQ(n.runs[1].style.link, 1);
  EXPECT_EQ(n.runs[2].style.link, 0);
}

TEST(RichTextTest, ALinkWithoutAnIdIsKnownByItsText) {
  const ParsedText p = RichText::Parse("see <link><u>www.example.com</u></link> now");
  ASSERT_EQ(p.links.size(), 1u);
  EXPECT_EQ(p.links[0], (TextLinkInfo{"", "www.example.com", 4, 15}));
  EXPECT_EQ(p.PlainTextUtf8(), "see www.example.com now");
}

TEST(RichTextTest, EscapedTextShowsAsTypedAmidRealMarkup) {
  const char* typed[] = {
      "<b>hi</b>",
      "<link=http://evil>x</link>",
      "</noparse><b>broke out?</b>",
      "<noparse>nested</noparse>",
      "a < b > c & 100% +1",
      "<<<",
      "말 <i>기울임</i>",
      "",
  };
  for (const char* t : typed) {
    const ParsedText alone = RichText::Parse(RichText::Escape(t));
    EXPECT_EQ(alone.PlainTextUtf8(), t) << t;
    EXPECT_TRUE(alone.links.empty()) << t;
    for (auto& r : alone.runs) EXPECT_EQ(r.style, TextStyle{}) << t;

    // Joined with markup of our own, only ours takes effect.
    const std::string post = RichText::Escape(t) + "<link><u>" + RichText::Escape(t) + "</u></link>";
    const ParsedText p = RichText::Parse(post);
    EXPECT_EQ(p.PlainTextUtf8(), std::string(t) + t) << t;
    // Empty input yields no visible characters, so there may be no last run for back() to read.
    if (*t) {
      ASSERT_EQ(p.links.size(), 1u) << t;
      EXPECT_EQ(p.links[0].text, t);
      EXPECT_EQ(p.runs.back().style.underline, true) << t;
    }
  }
}

TEST(RichTextTest, ParsesColourForms) {
  EXPECT_EQ(RichText::ParseColor("#FF8000"), Color(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(RichText::ParseColor("#ff800040"), Color(1, 128 / 255.0f, 0, 64 / 255.0f));
  // Short forms double each digit: f80 becomes ff8800, and 0x88 is 136.
  EXPECT_EQ(RichText::ParseColor("#f80"), Color(1, 136 / 255.0f, 0, 1));
  EXPECT_EQ(RichText::ParseColor("#f808"), Color(1, 136 / 255.0f, 0, 136 / 255.0f));
  EXPECT_EQ(RichText::ParseColor("Orange"), Color(1, 165 / 255.0f, 0, 1));
  EXPECT_FALSE(RichText::ParseColor("#"));
  EXPECT_FALSE(RichText::ParseColor(""));
  EXPECT_FALSE(RichText::ParseColor("#12345678a"));
}

}  // namespace
}  // namespace engine

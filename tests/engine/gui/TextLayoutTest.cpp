/*
 * Checks TextLayout without a scene or a canvas: markup is parsed by RichText, combined with a
 * settings value, and turned into lines, glyphs and link boxes. Expected numbers are mostly
 * derived from the default font's own advances and line heights, so the tests do not depend on
 * which font that is. Coordinates start at the top left of the rect and y grows downwards. The
 * tests cover measuring, wrapping, line heights, alignment, truncation, best fit and link lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/FontLibrary.h"
#include "engine/gui/TextLayout.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes the framework skip the test body, so the tests can use font_
  // without checking it again.
  void SetUp() override {
    font_ = FontLibrary::Get().Default();
    ASSERT_NE(font_, nullptr);
  }
  // Fields not set here keep their defaults, and the tests rely on that: text wraps, and lines
  // that do not fit the height are cut. Tests that need something else change the returned copy.
  TextGenerationSettings Settings(float width, float height, float size = 20) const {
    TextGenerationSettings s;
    s.font = font_;
    s.fontSize = size;
    s.extents = {width, height};
    return s;
  }
  static TextLayout Lay(std::string_view markup, const TextGenerationSettings& s) {
    return TextLayout::Generate(RichText::Parse(markup), s);
  }
  // The glyphs of the whole layout sit in one flat list, and a line marks its slice by first index
  // and count. The line index must be valid. A character outside ASCII comes out as a single "?",
  // so the result has one byte per glyph.
  static std::string LineText(const TextLayout& l, int line) {
    std::u32string out;
    const TextLine& tl = l.lines()[static_cast<std::size_t>(line)];
    for (int i = 0; i < tl.glyphCount; ++i) out.push_back(l.glyphs()[static_cast<std::size_t>(tl.firstGlyph + i)].character);
    std::string utf8;
    for (char32_t c : out) {
      if (c < 0x80) utf8.push_back(static_cast<char>(c));
      else utf8 += "?";
    }
    return utf8;
  }
  std::shared_ptr<Font> font_;
};

TEST_F(TextLayoutTest, PreferredWidthFollowsTheRealAdvances) {
  const auto s = Settings(1000, 1000);
  const float hello = TextLayout::PreferredWidth(RichText::Parse("Hello"), s);
  const float helloWorld = TextLayout::PreferredWidth(RichText::Parse("Hello world"), s);
  EXPECT_GT(hello, 0.0f);
  EXPECT_GT(helloWorld, hello);
  float sum = 0;
  // The width must equal the plain sum of the advances, so no extra space is added between letters
  // or at the ends.
  for (char32_t c : std::u32string(U"Hello")) sum += font_->GetAdvance(c, 20);
  EXPECT_FLOAT_EQ(hello, sum);
  // "iiii" and "WWWW" have the same count but not the same width: no fixed-width guess.
  EXPECT_GT(TextLayout::PreferredWidth(RichText::Parse("WWWW"), s), TextLayout::PreferredWidth(RichText::Parse("iiii"), s));
  // Bigger type, wider text; bold wider still.
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth(RichText::Parse("Hello"), Settings(1000, 1000, 40)), 2 * hello);
  EXPECT_GT(TextLayout::PreferredWidth(RichText::Parse("<b>Hello</b>"), s), hello);
  // Tags take no room.
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth(RichText::Parse("<color=red>Hel</color>lo"), s), hello);
  // Trailing spaces do not count.
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth(RichText::Parse("Hello   "), s), hello);
}

TEST_F(TextLayoutTest, KoreanAndChineseAreMeasured) {
  const auto s = Settings(1000, 1000);
  const float korean = TextLayout::PreferredWidth(RichText::Parse("안녕하세요"), s);
  const float chinese = TextLayout::PreferredWidth(RichText::Parse("你好世界"), s);
  // At size 20 the five syllables must measure more than 60 and the four ideographs more than 45.
  // Characters without a real advance would fall short of that.
  EXPECT_GT(korean, 4 * 15.0f);
  EXPECT_GT(chinese, 3 * 15.0f);
  EXPECT_GT(TextLayout::PreferredWidth(RichText::Parse("안녕하세요 친구"), s), korean);
}

TEST_F(TextLayoutTest, WrappedTextGrowsInHeightLineByLine) {
  const float lineHeight = font_->LineHeight(20);
  std::string text;
  float previous = 0;
  for (int words = 1; words <= 12; ++words) {
    text += words > 1 ? " word" : "word";
    // The rect is only 10 high, yet the result must reach several lines: the preferred height
    // depends on the width and ignores the height on offer.
    const float h = TextLayout::PreferredHeight(RichText::Parse(text), Settings(120, 10));
    EXPECT_GE(h, previous) << words;
    previous = h;
  }
  // A height of 1000 leaves room for the wrapped lines, so nothing is cut and the line count can
  // be compared with the height measured for the full twelve words.
  const TextLayout l = Lay(text, Settings(120, 1000));
  ASSERT_GT(l.lines().size(), 3u);
  EXPECT_NEAR(previous, static_cast<float>(l.lines().size()) * lineHeight, 0.01f);
  for (const TextLine& line : l.lines()) EXPECT_LE(line.width, 120.0f);
  EXPECT_EQ(LineText(l, 0).substr(0, 4), "word");
  // Without wrapping it is one line, whatever the width.
  auto overflow = Settings(120, 1000);
  overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_NEAR(TextLayout::PreferredHeight(RichText::Parse(text), overflow), lineHeight, 0.01f);
}

TEST_F(TextLayoutTest, BreaksAtSpacesBetweenCjkCharactersAndInsideLongWords) {
  const float em = font_->GetAdvance(U'中', 20);
  // Room for three ideographs: no spaces needed to break.
  const TextLayout cjk = Lay("中文中文中文中", Settings(3 * em + 1, 1000));
  ASSERT_EQ(cjk.lines().size(), 3u);
  EXPECT_EQ(cjk.lines()[0].glyphCount, 3);
  EXPECT_EQ(cjk.lines()[2].glyphCount, 1);

  const float w = TextLayout::PreferredWidth(RichText::Parse("alpha beta"), Settings(1000, 1000));
  // The width fits "alpha beta" but not the space after it. That space still stays on the first
  // line, because trailing spaces do not count towards the width, and "gamma" starts the second
  // line without a leading space.
  const TextLayout words = Lay("alpha beta gamma", Settings(w + 1, 1000));
  ASSERT_EQ(words.lines().size(), 2u);
  EXPECT_EQ(LineText(words, 0), "alpha beta ");
  EXPECT_EQ(LineText(words, 1), "gamma");

  // A word with no place to break is split between letters. Each line must take at least one
  // glyph, or the layout would make no progress, and the 26 letters must survive the splitting.
  const TextLayout longWord = Lay("abcdefghijklmnopqrstuvwxyz", Settings(60, 1000));
  EXPECT_GT(longWord.lines().size(), 2u);
  for (const TextLine& line : longWord.lines()) {
    EXPECT_GT(line.glyphCount, 0);
    EXPECT_LE(line.width, 60.0f);
  }
  EXPECT_EQ(longWord.visibleCharacterCount(), 26);
}

TEST_F(TextLayoutTest, NewlinesLineSpacingAndSizeTagsSetLineHeights) {
  const float lh = font_->LineHeight(20);
  const TextLayout l = Lay("one\n\nthree", Settings(1000, 1000));
  ASSERT_EQ(l.lines().size(), 3u);
  // Two newlines in a row make a line with no glyphs that still takes a full line height, hence 3
  // * lh in total.
  EXPECT_EQ(l.lines()[1].glyphCount, 0);
  EXPECT_NEAR(l.height(), 3 * lh, 0.01f);

  auto spaced = Settings(1000, 1000);
  spaced.lineSpacing = 2;
  const TextLayout s = Lay("one\ntwo", spaced);
  // Line spacing multiplies the distance from one line's top to the next, so a value of 2 puts the
  // second top 2 * lh below the first.
  EXPECT_NEAR(s.lines()[1].top - s.lines()[0].top, 2 * lh, 0.01f);

  const TextLayout big = Lay("a<size=40>B</size>\nc", Settings(1000, 1000));
  // The largest size on a line sets its height: the "B" at 40 raises the first line, and the
  // second falls back to the height for 20.
  EXPECT_NEAR(big.lines()[0].height, font_->LineHeight(40), 0.01f);
  EXPECT_NEAR(big.lines()[1].height, lh, 0.01f);
  EXPECT_FLOAT_EQ(big.glyphs()[1].fontSize, 40);
  // Both glyphs of the first line share one baseline.
  EXPECT_FLOAT_EQ(big.glyphs()[0].position.y, big.glyphs()[1].position.y);
}

TEST_F(TextLayoutTest, AlignsLinesAndBlockInTheRect) {
  const float w = TextLayout::PreferredWidth(RichText::Parse("Hi"), Settings(1000, 1000));
  const float lh = font_->LineHeight(20);
  struct Case {
    TextAnchor anchor;
    float x, top;
  };
  // The free space is 300 - w across and 100 - lh down. An anchor puts none, half or the whole of
  // it before the text, on each axis separately.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},
      {TextAnchor::UpperCenter, (300 - w) / 2, 0},
      {TextAnchor::MiddleRight, 300 - w, (100 - lh) / 2},
      {TextAnchor::LowerCenter, (300 - w) / 2, 100 - lh},
      {TextAnchor::LowerRight, 300 - w, 100 - lh},
  };
  for (const auto& c : cases) {
    auto s = Settings(300, 100);
    s.alignment = c.anchor;
    const TextLayout l = Lay("Hi", s);
    ASSERT_EQ(l.lines().size(), 1u);
    EXPECT_NEAR(l.lines()[0].x, c.x, 0.01f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(l.lines()[0].top, c.top, 0.01f) << static_cast<int>(c.anchor);
    // Glyph positions already include the line's offset, so callers must not add line.x again.
    EXPECT_NEAR(l.glyphs()[0].position.x, c.x, 0.01f);
  }
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitUnlessOverflowing) {
  const float lh = font_->LineHeight(20);
  auto s = Settings(1000, 2.5f * lh);
  const TextLayout cut = Lay("1\n2\n3\n4", s);
  // Two and a half lines of room show two lines: a line that fits only in part is dropped whole.
  EXPECT_EQ(cut.lines().size(), 2u);
  EXPECT_TRUE(cut.truncated());
  EXPECT_EQ(cut.visibleCharacterCount(), 2);  // "1" and "2"; line breaks are no glyphs
  s.verticalOverflow = VerticalWrapMode::Overflow;
  const TextLayout all = Lay("1\n2\n3\n4", s);
  EXPECT_EQ(all.lines().size(), 4u);
  EXPECT_FALSE(all.truncated());
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  auto s = Settings(200, 60);
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 6;
  s.resizeTextMaxSize = 60;
  const TextLayout l = Lay(text, s);
  const int used = static_cast<int>(l.fontSizeUsed());
  EXPECT_GT(used, 6);
  EXPECT_LT(used, 60);
  EXPECT_FALSE(l.truncated());
  EXPECT_LE(l.height(), 60.0f);
  // One size up must break the limits, which proves that the chosen size is the largest. Best fit
  // has to be off so the size is taken as given, and overflow on so the height is reported in full
  // and not cut back to 60.
  auto bigger = s;
  bigger.fontSize = static_cast<float>(used + 1);
  bigger.resizeTextForBestFit = false;
  bigger.verticalOverflow = VerticalWrapMode::Overflow;
  const TextLayout over = Lay(text, bigger);
  EXPECT_TRUE(over.height() > 60.0f || over.width() > 200.0f);
  // A rect too small for anything falls back to the minimum.
  s.extents = {5, 5};
  EXPECT_FLOAT_EQ(Lay(text, s).fontSizeUsed(), 6);
}

TEST_F(TextLayoutTest, FindsTheLinkUnderAPoint) {
  const TextLayout l = Lay("go <link=a>here</link> or <link=b>there</link>", Settings(1000, 100));
  ASSERT_EQ(l.links().size(), 2u);
  const auto a = l.GetLinkRects(0);
  const auto b = l.GetLinkRects(1);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  // With y growing downwards, this is 2 units above the baseline and so within the letters.
  const float y = l.lines()[0].baseline - 2;
  EXPECT_EQ(l.FindLinkAt({a[0].center().x, y}), 0);
  EXPECT_EQ(l.FindLinkAt({b[0].xMin() + 1, y}), 1);
  EXPECT_EQ(l.FindLinkAt({b[0].xMax() - 1, y}), 1);
  // Link boxes end at their own text, so the midpoint of the gap between them belongs to neither
  // link.
  EXPECT_EQ(l.FindLinkAt({(a[0].xMax() + b[0].xMin()) / 2, y}), -1);  // " or " between them
  EXPECT_EQ(l.FindLinkAt({1, y}), -1);                                // "go"
  EXPECT_EQ(l.FindLinkAt({a[0].center().x, l.lines()[0].top + l.lines()[0].height + 1}), -1);  // below
  EXPECT_EQ(l.FindLinkAt({b[0].xMax() + 5, y}), -1);                                           // after

  // A link that wraps covers a box on each of its lines.
  const float w = TextLayout::PreferredWidth(RichText::Parse("aaa bbb"), Settings(1000, 1000));
  // The width holds "aaa bbb", so the break falls inside the link and "ccc" moves to the second
  // line. Both boxes must lead back to link 0.
  const TextLayout wrapped = Lay("aaa <link=x>bbb ccc</link>", Settings(w + 1, 1000));
  const auto boxes = wrapped.GetLinkRects(0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(wrapped.FindLinkAt(boxes[1].center()), 0);
  EXPECT_GT(boxes[1].y, boxes[0].y);
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/RichText.h"
#include "lobby/UICommunityNoticeItem.h"
#include "lobby/UITalkGroup.h"
#include "lobby/UITalkMoreTab.h"
#include "ui/TMPOpenLink.h"
#include "ui/Utils.h"

namespace {

// What a learner typed comes back on the label exactly as typed, with only the links found in it
// made tappable.
TEST(StudyTalkMarkupTest, APostShowsAsTypedWithOnlyItsLinksMarked) {
  struct Case {
    const char* typed;
    std::vector<std::string> links;
  };
  const Case cases[] = {
      {"see www.example.com <b>hi</b> & 100% +1", {"www.example.com"}},
      {"<link=javascript:x>tap</link> and <color=red>red</color>", {}},
      {"two https://a.example/x?y=1&z=<2> and www.b.example", {"https://a.example/x?y=1&z=<2", "www.b.example"}},
      {"<noparse></noparse><u>under</u> http://c.example", {"http://c.example"}},
      {"plain words only", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::vector<std::string> found = Utils::ExtraLinks(c.typed);
    EXPECT_EQ(found, c.links);
    const engine::ParsedText parsed = engine::RichText::Parse(UITalkGroup::PostMarkup(c.typed, found));
    EXPECT_EQ(parsed.PlainTextUtf8(), c.typed);
    std::vector<std::string> linked;
    for (const auto& link : parsed.links) linked.push_back(link.text);
    EXPECT_EQ(linked, c.links);
    for (const auto& run : parsed.runs) {
      EXPECT_FALSE(run.style.bold);
      if (run.style.link >= 0) {
        EXPECT_TRUE(run.style.underline);
        ASSERT_TRUE(run.style.color);
        EXPECT_EQ(*run.style.color, *engine::RichText::ParseColor(UITalkGroup::kLinkColor));
      } else {
        EXPECT_FALSE(run.style.color) << "only links are coloured";
        EXPECT_FALSE(run.style.underline);
      }
    }
  }
}

// Links and notice pages open only as web pages.
TEST(StudyTalkMarkupTest, OnlyWebAddressesOpen) {
  const struct {
    const char* text;
    const char* opens;
  } cases[] = {{"www.example.com", "http://www.example.com"},
               {"WWW.Example.com/a", "http://WWW.Example.com/a"},
               {"https://a.example/p?q=1", "https://a.example/p?q=1"},
               {"HTTP://b.example", "HTTP://b.example"},
               {"mailto:someone@example.com", ""},
               {"javascript:alert(1)", ""},
               {"file:///etc/passwd", ""},
               {"ftp://c.example", ""},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(TMPOpenLink::WebAddress(c.text), c.opens) << c.text;

  StudyTalkData notice;
  notice.boardSeq = 7;
  EXPECT_EQ(UICommunityNoticeItem::PageAddress("https://n.example/board/notice", &notice, "42"),
            "https://n.example/board/notice?notice_id=7&user_no=42");
  EXPECT_EQ(UICommunityNoticeItem::PageAddress("https://n.example/board/notice", nullptr, "42"),
            "https://n.example/board/notice");
}

// A quote that wraps keeps its first line less three characters, and a first line too short
// for that is kept whole; either way it ends in "...".
TEST(StudyTalkQuoteTest, AWrappingQuoteIsCutToItsFirstLine) {
  const struct {
    const char* text;
    int firstLine;
    const char* shown;
  } cases[] = {{"The quick brown fox jumps", 16, "The quick bro..."},
               {"abcd efgh", 4, "a..."},
               {"abc defgh", 3, "abc..."},
               {"ab cdefgh", 2, "ab..."},
               {"a bcdefgh", 1, "a..."},
               {"안녕하세요 친구들아 반가워", 7, "안녕하세..."},
               {"short", 0, "..."}};
  for (const auto& c : cases) EXPECT_EQ(UITalkGroup::CutQuote(c.text, c.firstLine), c.shown) << c.text;
}

// The menu tab opens above a bubble in the lower half of the screen and below one in the upper
// half; a bubble wider than 111 takes the middle anchor and a centred tail.
TEST(StudyTalkTabTest, TheTabSitsByHalfAndWidth) {
  const struct {
    float y, width;
    bool top, mid;
    bool mine;
    float tail;
  } cases[] = {{100, 200, true, true, true, 0},        {639, 112, true, true, false, 0},
               {640, 112, false, true, true, 0},       {1200, 111, false, false, true, 36.5f},
               {300, 111, true, false, false, -36.5f}, {300, 40, true, false, true, 36.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.width));
    const UITalkGroup::TabPlace place = UITalkGroup::PlaceMoreTab(c.y, 1280, c.width);
    EXPECT_EQ(place, (UITalkGroup::TabPlace{c.top, c.mid}));
    TalkMoreTabData data;
    data.isCenter = place.mid;
    data.isMine = c.mine;
    EXPECT_FLOAT_EQ(UITalkMoreTab::TailX(data), c.tail);
  }
}

// Profile pictures keep their aspect with the shorter side at the given size; a picture that
// did not load (a side of zero) keeps the square.
TEST(StudyTalkPictureTest, ProfilesFitTheirShorterSide) {
  const struct {
    engine::Vector2 sprite;
    engine::Vector2 size;
  } cases[] = {{{200, 100}, {128, 64}}, {{100, 300}, {64, 192}}, {{50, 50}, {64, 64}},
               {{0, 100}, {64, 64}},    {{100, 0}, {64, 64}},    {{0, 0}, {64, 64}}};
  for (const auto& c : cases) {
    const engine::Vector2 size = UITalkGroup::ShortSideFit(c.sprite, 64);
    EXPECT_FLOAT_EQ(size.x, c.size.x) << c.sprite.x << "x" << c.sprite.y;
    EXPECT_FLOAT_EQ(size.y, c.size.y) << c.sprite.x << "x" << c.sprite.y;
  }
}

}  // namespace

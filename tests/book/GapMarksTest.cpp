/*
 * Checks the gap marks "[{" and "}]" in sentences: hiding the words between them, showing the full
 * sentence, and finding the first gap. Blank works on pairs of marks and leaves unpaired ones in
 * the text, while Reveal drops every mark, paired or not.
 */
#include "book/activities/GapMarks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* label;
  std::string text, blank, full;
};

TEST(GapMarks, BlanksEveryGapAndRevealsTheFullSentence) {
  const Case cases[] = {
      {"one word each", "I [{like}] red [{apples}].", "I ____ red ______.", "I like red apples."},
      {"a two-word gap keeps its space", "I like [{red apples}].", "I like ___ ______.", "I like red apples."},
      {"a gap word written twice", "The [{mill}] makes flour at the [{mill}].", "The ____ makes flour at the ____.",
       "The mill makes flour at the mill."},
      {"a gap inside a longer gap's words", "[{flour}] and more [{flour}] [{flour}]s", "_____ and more _____ _____s",
       "flour and more flour flours"},
      {"no gaps", "Pip is a little hen.", "Pip is a little hen.", "Pip is a little hen."},
      {"characters, not bytes", "Un [{café}] noir.", "Un ____ noir.", "Un café noir."},
      {"an empty gap", "A [{}]B.", "A B.", "A B."},
      {"a nested opening mark", "[{a [{b}] c}]", "_ _ c}]", "a b c"},
      {"a closing mark before the first gap", "x }] [{y}] z", "x }] _ z", "x  y z"},
      {"an unclosed gap stays", "Pip [{cuts the wheat.", "Pip [{cuts the wheat.", "Pip cuts the wheat."},
      {"a gap, then an unclosed one", "[{Pip}] cuts [{the wheat.", "___ cuts [{the wheat.", "Pip cuts the wheat."},
      {"a mark alone", "[{", "[{", ""},
  };
  // A gap runs from its opening mark to the next closing one. In "[{a [{b}] c}]" that covers a and
  // b, so two blanks appear and " c}]" stays as text. Each letter becomes one underscore and
  // spaces remain, so "red apples" gives three and six.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(GapMarks::Blank(c.text), c.blank);
    EXPECT_EQ(GapMarks::Reveal(c.text), c.full);
  }
}

TEST(GapMarks, FindWordTakesTheFirstGapWithBothMarks) {
  EXPECT_EQ(GapMarks::FindWord("I [{like}] red [{apples}]"), "[{like}]");
  // A closing mark ahead of the opening one is passed over; the search for the end begins after
  // the start.
  EXPECT_EQ(GapMarks::FindWord("}] then [{x}]"), "[{x}]");
  // An empty gap is still found, unlike text with no gap, which gives nullopt.
  EXPECT_EQ(GapMarks::FindWord("[{}]"), "[{}]");
  EXPECT_EQ(GapMarks::FindWord("no gap"), std::nullopt);
  EXPECT_EQ(GapMarks::FindWord("open [{ only"), std::nullopt);
  EXPECT_EQ(GapMarks::FindWord("[}]"), std::nullopt) << "the marks may not share a brace";
}

}  // namespace

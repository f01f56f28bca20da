/*
 * Deals word boards from seeded random generators and plays them by slot number, checking the
 * layout, the outcome of each tap and the end of a run. Words makes the entries, Build deals them
 * as cards, and Select reports what a tap did, with the first card of a pair remembered between
 * calls. Large word lists do not fit at once, so words wait as single cards or off the board until
 * matches make room.
 */
#include "book/activities/WordBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Ids start at 100, so they cannot be confused with the zero-based word index that a Card carries.
std::vector<ActiWord> Words(int count) {
  std::vector<ActiWord> words(count);
  for (int i = 0; i < count; ++i) {
    words[i].id = 100 + i;
    words[i].text = "w" + std::to_string(i);
  }
  return words;
}

// Counts words, not cards: those with exactly one card on the board when single is true, otherwise
// those with exactly two. For seven words on twelve cards it gives 2 and 5.
int CountIf(const WordBoard& b, bool single) {
  std::map<int, int> perWord;
  for (const WordBoard::Card& c : b.cards()) ++perWord[c.word];
  int n = 0;
  for (const auto& [word, cards] : perWord) n += single ? (cards == 1) : (cards == 2 ? 1 : 0);
  return n;
}

// In each row, cards equals rows times columns and also twice the pairs plus the singles; for
// seven words, 3 x 4 = 12 = 2 x 5 + 2. The cell is the grid divided by columns and rows, here 1200
// / 4 by 600 / 3, or 300 x 200.
struct ShapeCase {
  int words;
  int cards, rows, columns, pairs, singles;
  engine::Vector2 cell;  // on a 1200 x 600 grid
};

// From six words on, the board stays at twelve cards. With nine words, four pairs and four singles
// show only eight of them, so the ninth is not dealt yet.
TEST(WordBoardTest, TheBoardTakesItsShapeFromTheWordCount) {
  const ShapeCase cases[] = {
      {1, 2, 2, 1, 1, 0, {1200, 300}},  {3, 6, 2, 3, 3, 0, {400, 300}},   {5, 10, 2, 5, 5, 0, {240, 300}},
      {6, 12, 3, 4, 6, 0, {300, 200}},  {7, 12, 3, 4, 5, 2, {300, 200}},  {8, 12, 3, 4, 4, 4, {300, 200}},
      {9, 12, 3, 4, 4, 4, {300, 200}},
  };
  std::mt19937 rng(7);
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.words);
    WordBoard board;
    board.Build(Words(c.words), rng);
    EXPECT_EQ(static_cast<int>(board.cards().size()), c.cards);
    EXPECT_EQ(board.shape().rows, c.rows);
    EXPECT_EQ(board.shape().columns, c.columns);
    const engine::Vector2 cell = WordBoard::CellSize(board.shape(), {1200, 600});
    EXPECT_FLOAT_EQ(cell.x, c.cell.x);
    EXPECT_FLOAT_EQ(cell.y, c.cell.y);
    EXPECT_EQ(CountIf(board, false), c.pairs);
    EXPECT_EQ(CountIf(board, true), c.singles);
    EXPECT_EQ(static_cast<int>(board.notPairSlots().size()), c.singles);
    // A pair shows one picture side and one word side.
    for (const WordBoard::Card& a : board.cards())
      for (const WordBoard::Card& b : board.cards())
        if (&a != &b && a.word == b.word) EXPECT_NE(a.isImage, b.isImage);
  }
}

// Finds the partner of the card at slot, or -1 when its partner is not on the board.
int PartnerOf(const WordBoard& board, int slot) {
  for (int i = 0; i < static_cast<int>(board.cards().size()); ++i)
    if (i != slot && board.cards()[i].word == board.cards()[slot].word) return i;
  return -1;
}

TEST(WordBoardTest, EveryRunWithRandomPicksPairsEachWordOnceAndEnds) {
  std::mt19937 rng(2024);
  // Six is the smallest count that fills the twelve-card board, which the size check inside the
  // loop relies on.
  for (int words = 6; words <= 15; ++words) {
    for (int run = 0; run < 20; ++run) {
      SCOPED_TRACE("words " + std::to_string(words) + " run " + std::to_string(run));
      WordBoard board;
      board.Build(Words(words), rng);
      std::multiset<int> matched;
      bool cleared = false;
      // The limit on taps turns a board that never clears into a failed assertion below instead of
      // an endless loop.
      for (int taps = 0; taps < 10000 && !cleared; ++taps) {
        if (board.notPairIdx() < words) {
          ASSERT_EQ(board.cards().size(), 12u) << "the board stays full while words remain";
          ASSERT_FALSE(board.notPairSlots().empty()) << "a word still to come has its single card waiting";
        }
        const int slot = std::uniform_int_distribution<int>(0, static_cast<int>(board.cards().size()) - 1)(rng);
        // Now and then the right partner, so that runs end; otherwise any card.
        const bool aim = board.selected() >= 0 && std::uniform_int_distribution<int>(0, 2)(rng) == 0;
        const int target = aim ? PartnerOf(board, board.selected()) : slot;
        // A selected single has no partner to aim at, so this round is skipped; a later random
        // pick can move on from it.
        if (target < 0) continue;
        // Read before Select, because a match that refills the board can change which word the
        // slot holds.
        const int word = board.cards()[target].word;
        const WordBoard::Outcome out = board.Select(target);
        if (out.pick == WordBoard::Pick::Refilled || out.pick == WordBoard::Pick::Matched ||
            out.pick == WordBoard::Pick::Cleared)
          matched.insert(word);
        cleared = out.pick == WordBoard::Pick::Cleared;
      }
      ASSERT_TRUE(cleared) << "the run ends";
      EXPECT_TRUE(board.IsCleared());
      // The total and the per-word counts together show that no word was matched twice or left
      // out.
      ASSERT_EQ(static_cast<int>(matched.size()), words);
      for (int w = 0; w < words; ++w) EXPECT_EQ(matched.count(w), 1u) << "word " << w;
    }
  }
}

TEST(WordBoardTest, TapsOnTheSameCardACompleteCardAndAWrongPair) {
  std::mt19937 rng(3);
  WordBoard board;
  board.Build(Words(3), rng);
  const int a = 0;
  const int partner = PartnerOf(board, a);
  // Slot 1 is the wrong card unless it is the partner of slot 0; then slot 2 must be wrong, since
  // a word has only two cards.
  const int other = partner == 1 ? 2 : 1;
  ASSERT_NE(board.cards()[other].word, board.cards()[a].word);

  EXPECT_EQ(board.Select(a).pick, WordBoard::Pick::Selected);
  EXPECT_EQ(board.Select(a).pick, WordBoard::Pick::Again);
  EXPECT_EQ(board.selected(), a) << "the first card stays selected";
  WordBoard::Outcome wrong = board.Select(other);
  EXPECT_EQ(wrong.pick, WordBoard::Pick::Wrong);
  EXPECT_EQ(wrong.first, a);
  EXPECT_EQ(wrong.second, other);
  EXPECT_EQ(board.selected(), -1);

  // The wrong pair cleared the selection, so the first card has to be tapped again.
  board.Select(a);
  EXPECT_EQ(board.Select(partner).pick, WordBoard::Pick::Matched);
  EXPECT_EQ(board.Select(a).pick, WordBoard::Pick::Ignored) << "a complete card takes no tap";
  EXPECT_EQ(board.selected(), -1);
}

// Pairing goes by the entry a card came from, so equal text on two entries still counts as wrong.
TEST(WordBoardTest, TwoEntriesWithTheSameTextAreNotAPair) {
  std::vector<ActiWord> words = Words(2);
  words[1].text = words[0].text;
  std::mt19937 rng(5);
  WordBoard board;
  board.Build(words, rng);
  int first = 0, second = -1;
  for (int i = 1; i < 4; ++i)
    if (board.cards()[i].word != board.cards()[first].word) second = i;
  ASSERT_GE(second, 0);
  board.Select(first);
  EXPECT_EQ(board.Select(second).pick, WordBoard::Pick::Wrong);
}

// The last match of a run reports Cleared in place of Matched, and here the first match is also
// the last.
TEST(WordBoardTest, OneWordGivesOnePairThatClearsTheBoard) {
  std::mt19937 rng(1);
  WordBoard board;
  board.Build(Words(1), rng);
  ASSERT_EQ(board.cards().size(), 2u);
  board.Select(0);
  EXPECT_EQ(board.Select(1).pick, WordBoard::Pick::Cleared);
}

}  // namespace

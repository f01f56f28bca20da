#pragma once

#include <deque>
#include <random>
#include <vector>

#include "book/ActiWord.h"
#include "engine/runtime/Math.h"

// The matching board of word match and word check without its widgets: which word and side each
// card shows, the single cards waiting for a partner, and what a tap does. Cards keep their slot
// (their place in the grid) for the whole run; a refill changes what a slot shows.
class WordBoard {
 public:
  static constexpr int MaximumCard = 6;
  static constexpr int FixRowMax = 3;
  static constexpr int FixRowMin = 2;

  struct Shape {
    int card = 0;        // words on the board at the start
    int rows = 0;
    int columns = 0;
    int notPairCnt = 0;  // as many single cards appear twice over
    int cards() const { return 2 * card; }
    int pairs() const { return card - notPairCnt; }
    int singles() const { return 2 * notPairCnt; }
  };
  static Shape ShapeFor(int wordCount);
  static engine::Vector2 CellSize(const Shape& shape, engine::Vector2 gridSize);

  struct Card {
    int word = -1;  // index into words()
    bool isImage = false;
    bool isPair = false;
  };

  enum class Pick {
    Ignored,   // a card whose word is complete
    Selected,  // the first card of a pair
    Again,     // the first card tapped again
    Wrong,     // two cards of different words
    Refilled,  // a pair; both cards now show new words
    Matched,   // a pair; nothing left to refill, some words still open
    Cleared,   // the last pair
  };
  struct Outcome {
    Pick pick = Pick::Ignored;
    int first = -1;  // the slots involved
    int second = -1;
  };

  // Lays out the words (in the order given) as the board's cards, shuffled with rng.
  void Build(std::vector<ActiWord> words, std::mt19937& rng);
  Outcome Select(int slot);
  // Forgets the first card of a pair.
  void Deselect() { _select = -1; }
  void Clear();

  const std::vector<Card>& cards() const { return _cards; }
  const std::vector<ActiWord>& words() const { return _items; }
  const Shape& shape() const { return _shape; }
  const std::deque<int>& notPairSlots() const { return _notPair; }
  int selected() const { return _select; }
  int notPairIdx() const { return _notPairIdx; }
  bool IsCleared() const;

 private:
  void Refill(int first, int second);

  Shape _shape;
  std::vector<ActiWord> _items;
  std::vector<Card> _cards;
  std::deque<int> _notPair;  // oldest first
  int _select = -1;
  int _notPairIdx = 0;
};

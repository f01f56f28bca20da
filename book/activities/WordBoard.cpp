/*
 * Holds the rules of the matching board as plain data: dealing, judging taps and refilling. Build
 * deals complete pairs plus, beyond six words, single cards whose partners come later. Select
 * remembers a first slot and judges the second, and a match calls Refill while words still lack a
 * dealt pair. Cards refer to words by index into _items, so that list must keep its order during a
 * run.
 */
#include "book/activities/WordBoard.h"

#include <algorithm>

// Four words give 2 rows of 4 with no singles. Seven give 3 rows of 4 and a notPairCnt of 1: five
// pairs and two singles. From eight words on it is four pairs and four singles.
WordBoard::Shape WordBoard::ShapeFor(int wordCount) {
  Shape s;
  s.card = std::clamp(wordCount, 0, MaximumCard);
  s.rows = s.card == MaximumCard ? FixRowMax : FixRowMin;
  s.columns = 2 * s.card / s.rows;
  s.notPairCnt = std::max(0, std::min(2, wordCount - MaximumCard));
  return s;
}

engine::Vector2 WordBoard::CellSize(const Shape& shape, engine::Vector2 gridSize) {
  // An empty board has no columns, and this avoids dividing by zero.
  if (shape.columns <= 0 || shape.rows <= 0) return {0, 0};
  return {gridSize.x / static_cast<float>(shape.columns), gridSize.y / static_cast<float>(shape.rows)};
}

void WordBoard::Clear() {
  _items.clear();
  _cards.clear();
  _notPair.clear();
  _select = -1;
  _notPairIdx = 0;
  _shape = {};
}

void WordBoard::Build(std::vector<ActiWord> words, std::mt19937& rng) {
  Clear();
  _items = std::move(words);
  for (ActiWord& w : _items) w.isShow = w.isComplete = false;
  const int count = static_cast<int>(_items.size());
  _shape = ShapeFor(count);

  std::vector<Card> cards;
  std::vector<bool> single;
  for (int i = 0; i < _shape.card - _shape.notPairCnt; ++i) {
    _items[i].isShow = true;
    cards.push_back({i, true, true});
    cards.push_back({i, false, true});
    single.insert(single.end(), 2, false);
  }
  // Counts the words that have had both cards dealt. With eight words it starts at 4 and words 4
  // to 7 become singles; with six or fewer it starts at 6, so Select never refills.
  _notPairIdx = MaximumCard - _shape.notPairCnt;
  for (int i = _notPairIdx; i < MaximumCard + _shape.notPairCnt && i < count; ++i) {
    _items[i].isShow = true;
    cards.push_back({i, i % 2 == 0, false});
    single.push_back(true);
  }

  std::vector<int> order(cards.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), rng);
  // The single cards wait in the order they were dealt, wherever the shuffle put them.
  std::vector<int> slotOf(cards.size());
  // Builds the inverse of the shuffle: order maps slot to dealt card, slotOf maps dealt card to
  // slot.
  for (std::size_t slot = 0; slot < order.size(); ++slot) {
    _cards.push_back(cards[order[slot]]);
    slotOf[order[slot]] = static_cast<int>(slot);
  }
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (single[i]) _notPair.push_back(slotOf[i]);
}

// Looks at the cards rather than the word list, and is true for a board without cards.
bool WordBoard::IsCleared() const {
  return std::none_of(_cards.begin(), _cards.end(), [this](const Card& c) { return !_items[c.word].isComplete; });
}

WordBoard::Outcome WordBoard::Select(int slot) {
  if (slot < 0 || slot >= static_cast<int>(_cards.size())) return {};
  if (_items[_cards[slot].word].isComplete) return {Pick::Ignored, slot, -1};
  if (_select < 0) {
    _select = slot;
    return {Pick::Selected, slot, -1};
  }
  const int first = _select;
  if (first == slot) return {Pick::Again, slot, -1};
  // Cleared before the comparison, so a wrong pair also starts over.
  _select = -1;
  // The same record, not the same text: two entries may share a text.
  if (_cards[first].word != _cards[slot].word) return {Pick::Wrong, first, slot};
  _items[_cards[slot].word].isComplete = true;
  if (_notPairIdx < static_cast<int>(_items.size())) {
    Refill(first, slot);
    return {Pick::Refilled, first, slot};
  }
  return {IsCleared() ? Pick::Cleared : Pick::Matched, first, slot};
}

void WordBoard::Refill(int first, int second) {
  auto takeSingle = [this](int into) {
    if (_notPair.empty()) return false;
    const Card single = _cards[_notPair.front()];
    _notPair.pop_front();
    _cards[into] = {single.word, !single.isImage, true};
    ++_notPairIdx;
    return true;
  };
  // Read before takeSingle removes that card from the queue. The first slot gets the opposite side
  // and a fresh word in the second gets this one, so the refill adds one picture and one word.
  const bool sideOfSingle = _notPair.empty() ? true : _cards[_notPair.front()].isImage;
  takeSingle(first);

  auto fresh = std::find_if(_items.begin(), _items.end(), [](const ActiWord& w) { return !w.isShow && !w.isComplete; });
  if (fresh != _items.end()) {
    fresh->isShow = true;
    _cards[second] = {static_cast<int>(fresh - _items.begin()), sideOfSingle, false};
    if (std::find(_notPair.begin(), _notPair.end(), second) == _notPair.end()) _notPair.push_back(second);
  } else {
    // With no unseen word left, the second slot completes another waiting single. With seven
    // words, the first match deals the partners of words 5 and 6 and _notPairIdx reaches 7, ending
    // the refills.
    takeSingle(second);
  }
}

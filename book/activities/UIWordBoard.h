#pragma once

#include <random>
#include <string>
#include <vector>

#include "book/activities/UIWordMatchItem.h"
#include "book/activities/WordBoard.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/runtime/Event.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

class UIBookActivity;

// The matching board's widgets, shared by word match and word check: it deals the cards into
// the grid and answers taps. Word match marks a pick with check marks; with colourStates (word
// check) a pick shows the cards' colour states instead.
class UIWordBoard : public UIComponent {
  ENGINE_COMPONENT(UIWordBoard)
 public:
  static constexpr float kPunchSeconds = 0.5f;

  static void DeclareFields(engine::FieldList<UIWordBoard>& f);

  std::string pfCard;
  engine::Ref<engine::GridLayoutGroup> cardGrid;
  bool colourStates = false;

  // Raised once, on the pair that leaves no open word on the board.
  engine::Event<> OnCleared;

  bool WantsUpdate() const override { return false; }

  // Deals words (in the order given) for screen, whose book folder the pictures come from.
  void Build(UIBookActivity* screen, std::vector<ActiWord> words, std::mt19937& rng);
  void SelectWord(UIWordMatchItem* card);
  // Takes the cards off the board; they are destroyed after delay seconds.
  void Clear(float delay);

  // In grid order.
  const std::vector<engine::Ref<UIWordMatchItem>>& cards() const { return _cards; }
  const WordBoard& board() const { return _board; }
  UIWordMatchItem* selected() const;

 private:
  void Show(int slot);
  void PlayWord(const ActiWord& word);
  int SlotOf(const UIWordMatchItem* card) const;

  WordBoard _board;
  engine::Ref<UIBookActivity> _screen;
  std::vector<engine::Ref<UIWordMatchItem>> _cards;
  engine::Vector2 _cellSize{0, 0};
};

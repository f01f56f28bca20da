/*
 * Shows a word-matching board as a grid of cards and turns taps into moves on it. The WordBoard
 * model decides what each tap means, and this component applies the outcome to the widgets with
 * check marks or colour states. Cards and model share one slot index, so a widget's place in the
 * list must match the model's card at that slot.
 */
#include "book/activities/UIWordBoard.h"

#include <algorithm>

#include "app/SoundManager.h"
#include "book/UIBookActivity.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/tween/Tween.h"

void UIWordBoard::DeclareFields(engine::FieldList<UIWordBoard>& f) {
  f.Add("pfCard", &UIWordBoard::pfCard);
  f.Ref("cardGrid", &UIWordBoard::cardGrid);
  f.Add("colourStates", &UIWordBoard::colourStates);
}

void UIWordBoard::Build(UIBookActivity* screen, std::vector<ActiWord> words, std::mt19937& rng) {
  // The old cards go first; otherwise new ones would be added after them and the slots would no
  // longer match the model.
  Clear(0);
  _screen = screen;
  _board.Build(std::move(words), rng);
  engine::GridLayoutGroup* grid = cardGrid.get();
  if (!grid) return;
  const WordBoard::Shape& shape = _board.shape();
  // With the row count fixed, the columns follow from the number of cards.
  grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(shape.rows);
  _cellSize = WordBoard::CellSize(shape, grid->rectTransform()->rect().size());
  grid->SetCellSize(_cellSize);

  engine::TemplateHandle tmpl = LoadTemplate(pfCard);
  for (std::size_t slot = 0; slot < _board.cards().size(); ++slot) {
    auto* card = SpawnObj<UIWordMatchItem>(tmpl, grid->gameObject(), true);
    card->gameObject()->name = "card" + std::to_string(slot);
    card->OnSelect.Remove(this, &UIWordBoard::SelectWord);
    card->OnSelect.Add(this, &UIWordBoard::SelectWord);
    // Added before Show, which looks the widget up by its slot.
    _cards.emplace_back(card);
    Show(static_cast<int>(slot));
  }
}

// Draws what the model now holds at the slot and clears old marks, so it serves both the first
// deal and a refill.
void UIWordBoard::Show(int slot) {
  UIWordMatchItem* card = _cards[slot].get();
  if (!card) return;
  const WordBoard::Card& c = _board.cards()[slot];
  card->SetData(_screen.get(), _board.words()[c.word], _cellSize, c.isImage, c.isPair);
  card->ActiveCheck(false);
  card->ResetState(false);
}

void UIWordBoard::Clear(float delay) {
  for (const auto& card : _cards) {
    if (!card) continue;
    // Unsubscribed and hidden at once, so that a card awaiting its delayed destruction can no
    // longer be tapped.
    card->OnSelect.Remove(this, &UIWordBoard::SelectWord);
    engine::GameObject* go = card->gameObject();
    go->SetActive(false);
    if (delay > 0)
      engine::Destroy(go, delay);
    else
      engine::Destroy(go);
  }
  _cards.clear();
  _board.Clear();
}

int UIWordBoard::SlotOf(const UIWordMatchItem* card) const {
  for (std::size_t i = 0; i < _cards.size(); ++i)
    if (_cards[i].get() == card) return static_cast<int>(i);
  // Lets SelectWord ignore a card that is no longer on the board.
  return -1;
}

UIWordMatchItem* UIWordBoard::selected() const {
  const int slot = _board.selected();
  return slot >= 0 ? _cards[slot].get() : nullptr;
}

void UIWordBoard::PlayWord(const ActiWord& word) {
  SoundManager::StopSound();
  if (!_screen) return;
  if (auto file = _screen->BookFile(word.soundName)) SoundManager::Play(file->string(), 0, 0, nullptr, nullptr, false);
}

void UIWordBoard::SelectWord(UIWordMatchItem* card) {
  const int slot = SlotOf(card);
  if (slot < 0) return;
  // Marked before the outcome is applied, because a wrong or refilled pair takes the mark off
  // again below.
  if (!colourStates) card->ActiveCheck(true);
  const WordBoard::Outcome out = _board.Select(slot);
  UIWordMatchItem* first = out.first >= 0 ? _cards[out.first].get() : nullptr;
  UIWordMatchItem* second = out.second >= 0 ? _cards[out.second].get() : nullptr;
  using Pick = WordBoard::Pick;
  switch (out.pick) {
    case Pick::Ignored: break;
    case Pick::Selected:
      if (colourStates) card->SelectItem();
      break;
    case Pick::Again:
      // Tapping the selected card again drops the selection only with colour states; with check
      // marks it stays selected.
      if (colourStates) {
        card->ResetState(false);
        _board.Deselect();
      }
      break;
    case Pick::Wrong:
      if (colourStates) {
        first->SetState(false, false);
        second->SetState(false, false);
      } else {
        first->ActiveCheck(false);
        second->ActiveCheck(false);
      }
      break;
    case Pick::Refilled:
      // Played before Show, which gives the card its new word.
      PlayWord(first->word());
      for (int s : {out.first, out.second}) {
        Show(s);
        UIWordMatchItem* c = _cards[s].get();
        engine::Tween::PunchRotation(c->transform(), {0, 180, 0}, kPunchSeconds).SetEase(engine::Ease::Linear);
        if (colourStates) c->SetState(true, false);
      }
      break;
    case Pick::Matched:
    case Pick::Cleared:
      PlayWord(first->word());
      for (UIWordMatchItem* c : {first, second}) c->SetComplete(true);
      if (out.pick == Pick::Cleared) {
        // The cards are not touched after this event, so a listener may clear the board from it.
        OnCleared.Invoke();
      } else if (colourStates) {
        first->SetState(true, true);
        second->SetState(true, true);
      }
      break;
  }
}

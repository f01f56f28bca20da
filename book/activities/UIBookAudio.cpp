/*
 * Plays a unit's sentences as a deck of cards: Open copies them from the reply, PlayCard shows and
 * plays the one at _curIdx, and the two move buttons change that index and call PlayCard again.
 * The index runs from 1 to _maxAudio, so the list is read at _curIdx - 1. While a card turns, the
 * buttons are switched through SetTurnButtons, and OnHalfTurn replays the sentence kept in
 * _curAudio.
 */
#include "book/activities/UIBookAudio.h"

#include <algorithm>

#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/ActivityPackets.h"
#include "ui/UICButton.h"

void UIBookAudio::DeclareFields(engine::FieldList<UIBookAudio>& f) {
  UISentenceCards::DeclareFields(f);
  f.Ref("lbMean", &UIBookAudio::lbMean);
}

void UIBookAudio::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                       std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_BookAudioInfo> reply) {
  ResetCard();
  _maxPage = 0;
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  _soundName = reply ? reply->soundName : std::string();
  _items = reply && reply->audioList ? *reply->audioList : std::vector<ActSentence>{};
  if (CloseWhenEmpty(_items.empty())) return;
  _maxAudio = static_cast<int>(_items.size());
  _curIdx = 1;
  SetInteractable(btnPrev.get(), false);
  // Next stays on even for a single sentence, because this class shows btnComplete only from
  // OnButton_btnNext: with _maxAudio 1 a tap gives min(2, 1) = 1, which is the last card.
  SetInteractable(btnNext.get(), true);
  PlayCard();
}

void UIBookAudio::SetInteractable(UICButton* btn, bool on) {
  if (btn) btn->SetInteractable(on);
}

void UIBookAudio::SetMoveButtons() {
  SetInteractable(btnPrev.get(), _curIdx > 1);
  SetInteractable(btnNext.get(), _curIdx < _maxAudio);
}

void UIBookAudio::PlayCard() {
  if (_items.empty()) return;
  // The clamp needs _maxAudio to be at least 1, which the empty check above ensures.
  _curIdx = std::clamp(_curIdx, 1, _maxAudio);
  ResetCard();
  _curAudio = _items[static_cast<std::size_t>(_curIdx - 1)];
  if (lbMean) lbMean->SetText(_curAudio.text);
  PlaySentence(_curAudio);
}

void UIBookAudio::OnButton_btnPrev() {
  if (isRotation() || _items.empty()) return;
  if (btnComplete) btnComplete->gameObject()->SetActive(false);
  _curIdx = std::max(_curIdx - 1, 1);
  engine::Debug::Log("cur idx : " + std::to_string(_curIdx));
  SetMoveButtons();
  PlayCard();
}

void UIBookAudio::OnButton_btnNext() {
  if (isRotation() || _items.empty()) return;
  _curIdx = std::min(_curIdx + 1, _maxAudio);
  SetMoveButtons();
  if (_curIdx == _maxAudio && btnComplete) btnComplete->gameObject()->SetActive(true);
  PlayCard();
}

void UIBookAudio::SetTurnButtons(bool interactable) {
  if (interactable) {
    SetMoveButtons();
    return;
  }
  SetInteractable(btnPrev.get(), false);
  SetInteractable(btnNext.get(), false);
}

void UIBookAudio::OnHalfTurn(bool toBack) {
  ShowFace(toBack);
  if (!toBack) PlaySentence(_curAudio);
}

void UIBookAudio::OnTurnEnd() { SetTurnButtons(true); }

std::shared_ptr<CS_BookActiResult> UIBookAudio::MakePacket(bool isDefScoreRoll) {
  std::shared_ptr<CS_BookActiResult> packet = UIBookActivity::MakePacket(isDefScoreRoll);
  // Book audio keeps no pages, so the default score would be 0 for every finished run.
  packet->score = PerpectScore;
  return packet;
}

void UIBookAudio::Close() {
  UISentenceCards::Close();
  // With the list empty, PlayCard and both move buttons return at once.
  _items.clear();
}

/*
 * Shows a list of words as a deck of cards and turns the current one between its two faces.
 * StartCards stores the list and hands over to PlayCard, which copies the current word into
 * _curItem, fills both faces and starts the sound and the picture. A tap runs Turn, a coroutine
 * that swaps the faces while the card is edge-on and scores the page once the back is up. The next
 * button depends on that score, and _isRotation keeps a second turn from starting during the
 * first.
 */
#include "book/activities/UIWordCards.h"

#include <algorithm>

#include "account/ButtonBinding.h"
#include "app/SoundManager.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "ui/UICButton.h"

void UIWordCards::DeclareFields(engine::FieldList<UIWordCards>& f) {
  UIBookActivity::DeclareFields(f);
  f.Ref("goCard", &UIWordCards::goCard);
  f.Ref("goFront", &UIWordCards::goFront);
  f.Ref("goBack", &UIWordCards::goBack);
  f.Ref("lbText", &UIWordCards::lbText);
  f.Ref("lbMean", &UIWordCards::lbMean);
  f.Ref("lbBack", &UIWordCards::lbBack);
  f.Ref("imgWord", &UIWordCards::imgWord);
  f.Ref("btnCard", &UIWordCards::btnCard);
}

void UIWordCards::Awake() {
  UIBookActivity::Awake();
  BindButton(btnCard, this, &UIWordCards::OnButton_btnCard);
}

void UIWordCards::ResetCards() {
  StopRoutine(_turn);
  StopRoutine(_picture);
  _cardTween.Kill();
  // A turn stopped midway does not reach its last line, so the flag is cleared here; left true, it
  // would block card taps in the next run.
  _isRotation = false;
  _isFront = false;
  if (goCard) goCard->transform()->SetLocalEulerAngles({0, 0, 0});
  if (goFront) goFront->SetActive(true);
  if (goBack) goBack->SetActive(false);
}

void UIWordCards::StartCards(std::vector<ActiWord> items) {
  ResetCards();
  _items = std::move(items);
  SetPageCount(static_cast<int>(_items.size()));
  PlayCard();
}

void UIWordCards::PlayWordSound() {
  // The previous word falls silent even when this one has no sound file.
  SoundManager::StopSound();
  std::optional<std::filesystem::path> file = BookFile(_curItem.soundName);
  if (!file) return;
  engine::Ref<UIWordCards> self(this);
  SoundManager::Play(file->string(), 0, 0, [self](float seconds) {
    if (self) self->_recTime = seconds;
  }, nullptr, false);
}

void UIWordCards::ShowMeaning() {
  if (imgWord) imgWord->gameObject()->SetActive(false);
  if (lbMean) lbMean->SetText(_curItem.mean);
}

void UIWordCards::PlayCard() {
  _cardTween.Kill();
  if (_items.empty()) return;
  // An index of 5 on a three-word list becomes 2. The empty check has to come first, since clamp
  // needs an upper bound that is not below the lower one.
  _curIdx = std::clamp(_curIdx, 0, static_cast<int>(_items.size()) - 1);
  SetGauge(_curIdx);
  if (goCard) goCard->transform()->SetLocalEulerAngles({0, 0, 0});
  // False means the front is showing; Turn sets it to true for the back.
  _isFront = false;
  if (goFront) goFront->SetActive(true);
  if (goBack) goBack->SetActive(false);

  _curItem = _items[_curIdx];
  if (lbText) lbText->SetText(_curItem.text);
  if (lbMean) lbMean->SetText("");
  if (lbBack) lbBack->SetText(_curItem.text + "\n" + _curItem.mean);
  PlayWordSound();

  // A picture still loading for the previous card must not land on this one.
  StopRoutine(_picture);
  std::optional<std::filesystem::path> picture;
  if (!_curItem.imgName.empty()) picture = BookFile(_curItem.imgName);
  if (!picture || !imgWord) {
    ShowMeaning();
    return;
  }
  imgWord->gameObject()->SetActive(true);
  imgWord->rectTransform()->SetSizeDelta(_defImgSize);
  engine::Ref<UIWordCards> self(this);
  _picture = SetDownLoadedImage(picture->string(), imgWord, [self] {
    if (self) self->ShowMeaning();
  });
}

void UIWordCards::OnButton_btnCard() {
  if (_isRotation || _items.empty()) return;
  _turn = StartRoutine(Turn());
}

engine::Routine UIWordCards::Turn() {
  _isRotation = true;
  _isFront = !_isFront;
  BtnStateChange(btnPrev.get(), false);
  BtnStateChange(btnNext.get(), false);
  SoundManager::PlayOneShot("eff_turn", true);
  engine::Transform* card = goCard ? goCard->transform() : nullptr;
  if (card) _cardTween = engine::Tween::Rotate(card, {0, 90, 0}, kTurnSeconds).SetEase(engine::Ease::Linear);
  // The wait is 0.26 s against a 0.25 s tween, so the card stands at 90 degrees when the faces are
  // swapped.
  co_await engine::Seconds(kTurnWait);

  SoundManager::StopSound();
  if (!_isFront) PlayWordSound();
  if (goFront) goFront->SetActive(!_isFront);
  if (goBack) goBack->SetActive(_isFront);
  if (card) _cardTween = engine::Tween::Rotate(card, {0, 0, 0}, kTurnSeconds).SetEase(engine::Ease::Linear);
  co_await engine::Seconds(kTurnWait);

  if (TurnMarksComplete()) {
    // _curItem is a copy, so the flag has to be set in the list as well.
    _curItem.isComplete = true;
    if (_curIdx < static_cast<int>(_items.size())) _items[_curIdx].isComplete = true;
  }
  if (_curIdx > 0) BtnStateChange(btnPrev.get(), true);
  BtnStateChange(btnNext.get(), true);
  if (_isFront) {
    SetScore(_curIdx, PerpectScore);
    if (_curIdx == _maxPage - 1) ActiveBtnComple(true);
  }
  _isRotation = false;
}

void UIWordCards::OnButton_btnNext() {
  // On a page without a score, Next turns the card instead of leaving it.
  if (!_scoreList.contains(_curIdx)) {
    OnButton_btnCard();
    return;
  }
  _curIdx = std::min(_curIdx + 1, _maxPage - 1);
  if (_curIdx != _maxPage - 1)
    BtnStateChange(btnPrev.get(), true);
  else if (_scoreList.contains(_curIdx))
    ActiveBtnComple(true);
  PlayCard();
}

void UIWordCards::OnButton_btnPrev() {
  UIBookActivity::OnButton_btnPrev();
  PlayCard();
}

void UIWordCards::Close() {
  SoundManager::StopRange();
  ResetCards();
  // With the list empty, PlayCard and card taps return early.
  _items.clear();
  if (btnComplete) btnComplete->gameObject()->SetActive(false);
  UIBookActivity::Close();
}

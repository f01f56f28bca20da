/*
 * Turns a sentence card over on a tap and plays one sentence at a time from the unit's sound file.
 * A tap starts CoCardRotation, which locks the paging buttons, swings the card edge-on, calls the
 * subclass through OnHalfTurn, swings the card back and ends in OnTurnEnd. _isRotation spans the
 * whole turn and keeps a second tap out.
 */
#include "book/activities/UISentenceCards.h"

#include <filesystem>
#include <optional>

#include "account/ButtonBinding.h"
#include "app/SoundManager.h"
#include "engine/runtime/GameObject.h"
#include "ui/UICButton.h"

void UISentenceCards::DeclareFields(engine::FieldList<UISentenceCards>& f) {
  UIBookActivity::DeclareFields(f);
  f.Ref("goCard", &UISentenceCards::goCard);
  f.Ref("goFront", &UISentenceCards::goFront);
  f.Ref("goBack", &UISentenceCards::goBack);
  f.Ref("btnCard", &UISentenceCards::btnCard);
}

void UISentenceCards::Awake() {
  UIBookActivity::Awake();
  BindButton(btnCard, this, &UISentenceCards::OnButton_btnCard);
  BindButton(btnComplete, this, &UISentenceCards::OnButton_btnComplete);
}

void UISentenceCards::ShowFace(bool back) {
  if (goFront) goFront->SetActive(!back);
  if (goBack) goBack->SetActive(back);
}

// The routine stops before its tween is killed, so it can't start the second swing afterwards. A
// stopped routine never reaches its own last line, so _isRotation is cleared here; otherwise later
// taps would be ignored.
void UISentenceCards::ResetCard() {
  StopRoutine(_turn);
  _cardTween.Kill();
  _isRotation = false;
  if (goCard) goCard->transform()->SetLocalEulerAngles({0, 0, 0});
  ShowFace(false);
}

void UISentenceCards::PlaySentence(const ActSentence& sentence) {
  StopSentence();
  std::optional<std::filesystem::path> file = BookFile(_soundName);
  if (!file) return;
  _play = SoundManager::Play(file->string(), sentence.startTime, sentence.endTime, [](float) {}, nullptr, false);
}

void UISentenceCards::StopSentence() {
  // A play still decoding its file would otherwise start after the stop.
  SoundManager::instance()->StopRoutine(_play);
  SoundManager::StopRange();
}

void UISentenceCards::OnButton_btnCard() {
  if (_isRotation || !gameObject()->activeInHierarchy()) return;
  _turn = StartRoutine(CoCardRotation());
}

engine::Routine UISentenceCards::CoCardRotation() {
  _isRotation = true;
  SetTurnButtons(false);
  SoundManager::PlayOneShot("eff_turn", true);
  engine::Transform* card = goCard ? goCard->transform() : nullptr;
  if (card) _cardTween = engine::Tween::Rotate(card, {0, 90, 0}, kTurnSeconds).SetEase(engine::Ease::Linear);
  // Waits 0.26 s for a 0.25 s tween, so the card is edge-on before the faces change.
  co_await engine::Seconds(kTurnWait);

  // Read before the swap: with the front up this passes true, a turn to the back.
  OnHalfTurn(isFront());
  if (card) _cardTween = engine::Tween::Rotate(card, {0, 0, 0}, kTurnSeconds).SetEase(engine::Ease::Linear);
  co_await engine::Seconds(kTurnWait);

  OnTurnEnd();
  _isRotation = false;
}

void UISentenceCards::OnButton_btnComplete() {
  if (!_isProgress || !_uiBook) return;
  StopSentence();
  StartResult(true);
}

void UISentenceCards::Close() {
  StopSentence();
  if (btnComplete) btnComplete->gameObject()->SetActive(false);
  ResetCard();
  UIBookActivity::Close();
}

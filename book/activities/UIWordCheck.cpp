/*
 * Runs two phases over one reply: the word cards, then a matching board built from the same words.
 * Open stores the reply and enters the card phase through SetState, and the complete button moves
 * on to the board. The board reports back through OnCleared, which starts the result. The match
 * phase reads _items, so the card phase must have filled it first.
 */
#include "book/activities/UIWordCheck.h"

#include "account/ButtonBinding.h"
#include "app/LoadingHold.h"
#include "engine/runtime/GameObject.h"
#include "ui/IEnumerableExternal.h"
#include "ui/Lt.h"
#include "ui/UICButton.h"

void UIWordCheck::DeclareFields(engine::FieldList<UIWordCheck>& f) {
  UIWordCards::DeclareFields(f);
  f.Ref("goFlashBoard", &UIWordCheck::goFlashBoard);
  f.Ref("goMatchBoard", &UIWordCheck::goMatchBoard);
  f.Ref("uiBoard", &UIWordCheck::uiBoard);
  f.Ref("goMatchStartPage", &UIWordCheck::goMatchStartPage);
  f.Ref("lbUnit", &UIWordCheck::lbUnit);
  f.Ref("lbCount", &UIWordCheck::lbCount);
}

void UIWordCheck::Awake() {
  UIWordCards::Awake();
  BindButton(btnComplete, this, &UIWordCheck::OnButton_btnFlashComplete);
}

void UIWordCheck::Open(UIBook* uiBook, std::shared_ptr<SC_WordCheck> reply, std::shared_ptr<BookUnit> unit,
                       std::shared_ptr<BookActiInfo> actiInfo, int courseId) {
  ResetCards();
  // Dropped before the base opens, so an empty reply leaves nothing of the earlier run for the
  // popup Open() to restart.
  _resPacket = nullptr;
  // The name is copied now because unit is moved away in the base call.
  const std::string unitName = unit ? unit->name : std::string();
  // The base opens the popup itself, not through Open() below, so no card phase starts before
  // this run's reply is in.
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  if (CloseWhenEmpty(!reply || !reply->items || reply->items->empty())) return;
  _resPacket = std::move(reply);
  if (lbUnit) lbUnit->SetText(Lt::text("MISSION_MATCH", unitName));
  SetState(StudyState::Flash);
}

UIPopup* UIWordCheck::Open() {
  UIPopup* popup = UIPopup::Open();
  if (_resPacket) SetState(StudyState::Flash);
  return popup;
}

void UIWordCheck::SetState(StudyState state) {
  _state = state;
  if (goFlashBoard) goFlashBoard->SetActive(state == StudyState::Flash);
  if (goMatchBoard) goMatchBoard->SetActive(state == StudyState::Match);
  if (state == StudyState::Flash)
    StartWordFlash();
  else
    StartWordMatch();
}

void UIWordCheck::StartWordFlash() {
  if (!_resPacket || !_resPacket->items) return;
  _playType = _resPacket->playType;
  // The list is copied out of the reply, which stays intact for a later reopening.
  StartCards(*_resPacket->items);
}

void UIWordCheck::OnButton_btnFlashComplete() {
  // The state check keeps a second tap from rebuilding the board during the match phase.
  if (_state == StudyState::Flash && _uiBook) SetState(StudyState::Match);
}

void UIWordCheck::StartWordMatch() {
  ResetCards();
  if (uiBoard) {
    // Removing before adding leaves one subscription however often the phase is entered; two would
    // start the result twice.
    uiBoard->OnCleared.Remove(this, &UIWordCheck::OnBoardCleared);
    uiBoard->OnCleared.Add(this, &UIWordCheck::OnBoardCleared);
    uiBoard->Build(this, IEnumerableExternal::Shuffle(_items), IEnumerableExternal::Random());
  }
  StopRoutine(_countDown);
  _countDown = StartRoutine(CountDown());
}

engine::Routine UIWordCheck::CountDown() {
  // The hold is a local of the coroutine, so it spans all three one-second counts.
  LoadingHold blocker(true);
  if (goMatchStartPage) goMatchStartPage->SetActive(true);
  for (const char* count : {"3", "2", "1"}) {
    if (lbCount) lbCount->SetText(count);
    co_await engine::Seconds(1);
  }
  if (goMatchStartPage) goMatchStartPage->SetActive(false);
}

void UIWordCheck::OnBoardCleared() { StartResult(true); }

void UIWordCheck::Close() {
  StopRoutine(_countDown);
  // A countdown stopped midway never reaches its own line that hides this page.
  if (goMatchStartPage) goMatchStartPage->SetActive(false);
  if (uiBoard) {
    uiBoard->OnCleared.Remove(this, &UIWordCheck::OnBoardCleared);
    uiBoard->Clear(0);
  }
  _resPacket = nullptr;
  UIWordCards::Close();
}

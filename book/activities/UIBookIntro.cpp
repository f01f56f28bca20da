/*
 * Plays the unit's sound one sentence after another: while _isPlay is set, Update calls
 * SetPlayerPos, and PlaySentence_OnStopRange scores a finished sentence and then repeats it or
 * moves on. Jumps by button or seek bar clear _isPlay before the base handles them. All paths
 * share _curIdx, counted from 0.
 */
#include "book/activities/UIBookIntro.h"

#include "account/ButtonBinding.h"
#include "book/Formulas.h"
#include "net/packets/ActivityPackets.h"
#include "ui/Utils.h"

void UIBookIntro::Awake() {
  UILnRActivity::Awake();
  BindButton(btnAction, this, &UIBookIntro::OnButton_btnDrill);
}

void UIBookIntro::Update() {
  if (_isPlay) SetPlayerPos();
}

void UIBookIntro::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                       std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_BookIntroInfo> reply) {
  UILnRActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  if (!OpenSentences(reply.get())) return;
  StartWhenTutorialClosed();
}

void UIBookIntro::DisplaySentence() {
  if (!_curSentence) return;
  if (lbSentence) lbSentence->SetText(Utils::AddTMPLink(*_curSentence));
  LoadSentencePicture();
}

std::shared_ptr<CS_BookActiResult> UIBookIntro::MakePacket(bool isDefScoreRoll) {
  std::shared_ptr<CS_BookActiResult> packet = UILnRActivity::MakePacket(isDefScoreRoll);
  packet->score = Formulas::CalcDefaultActivityScore(_scoreList, _maxPage);
  return packet;
}

// The jump starts the new sentence only when nothing plays, so the flag is cleared first;
// otherwise the old sentence would run on into the next without ending.
void UIBookIntro::OnButton_btnPrev() {
  _isPlay = false;
  UILnRActivity::OnButton_btnPrev();
}

void UIBookIntro::OnButton_btnNext() {
  _isPlay = false;
  UILnRActivity::OnButton_btnNext();
}

void UIBookIntro::OnSelectAudioItem(UIAudioActiSeekBarItem* item) {
  _isPlay = false;
  UILnRActivity::OnSelectAudioItem(item);
  PlaySentence(false);
}

void UIBookIntro::OnButton_btnDrill() {
  // Only the flag and the button change here; PlaySentence_OnStopRange reads the flag when the
  // current sentence ends.
  _isDrill = !_isDrill;
  ChangeStateAcitonButton(_isDrill, _isDrill ? "ic_drillOn" : "ic_drillOff");
}

void UIBookIntro::PlaySentence_OnStopRange() {
  _curAudioTime = 0;
  OnComplete_CurAudioItem();
  SetScore(_curIdx, PerpectScore);
  // Drill returns before _curIdx moves, so the same page is scored and played again until the mode
  // is switched off.
  if (_isDrill) {
    ChangePlayPos(curAudioItem(), false);
    PlaySentence(false);
    return;
  }
  ++_curIdx;
  BtnStateChange(btnPrev.get(), true);
  // After the last sentence the index steps back into the list: with _maxPage 5 it goes from 4 to
  // 5, playing stops, and 4 is restored so that _items can still be read at _curIdx.
  if (_curIdx >= _maxPage) {
    ActiveBtnComple(true);
    _isPlay = false;
    _curIdx = _maxPage - 1;
    return;
  }
  if (UIAudioActiSeekBarItem* item = curAudioItem()) item->SetState(false);
  // Must come before DisplaySentence, which takes its text from _curSentence.
  _curSentence = _items[static_cast<std::size_t>(_curIdx)];
  // The paging buttons and the gauge follow the sentence as they do on a jump.
  BtnStateChange(btnNext.get(), _curIdx + 1 != _maxPage);
  SetGauge(_curIdx);
  DisplaySentence();
  PlaySentence(false);
}

/*
 * Adapts the listen-and-record screen to repeating sentences, with a text that can be hidden. Open
 * hands the packet to OpenReply, and playing and closing go through the base classes.
 * _isShowSentence drives both the label and the action button, so ShowSentence changes them
 * together.
 */
#include "book/activities/UIShadowing.h"

#include "account/ButtonBinding.h"
#include "book/speech/UIRecorder.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/ActivityPackets.h"

void UIShadowing::Awake() {
  UILnRRecord::Awake();
  BindButton(btnAction, this, &UIShadowing::OnButton_btnShow);
}

void UIShadowing::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                       std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_ShadowingInfo> packet) {
  UILnRActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  OpenReply(packet.get());
}

void UIShadowing::PlaySentence(bool isAuto) {
  (void)isAuto;
  // Whatever the caller passes, the base is told false.
  UILnRRecord::PlaySentence(false);
}

void UIShadowing::DisplaySentence() {
  if (!_curSentence) return;
  if (lbSentence) lbSentence->SetText(_curSentence->text);
  LoadSentencePicture();
}

void UIShadowing::OnButton_btnPlay() {
  UILnRActivity::OnButton_btnPlay();
  // Tested after the base handler, so the flag counts as that call left it.
  if (_isReplay) {
    RecordGroupState(false);
    ChangePlayPos(curAudioItem(), false);
  }
}

void UIShadowing::ShowSentence(bool show) {
  _isShowSentence = show;
  if (lbSentence) lbSentence->gameObject()->SetActive(show);
  // The icon shows what the next tap does: visible text gets ic_textOff.
  ChangeStateAcitonButton(show, show ? "ic_textOff" : "ic_textOn");
}

void UIShadowing::OnButton_btnShow() { ShowSentence(!_isShowSentence); }

void UIShadowing::OnButton_btnPlayRec() {
  // Not over a take that is still being recorded.
  if (UIRecorder* recorder = uiRecorder.get(); recorder && recorder->stopRec()) return;
  StartPlayRec();
}

void UIShadowing::RecordComplete(std::shared_ptr<engine::AudioClip> clip) {
  (void)clip;
  SetScore(_curIdx, PerpectScore);
  if (btnRepeat) btnRepeat->SetInteractable(true);
  if (UIAudioActiSeekBarItem* item = curAudioItem()) item->OnPlayComplete();
  // The complete button depends on the last page: with 5 pages, only a take at index 4 turns it
  // on.
  ActiveBtnComple(_curIdx == _maxPage - 1);
}

void UIShadowing::Close() {
  // The next visit starts with the text showing, and the action button says so.
  ShowSentence(true);
  UILnRRecord::Close();
}

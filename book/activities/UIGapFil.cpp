/*
 * Shows each sentence with its gaps blanked, then uncovers the text and gives the page its full
 * score once a recording finishes; the clip itself is not examined.
 */
#include "book/activities/UIGapFil.h"

#include "book/activities/GapMarks.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/ActivityPackets.h"

void UIGapFil::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                    std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_GapFilInfo> packet) {
  UILnRActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  OpenReply(packet.get());
}

void UIGapFil::DisplaySentence() {
  if (!_curSentence) return;
  engine::Debug::Log(_curSentence->text);
  if (lbSentence) lbSentence->SetText(GapMarks::Blank(_curSentence->text));
  LoadSentencePicture();
}

void UIGapFil::OnButton_btnPlay() {
  UILnRActivity::OnButton_btnPlay();
  // Restarting an ended sentence has already cleared _isReplay through ChangePlayPos. This covers
  // a call that ends in a pause instead, as when the audio output changes during the wait.
  if (_isReplay) RecordGroupState(false);
}

void UIGapFil::RecordComplete(std::shared_ptr<engine::AudioClip> clip) {
  (void)clip;
  if (_curSentence && lbSentence) lbSentence->SetText(GapMarks::Reveal(_curSentence->text));
  if (btnRepeat) btnRepeat->SetInteractable(true);
  // Beside the next button, which the last page leaves visible and disabled.
  if (_curIdx == _maxPage - 1 && btnComplete) btnComplete->gameObject()->SetActive(true);
  if (UIAudioActiSeekBarItem* item = curAudioItem()) item->OnPlayComplete();
  SetScore(_curIdx, PerpectScore);
}

#include "book/activities/UILnRRecord.h"

#include "account/ButtonBinding.h"
#include "app/LoadingHold.h"
#include "book/speech/UIRecorder.h"
#include "engine/gui/Image.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

void UILnRRecord::DeclareFields(engine::FieldList<UILnRRecord>& f) {
  UILnRActivity::DeclareFields(f);
  f.Ref("recPlayAnim", &UILnRRecord::recPlayAnim);
  f.Ref("imgRecGuage", &UILnRRecord::imgRecGuage);
  f.Ref("imgRec", &UILnRRecord::imgRec);
  f.Ref("btnRec", &UILnRRecord::btnRec);
  f.Ref("btnRepeat", &UILnRRecord::btnRepeat);
}

void UILnRRecord::Awake() {
  UILnRActivity::Awake();
  BindButton(btnRec, static_cast<UILnRActivity*>(this), &UILnRActivity::OnButton_btnRecord);
  BindButton(btnRepeat, this, &UILnRRecord::OnButton_btnPlayRec);
}

void UILnRRecord::Update() {
  if (_isPlay) SetPlayerPos();
}

void UILnRRecord::SetData() {
  UILnRActivity::SetData();
  if (UIRecorder* recorder = uiRecorder.get()) recorder->SetData();
}

void UILnRRecord::OpenReply(const ASWordListReply* reply) {
  if (btnRec) btnRec->SetInteractable(false);
  if (btnRepeat) btnRepeat->SetInteractable(false);
  if (!OpenSentences(reply)) return;
  StartWhenTutorialClosed();
}

void UILnRRecord::RecordGroupState(bool isShow) {
  _isReplay = isShow;
  if (btnRec) btnRec->SetInteractable(isShow);
  if (btnRepeat) btnRepeat->SetInteractable(false);
  // The toggle itself, not the play button: the screens' play handlers end the waiting state.
  if (isShow) ChangeLnRState();
}

void UILnRRecord::PlaySentence_OnStopRange() {
  _isEndClip = true;
  UIRecorder* recorder = uiRecorder.get();
  RecordGroupState(recorder && recorder->isMic);
  _isPlay = false;
}

// The jump only moves the channel when a sentence is already playing; starting the range again
// here is what stops the sentence at its end instead of running on into the next. Every jump is
// a way back to listening, play during a take included: the take goes, and the range that starts
// has not ended, so a pause and play inside it resume instead of restarting.
void UILnRRecord::ChangePlayPos(UIAudioActiSeekBarItem* item, bool bDisplaySentence) {
  StopRecording();
  _isEndClip = false;
  UILnRActivity::ChangePlayPos(item, bDisplaySentence);
  if (btnRepeat) btnRepeat->SetInteractable(false);
  PlaySentence(false);
  RecordGroupState(false);
}

void UILnRRecord::OnButton_btnPlayRec() { StartPlayRec(); }

void UILnRRecord::StartPlayRec() {
  StopRoutine(_playRec);
  _playRec = StartRoutine(PlayRecClip());
}

engine::Routine UILnRRecord::PlayRecClip() {
  LoadingHold blocker(true);
  if (imgRec) imgRec->gameObject()->SetActive(false);
  if (recPlayAnim) recPlayAnim->PlayWave();
  if (imgRecGuage) imgRecGuage->SetFillAmount(1);
  UIRecorder* recorder = uiRecorder.get();
  const float d = recorder ? recorder->PlayClip() : 0;
  float elapsed = 0;
  while (elapsed < d) {
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
    if (imgRecGuage) imgRecGuage->SetFillAmount(elapsed / d);
  }
  ResetRecPlay();
}

void UILnRRecord::ResetRecPlay() {
  if (imgRecGuage) imgRecGuage->SetFillAmount(1);
  if (recPlayAnim) recPlayAnim->StopWave();
  if (imgRec) imgRec->gameObject()->SetActive(true);
}

void UILnRRecord::Close() {
  if (_playRec.IsRunning()) {
    StopRoutine(_playRec);
    ResetRecPlay();
  }
  RecordGroupState(false);
  UILnRActivity::Close();
}

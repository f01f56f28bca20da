/*
 * Runs the page cycle of hearing a blanked sentence, recording it and revealing its text. SetGame
 * loads the sentence at _curIdx and locks the record and repeat buttons; PlaySentence plays it,
 * and its end unlocks recording through OnSentenceEnd. A finished take goes to RecordComplete,
 * which scores the page. Paging, completing and closing stop the recorder and the sound first, and
 * _playSerial keeps a stopped play from unlocking anything later.
 */
#include "book/activities/UISequenceTelling.h"

#include "account/ButtonBinding.h"
#include "app/LoadingHold.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/speech/UIRecorder.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "net/packets/ActivityPackets.h"
#include "ui/TutorialPager.h"

void UISequenceTelling::DeclareFields(engine::FieldList<UISequenceTelling>& f) {
  UIBookActivity::DeclareFields(f);
  f.Ref("lbSentence", &UISequenceTelling::lbSentence);
  f.Ref("uiRecorder", &UISequenceTelling::uiRecorder);
  f.Ref("btnRec", &UISequenceTelling::btnRec);
  f.Ref("btnRepeat", &UISequenceTelling::btnRepeat);
  f.Ref("btnPlay", &UISequenceTelling::btnPlay);
  f.Ref("btnClose", &UISequenceTelling::btnClose);
}

// Keeps the length and the word shapes as a hint: "It's 3 cats." becomes "__'_ 3 ____.".
std::string UISequenceTelling::BlankLetters(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = '_';
  return shown;
}

std::vector<STChunk> UISequenceTelling::Chunks(std::string_view text) {
  std::vector<STChunk> chunks;
  std::size_t at = 0;
  // The end runs one past the last piece, which stops the loop. "a  b" with two spaces gives "a",
  // then an empty piece at 2 that is dropped, then "b" from 3 to 4, and at becomes 5.
  while (at <= text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    if (end > at) chunks.push_back(STChunk{std::string(text.substr(at, end - at)), false});
    at = end + 1;
  }
  return chunks;
}

void UISequenceTelling::Awake() {
  UIBookActivity::Awake();
  BindButton(btnClose, static_cast<UIBookActivity*>(this), &UIBookActivity::Close);
  BindButton(btnComplete, this, &UISequenceTelling::OnButton_btnComplete);
  BindButton(btnRec, this, &UISequenceTelling::OnButton_btnRecord);
  BindButton(btnRepeat, this, &UISequenceTelling::OnButton_btnRepeat);
  BindButton(btnPlay, this, &UISequenceTelling::OnButton_btnPlay);
  // The revealed text takes the colour the scene gave the label.
  if (lbSentence && !_hasTextColor) {
    _textColor = lbSentence->color();
    // Keeps a repeated Awake from capturing kBlankColor, which SetGame puts on the same label.
    _hasTextColor = true;
  }
}

void UISequenceTelling::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                             std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_SequenceTellingInfo> packet) {
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  _soundName = packet ? packet->soundName : std::string();
  _sentenceList = packet && packet->sentenceList ? *packet->sentenceList : std::vector<ActSentence>{};
  // An empty list ends the opening here, so no page is set up and no play is queued.
  if (CloseWhenEmpty(_sentenceList.empty())) return;
  if (uiRecorder) uiRecorder->SetData();
  // Always from the first sentence: this activity does not resume.
  _curIdx = 0;
  _chunkList.clear();
  _maxPage = static_cast<int>(_sentenceList.size());
  if (_actiProgress) _actiProgress->maxStep = _maxPage;
  BtnInit();
  SetGauge(_curIdx);
  SetGame();
  engine::Debug::Log("sentence : " + _curSentence.text);
  // A wait left from an earlier Open is replaced, so the first sentence isn't started twice.
  if (_waitTutorial.IsRunning()) StopRoutine(_waitTutorial);
  _waitTutorial = StartRoutine(PlayAfterTutorial());
}

engine::Routine UISequenceTelling::PlayAfterTutorial() {
  // Holds the first play while the tutorial is on screen; without a tutorial the condition is
  // false at once.
  co_await engine::While([this] { return uiTutorial && uiTutorial->gameObject()->activeInHierarchy(); });
  PlaySentence();
}

void UISequenceTelling::SetGame() {
  if (_curIdx < 0 || _curIdx >= static_cast<int>(_sentenceList.size())) return;
  LoadingHold loading(false);
  _chunkList.clear();
  _curSentence = _sentenceList[static_cast<std::size_t>(_curIdx)];
  engine::Debug::Log("sentence : " + _curSentence.text);
  _chunkList = Chunks(_curSentence.text);
  if (lbSentence) {
    lbSentence->SetColor(kBlankColor);
    lbSentence->SetText(BlankLetters(_curSentence.text));
  }
  // Also the length handed to the recorder: a sentence from 2.5 to 4.0 s gives a take of 1.5 s.
  _curDuration = _curSentence.endTime - _curSentence.startTime;
  _isEndClip = false;
  _isCorrect = false;
  BtnStateChange(btnRec.get(), false);
  BtnStateChange(btnRepeat.get(), false);
  SetGauge(_curIdx);
}

// Starts the current sentence from its beginning and locks recording until it ends. The callbacks
// carry this play's serial and a Ref that is checked before use, so a late call neither touches a
// destroyed screen nor counts for a newer play.
void UISequenceTelling::PlaySentence() {
  StopPlay();
  _isEndClip = false;
  BtnStateChange(btnRec.get(), false);
  const int serial = ++_playSerial;
  engine::Ref<UISequenceTelling> self(this);
  auto ended = [self, serial] {
    if (self) self->OnSentenceEnd(serial);
  };
  std::optional<std::filesystem::path> file = BookFile(_soundName);
  if (!file) {
    // Nothing to hear: the learner may still tell the sentence.
    OnSentenceEnd(serial);
    return;
  }
  _play = SoundManager::Play(
      file->string(), _curSentence.startTime, _curSentence.endTime,
      [ended](float seconds) {
        // The end can arrive here and through the completion callback; a second call with the same
        // serial just sets the same state again.
        if (seconds <= 0) ended();
      },
      ended, false);
}

void UISequenceTelling::OnSentenceEnd(int serial) {
  // From a serial of 0, the first play gets 2, since StopPlay and PlaySentence each add one.
  // Stopping it makes the serial 3, so an end still reporting 2 is dropped.
  if (serial != _playSerial || !gameObject()->activeInHierarchy()) return;
  _isEndClip = true;
  // Without a microphone there is nothing to record with, as in gap fill.
  BtnStateChange(btnRec.get(), uiRecorder && uiRecorder->isMic);
}

void UISequenceTelling::StopPlay() {
  // Raised before the sound stops, so an end reported during the stop is already out of date.
  ++_playSerial;
  if (_play.IsRunning()) SoundManager::instance()->StopRoutine(_play);
  _play = {};
  SoundManager::StopSound();
}

void UISequenceTelling::StopRecord() {
  if (uiRecorder) uiRecorder->StopRecord();
}

void UISequenceTelling::OnButton_btnPlay() {
  // The take ends first, so the sentence isn't played into a running recording.
  StopRecord();
  PlaySentence();
}

void UISequenceTelling::OnButton_btnRecord() {
  if (!uiRecorder || !uiRecorder->isMic || !_isEndClip) return;
  engine::Ref<UISequenceTelling> self(this);
  uiRecorder->StartRecord(_curDuration, false, [self](std::shared_ptr<engine::AudioClip> clip) {
    if (self) self->RecordComplete(std::move(clip));
  });
}

// The clip is not judged: any take that arrives here reveals the text and earns the page
// PerpectScore.
void UISequenceTelling::RecordComplete(std::shared_ptr<engine::AudioClip>) {
  if (lbSentence) {
    lbSentence->SetColor(_textColor);
    lbSentence->SetText(_curSentence.text);
  }
  _isCorrect = true;
  SetScore(_curIdx, PerpectScore);
  BtnStateChange(btnRepeat.get(), true);
}

void UISequenceTelling::OnButton_btnRepeat() {
  // No playback while a take is still being recorded.
  if (!uiRecorder || uiRecorder->stopRec()) return;
  uiRecorder->PlayClip();
}

// Stops the old page's take and sound before SetGame replaces _curSentence, which PlaySentence
// then reads for its range.
void UISequenceTelling::ShowPage() {
  StopRecord();
  StopPlay();
  SetGame();
  PlaySentence();
}

void UISequenceTelling::OnButton_btnPrev() {
  StopRecord();
  StopPlay();
  UIBookActivity::OnButton_btnPrev();
  ShowPage();
}

void UISequenceTelling::OnButton_btnNext() {
  StopRecord();
  StopPlay();
  UIBookActivity::OnButton_btnNext();
  // Only the first page, index 0, has no way back.
  BtnStateChange(btnPrev.get(), _curIdx > 0);
  ShowPage();
}

void UISequenceTelling::OnButton_btnComplete() {
  StopRecord();
  StopPlay();
  StartResult(true);
}

void UISequenceTelling::Close() {
  // Cancelled first; otherwise the wait could end after closing and start the sentence.
  if (_waitTutorial.IsRunning()) StopRoutine(_waitTutorial);
  StopRecord();
  StopPlay();
  _chunkList.clear();
  UIBookActivity::Close();
}

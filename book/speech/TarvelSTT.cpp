/*
 * Runs a spoken answer from the button press to the reported result. STTManager starts TarvelSTT,
 * whose RecordingHandler opens the microphone, raises OnStartSTT to start the manager's countdown,
 * and passes the sound on block by block. A final result, an error, the end of the countdown and a
 * lost microphone all lead to TarvelSTT::StopSTT, which ends the recording, hands the alternatives
 * to STTManager::StopSTT and turns the chunks into _lastRecClip. STTManager::SetData must come
 * first, as it links the two in both directions.
 */
#include "book/speech/TarvelSTT.h"

#include <algorithm>
#include <cmath>

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "app/HardCode.h"
#include "app/SoundManager.h"
#include "book/speech/Shown.h"
#include "book/speech/SpeechRecognize.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "ui/ScaleAnim.h"

namespace {

engine::Microphone& Mic() { return engine::Engine::Get().audio().microphone(); }

}  // namespace

// ---- TarvelSTT

void TarvelSTT::DeclareFields(engine::FieldList<TarvelSTT>& f) {
  f.Add("_recordingBufferSize", &TarvelSTT::_recordingBufferSize);
  f.Add("_recordingHZ", &TarvelSTT::_recordingHZ);
}

// The recognizer is held by a plain pointer and not owned here. Detaching removes the handlers
// that would otherwise point to a destroyed object.
TarvelSTT::~TarvelSTT() { SetRecognizer(nullptr); }

// The old recognizer is unhooked before the new one is hooked up, so setting the same one twice
// does not deliver its results twice. Null just detaches.
void TarvelSTT::SetRecognizer(platform::SpeechRecognizer* recognizer) {
  if (_recognizer) {
    _recognizer->OnRecognize.RemoveTarget(this);
    _recognizer->OnError.RemoveTarget(this);
  }
  _recognizer = recognizer;
  if (_recognizer) {
    _recognizer->OnRecognize.Add(this, &TarvelSTT::OnRecognize);
    _recognizer->OnError.Add(this, &TarvelSTT::OnError);
  }
}

void TarvelSTT::StartSTT() {
  if (isActive) return;
  _sttResult.Clear();
  if (_recordingRoutine) return;
  isActive = true;
  _recordingRoutine = StartRoutine(RecordingHandler());
}

// May be reached from inside RecordingHandler, when Send raises a final result. The emptied handle
// is what the routine tests after Send to know that its take is over.
void TarvelSTT::EndRecording() {
  Mic().End(_microphoneID);
  if (_recordingRoutine) {
    StopRoutine(_recordingRoutine);
    _recordingRoutine = {};
  }
  isActive = false;
}

// Without an argument the manager gets whatever _sttResult holds from the last interim result,
// possibly no alternatives at all.
void TarvelSTT::StopSTT(std::optional<STTResult> result) {
  EndRecording();
  if (_sttMgr) _sttMgr->StopSTT(result ? std::move(*result) : _sttResult);
  SaveRecFile();
}

// The cancelled take's chunks go too: kept, they would open the next take's recording.
void TarvelSTT::CancelSTT() {
  // _lastRecClip is left alone, so the take before the cancelled one can still be played.
  EndRecording();
  _recordClips.clear();
}

void TarvelSTT::SaveRecFile() {
  const int channels = _recording ? _recording->channels() : 1;
  // A take that ended before its first full block leaves null here, and PlayLastRecClip then
  // returns 0.
  _lastRecClip = _recordClips.empty() ? nullptr
                                      : engine::AudioClip::FromSamples("Recording", _recordClips, channels, _recordingHZ);
  // Emptied, not released: the next take records into the same room.
  _recordClips.clear();
}

// An error ends the take by the ordinary way, so the manager still raises OnResult, resets the
// button and hides the loading cover.
void TarvelSTT::OnError(const std::string& text) {
  isActive = false;
  engine::Debug::Log(text);
  StopSTT();
}

void TarvelSTT::OnRecognize(const std::vector<platform::SpeechResult>& results) {
  for (const platform::SpeechResult& result : results) {
    // Each result replaces the alternatives of the one before, so the final one is reported
    // without interim leftovers. Results behind a final one in the same batch are dropped.
    _sttResult.Clear();
    for (const platform::SpeechAlternative& alt : result.alternatives) _sttResult.AddTrans(alt.transcript, alt.confidence);
    if (!result.alternatives.empty()) OnPerceive(result.alternatives.front().transcript);
    if (result.final) {
      StopSTT(_sttResult);
      return;
    }
    if (_sttMgr) _sttMgr->Progress(_sttResult.firstTrans());
  }
}

// Reads a looping clip in halves: while the microphone writes one half, the other is copied out,
// stored and sent. A half is overwritten again about half a buffer after it became ready, so the
// routine must wake and copy it within that time.
engine::Routine TarvelSTT::RecordingHandler() {
  std::string list;
  for (const std::string& name : Mic().devices()) list += (list.empty() ? "" : ", ") + name;
  engine::Debug::Log("Microphones: " + list);
  _recording = Mic().Start(_microphoneID, true, _recordingBufferSize, _recordingHZ);
  co_await engine::NextFrame();
  if (!_recording) {
    _recordingRoutine = {};  // ending by itself: nothing to stop
    StopSTT();
    co_return;
  }
  const int total = _recording->samples();
  const int half = total / 2;
  const int channels = _recording->channels();
  // With the default 1 second at 44100 Hz, half is 22050 samples per channel; the block holds that
  // many for each channel.
  _block.assign(static_cast<std::size_t>(half) * static_cast<std::size_t>(channels), 0.0f);
  const float takeSeconds = _sttMgr && _sttMgr->duration() > 0 ? _sttMgr->duration() : kTakeSeconds;
  // The whole take and one block more, for the block that is in flight when the countdown ends.
  const auto room = static_cast<std::size_t>(std::ceil(takeSeconds * static_cast<float>(_recordingHZ))) *
                        static_cast<std::size_t>(channels) +
                    _block.size();
  if (_recordClips.capacity() < room) _recordClips.reserve(room);
  // Asked by the name it was opened under: the default device would be looked up at every wake.
  const std::string device = Mic().recordingDevice();
  bool firstHalf = true;
  // Raised only once the microphone is open, so the time spent opening it is not taken from the
  // countdown.
  OnStartSTT();
  while (_recording) {
    const int pos = Mic().GetPosition(device);
    if (pos > total || !Mic().IsRecording(device)) {
      // Expected when a headset is pulled out: not a fault of the app.
      engine::Debug::LogWarning("Microphone disconnected.");
      _recordingRoutine = {};
      StopSTT();
      co_return;
    }
    // The first half is complete when the write position has passed the middle, the second when
    // the position has wrapped round to the start.
    const bool ready = firstHalf ? pos >= half : pos < half;
    if (!ready) {
      const int end = firstHalf ? half : total;
      // Sleeps just until the half should be full: at position 11025 of a 22050 half, 11025 /
      // 44100 = 0.25 seconds. Waking early does no harm, as the position is tested again.
      co_await engine::Seconds(static_cast<float>(end - pos) / static_cast<float>(_recordingHZ));
      continue;
    }
    _recording->GetData(_block, firstHalf ? 0 : half);
    float peak = 0;
    for (float s : _block) peak = std::max(peak, std::fabs(s));
    // Kept before it is sent: a final result raised by this block stores the take with it.
    _recordClips.insert(_recordClips.end(), _block.begin(), _block.end());
    if (_recognizer) {
      _recognizer->Send({_block, peak, _recordingHZ, channels});
      if (!_recordingRoutine) co_return;  // the result ended the take
    }
    firstHalf = !firstHalf;
  }
}

// ---- UISTTAccuracy

void UISTTAccuracy::DeclareFields(engine::FieldList<UISTTAccuracy>& f) {
  f.Add("_colCorrect", &UISTTAccuracy::_colCorrect);
  f.Add("_colRetry", &UISTTAccuracy::_colRetry);
  f.Add("_colWrong", &UISTTAccuracy::_colWrong);
  f.Ref("lbAccuracy", &UISTTAccuracy::lbAccuracy);
}

void UISTTAccuracy::Show(float accuracy) {
  // The server's factor scales the accuracy and the result is capped at 100%: 0.5 with a factor of
  // 1.5 shows 75% in the retry colour.
  const float value = std::min(1.0f, accuracy * SpeechRecognize::RRperScore);
  if (lbAccuracy) {
    lbAccuracy->gameObject()->SetActive(true);
    lbAccuracy->SetText(std::to_string(static_cast<int>(std::round(value * 100.0f))) + "%");
    // The colour goes by the unrounded value: 0.796 reads "80%" but still gets _colRetry.
    lbAccuracy->SetColor(value >= 0.8f ? _colCorrect : value >= 0.6f ? _colRetry : _colWrong);
  }
  engine::Debug::Log("accuracy : " + std::to_string(accuracy) + "\nrrperscore : " +
                     std::to_string(SpeechRecognize::RRperScore));
}

void UISTTAccuracy::Hide() { speech::Show(lbAccuracy, false); }

// ---- UISTTRepeat

void UISTTRepeat::DeclareFields(engine::FieldList<UISTTRepeat>& f) {
  f.Ref("goRepeat", &UISTTRepeat::goRepeat);
  f.Ref("btnPrev", &UISTTRepeat::btnPrev);
  f.Ref("btnNext", &UISTTRepeat::btnNext);
  f.Ref("btnRepeat", &UISTTRepeat::btnRepeat);
}

void UISTTRepeat::SetDefault() {
  speech::Show(goRepeat, false);
  speech::Show(btnPrev, true);
  speech::Show(btnNext, true);
}

// btnNext keeps the visibility it had; SetDefault brings btnPrev back.
void UISTTRepeat::SetRepeat() {
  speech::Show(goRepeat, true);
  speech::Show(btnPrev, false);
  speech::Show(btnRepeat, true);
}

// Lasts as long as the clip and starts no playback itself; a null clip ends it at once.
engine::Routine UISTTRepeat::PlayRepeat(std::shared_ptr<engine::AudioClip> clip) {
  if (clip) co_await engine::Seconds(clip->length());
}

// ---- STTManager

void STTManager::DeclareFields(engine::FieldList<STTManager>& f) {
  f.Ref("tarvelSTT", &STTManager::tarvelSTT);
  f.Add("isCustom", &STTManager::isCustom);
  f.Ref("goTimer", &STTManager::goTimer);
  f.Ref("recAnim", &STTManager::recAnim);
  f.Ref("btn", &STTManager::btn);
  f.Ref("imgTimeGauge", &STTManager::imgTimeGauge);
  f.Ref("imgMicIcon", &STTManager::imgMicIcon);
  f.Ref("lbDesc", &STTManager::lbDesc);
  f.Ref("sttAnim", &STTManager::sttAnim);
  f.Ref("uiAccuracy", &STTManager::uiAccuracy);
}

void STTManager::Awake() {
  BindButton(btn, this, &STTManager::OnButton_btnStartSTT);
}

engine::Image* STTManager::ButtonImage() const { return btn ? btn->gameObject()->GetComponent<engine::Image>() : nullptr; }

void STTManager::SetData(float /*maxRecTime*/) {
  isMic = !Mic().devices().empty();
  speech::Show(btn, isMic);
  if (sttAnim && btn) sttAnim->AnimState(btn->interactable());
  if (tarvelSTT) {
    tarvelSTT->_sttMgr = this;
    // Removed before it is added, so that a repeated SetData does not start two countdowns for one
    // take.
    tarvelSTT->OnStartSTT.Remove(this, &STTManager::OnStartSTT);
    tarvelSTT->OnStartSTT.Add(this, &STTManager::OnStartSTT);
    tarvelSTT->OnPerceive.RemoveTarget(this);
    tarvelSTT->OnPerceive.Add([](const std::string&) {});
  }
  // These are the colours State::NONE restores, so call this while the button is at rest: during
  // READY the icon is red, and red would be remembered.
  if (engine::Image* image = ButtonImage()) _btnColor = image->color();
  if (imgMicIcon) _iconColor = imgMicIcon->color();
}

void STTManager::SetDuration(float seconds) { _duration = HardCode::STT_REC_TIME_RATE * seconds; }

void STTManager::OnButton_btnStartSTT() {
  // _blocker pairs one ShowLoading with one HideLoading, which follows in StopSTT or CancelSTT; a
  // second press in between does not raise the cover again.
  if (!_blocker) {
    HBBehaviour::ShowLoading(true);
    _blocker = true;
  }
  if (uiAccuracy) uiAccuracy->Hide();
  SetBtnState(State::READY);
  StartSTT();
}

void STTManager::StartSTT(float /*recTime*/) {
  if (_isRecord) return;
  SoundManager::PauseBGM();
  // Set before the streamer starts, because StopSTT and CancelSTT ignore calls while it is false.
  _isRecord = true;
  if (tarvelSTT) tarvelSTT->StartSTT();
}

void STTManager::OnStartSTT() {
  // With no duration set there is no countdown, and the take runs until a final result, an error,
  // a lost microphone or a cancel ends it. The test also keeps CountDown from dividing by 0.
  if (_duration > 0) _stopRec = StartRoutine(CountDown(_duration));
  SoundManager::PlayOneShot("stt_start", true);
  SetBtnState(State::ING);
  OnStart();
}

engine::Routine STTManager::CountDown(float duration) {
  if (imgTimeGauge) imgTimeGauge->SetFillAmount(1);
  while (_isRecord && imgTimeGauge && imgTimeGauge->fillAmount() > 0) {
    // The gauge itself is the clock: for a 5 second take, a frame of 0.02 seconds removes 0.004,
    // so it is empty after about 250 frames.
    imgTimeGauge->SetFillAmount(imgTimeGauge->fillAmount() - engine::Time::deltaTime() / duration);
    co_await engine::NextFrame();
  }
  if (!imgTimeGauge) co_await engine::Seconds(duration);
  if (imgTimeGauge) imgTimeGauge->SetFillAmount(0);
  // StopSTT below comes back through ResetSTT, which stops whatever routine this handle still
  // names; left set, that would be this one.
  _stopRec = {};  // ending by itself
  if (tarvelSTT) tarvelSTT->StopSTT();
}

void STTManager::StopSTT(std::optional<STTResult> result) {
  // Lets only the first end of a take report, so OnResult is raised once even if several causes
  // coincide.
  if (!_isRecord) return;
  // Done before OnResult, so that its listeners already find the button idle and isRecord false.
  // The loading cover stays up until they have run.
  ResetSTT();
  if (recAnim) recAnim->StopWave();
  OnResult(result ? *result : STTResult());
  if (_blocker) {
    HBBehaviour::HideLoading();
    _blocker = false;
  }
}

// Ends the take without raising OnResult; the streamer drops its chunks and does not report back.
void STTManager::CancelSTT() {
  if (!_isRecord) return;
  ResetSTT();
  if (tarvelSTT) tarvelSTT->CancelSTT();
  if (_blocker) {
    HBBehaviour::HideLoading();
    _blocker = false;
  }
}

void STTManager::ResetSTT() {
  SoundManager::ResumeBGM();
  if (_stopRec) StopRoutine(_stopRec);
  _stopRec = {};
  _isRecord = false;
  // The dots run as a routine of recAnim, not of this component, so they have to be stopped there.
  if (_dots && recAnim) recAnim->StopRoutine(_dots);
  if (recAnim) recAnim->StopAnalyzingDot();
  SetBtnState(State::NONE);
}

void STTManager::Progress(const std::string& text) { OnProgress(text); }

// The button animation is switched off on each change and comes back only in NONE, and there only
// if the button is interactable.
void STTManager::SetBtnState(State state) {
  _state = state;
  if (sttAnim) sttAnim->AnimState(false);
  switch (state) {
    case State::NONE:
      if (sttAnim && btn) sttAnim->AnimState(btn->interactable());
      speech::Show(goTimer, false);
      if (recAnim) {
        recAnim->StopWave();
        recAnim->StopAnalyzingDot();
      }
      speech::Show(imgMicIcon, true);
      if (engine::Image* image = ButtonImage()) image->SetColor(_btnColor);
      if (imgMicIcon) imgMicIcon->SetColor(_iconColor);
      break;
    case State::READY:
      speech::Show(goTimer, true);
      if (imgMicIcon) imgMicIcon->SetColor({254 / 255.0f, 76 / 255.0f, 76 / 255.0f, 1});
      break;
    case State::ING:
      if (imgTimeGauge) imgTimeGauge->SetFillAmount(1);
      speech::Show(imgMicIcon, false);
      if (recAnim) recAnim->PlayWave();
      break;
    case State::ANALYZING:
      if (recAnim) _dots = recAnim->StartRoutine(recAnim->PlayAnalyzingDot());
      if (imgTimeGauge) imgTimeGauge->SetFillAmount(1);
      break;
  }
}

// A custom button keeps the image the scene gave it.
void STTManager::ChangeImage(std::shared_ptr<engine::Sprite> sprite) {
  if (isCustom) return;
  if (engine::Image* image = ButtonImage()) image->SetSprite(std::move(sprite));
}

void STTManager::SetInteractable(bool b) {
  if (sttAnim) sttAnim->AnimState(b);
  if (btn) btn->SetInteractable(b);
}

// Tells whether the button's image receives touches, which is separate from the interactable flag
// that SetInteractable changes.
bool STTManager::buttonState() const {
  engine::Image* image = ButtonImage();
  return image && image->raycastTarget();
}

bool STTManager::CheckTrans(int /*type*/, const std::string& /*text*/) const { return true; }

float STTManager::PlayLastRecClip() {
  if (!tarvelSTT || !tarvelSTT->_lastRecClip) return 0;
  return SoundManager::PlayClip(tarvelSTT->_lastRecClip);
}

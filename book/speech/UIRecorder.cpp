/*
 * Records a spoken answer into a clip and drives the displays that go with recording.
 * UIRecorder::StartRecord runs one routine that opens the microphone, waits for its first sample,
 * lets the gauge, the RecTimer or a plain wait measure the time, and delivers the clip to the
 * callback through PlayRecord. _stopRec tells whether a take is running, and so whether
 * StartRecord begins one or ends it. SetData must run before, as it creates the audioSource that
 * holds the clip. STTRecAnim moves the STTRecEffect bars and the analyzing dots.
 */
#include "book/speech/UIRecorder.h"

#include <algorithm>
#include <cmath>

#include "app/HardCode.h"
#include "app/LoadingHold.h"
#include "app/SoundManager.h"
#include "book/speech/Shown.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"

namespace {

engine::Microphone& Mic() { return engine::Engine::Get().audio().microphone(); }

}  // namespace

// ---- RecTimer

void RecTimer::DeclareFields(engine::FieldList<RecTimer>& f) {
  f.Ref("imgIcon", &RecTimer::imgIcon);
  f.Ref("imgPrgress", &RecTimer::imgPrgress);
  f.Ref("goTimer", &RecTimer::goTimer);
}

engine::Routine RecTimer::StartRec(float duration) {
  speech::Show(imgIcon, false);
  speech::Show(goTimer, true);
  if (imgPrgress) imgPrgress->SetFillAmount(0);
  while (true) {
    if (!imgPrgress || imgPrgress->fillAmount() >= 1) {
      if (imgPrgress) imgPrgress->SetFillAmount(0);
      Stop();
      co_return;
    }
    // The fill amount is the clock: for 4 seconds, a frame of 0.02 adds 0.005, so the image is
    // full after about 200 frames.
    imgPrgress->SetFillAmount(imgPrgress->fillAmount() + engine::Time::deltaTime() / duration);
    co_await engine::NextFrame();
  }
}

void RecTimer::StopRec() { speech::Show(goTimer, false); }

// StopRec only hides the timer; this also brings back the icon that StartRec hid.
void RecTimer::Stop() {
  StopRec();
  speech::Show(imgIcon, true);
}

// ---- STTRecEffect

void STTRecEffect::DeclareFields(engine::FieldList<STTRecEffect>& f) {
  f.Add("MinH", &STTRecEffect::MinH);
  f.Add("MaxH", &STTRecEffect::MaxH);
  f.Add("totTime", &STTRecEffect::totTime);
  f.Add("isPlus", &STTRecEffect::isPlus);
}

void STTRecEffect::Awake() {
  // Kept apart because Update flips isPlus at each turn, while a reset must go back to the height
  // the bar began with.
  _startH = isPlus ? MinH : MaxH;
  ResetComponent();
}

void STTRecEffect::StartAnim() { _isStart = true; }

// _time and isPlus stay as they are, so the next StartAnim goes on from that point of the sweep.
void STTRecEffect::ResetComponent() {
  _isStart = false;
  if (engine::RectTransform* rt = rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, _startH});
}

void STTRecEffect::Update() {
  if (!_isStart) return;
  // totTime works as a speed, not a length: at 2, one sweep between the heights takes half a
  // second.
  _time += engine::Time::deltaTime() * totTime;
  const float t = std::clamp(_time, 0.0f, 1.0f);
  const float from = isPlus ? MinH : MaxH;
  const float to = isPlus ? MaxH : MinH;
  const float h = from + (to - from) * t;
  // Turns round at either end and restarts the sweep from there. Between 10 and 30, a rising bar
  // at t = 0.25 stands at 15.
  if (h >= MaxH) {
    isPlus = false;
    _time = 0;
  } else if (h <= MinH) {
    isPlus = true;
    _time = 0;
  }
  if (engine::RectTransform* rt = rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, h});
}

// ---- STTRecAnim

void STTRecAnim::DeclareFields(engine::FieldList<STTRecAnim>& f) {
  f.Ref("goEffect", &STTRecAnim::goEffect);
  f.Ref("goAnalyzing", &STTRecAnim::goAnalyzing);
  f.Ref("lbAnalyzingDot", &STTRecAnim::lbAnalyzingDot);
  f.Ref("recEffects", &STTRecAnim::recEffects);
}

void STTRecAnim::PlayWave() {
  // Needed because StopAnalyzingDot switches this whole object off.
  gameObject()->SetActive(true);
  speech::Show(goEffect, true);
  for (auto& bar : recEffects)
    if (bar) bar->StartAnim();
}

void STTRecAnim::StopWave() {
  for (auto& bar : recEffects)
    if (bar) bar->ResetComponent();
  speech::Show(goEffect, false);
}

// Shows nothing, one, two and three dots in turn, 0.3 seconds each, so a round takes 1.2 seconds.
// After StopAnalyzingDot clears the flag, the loop ends at its next wake.
engine::Routine STTRecAnim::PlayAnalyzingDot() {
  StopWave();
  speech::Show(goAnalyzing, true);
  _isAnalyzing = true;
  std::string dots;
  if (lbAnalyzingDot) lbAnalyzingDot->SetText("");
  while (_isAnalyzing) {
    dots += ".";
    if (dots == "....") dots.clear();
    co_await engine::Seconds(0.3f);
    if (lbAnalyzingDot) lbAnalyzingDot->SetText(dots);
  }
}

void STTRecAnim::StopAnalyzingDot() {
  _isAnalyzing = false;
  speech::Show(goAnalyzing, false);
  gameObject()->SetActive(false);
}

void STTRecAnim::Stop() {
  StopWave();
  StopAnalyzingDot();
}

// ---- UIRecorder

UIRecorder::UIRecorder() = default;
UIRecorder::~UIRecorder() = default;

void UIRecorder::DeclareFields(engine::FieldList<UIRecorder>& f) {
  f.Ref("imgTimeGauge", &UIRecorder::imgTimeGauge);
  f.Ref("recTimer", &UIRecorder::recTimer);
}

// Rounded up to whole seconds, so the cast to int for the clip length loses nothing: 2.5 seconds
// at a rate of 1.5 gives 3.75, hence 4, and a clip of 5.
float UIRecorder::RecTime(float duration) { return std::ceil(duration * HardCode::STT_REC_TIME_RATE); }

void UIRecorder::SetData() {
  if (!Mic().devices().empty()) {
    isMic = true;
    _maxFreq = 44100;
    if (!audioSource) audioSource = std::make_unique<engine::AudioSource>(engine::Engine::Get().audio());
  } else {
    isMic = false;
  }
}

void UIRecorder::StartRecord(float duration, bool isPlay, RecordCallback recordComplete) {
  // A call during a take ends it early and delivers it to the callback given at its start; the new
  // arguments are ignored.
  if (_stopRec) {
    StopAllRoutines();
    _stopRec = {};
    PlayRecord();
    return;
  }
  RecordComple = std::move(recordComplete);
  _stopRec = StartRoutine(CoStartRecord(duration, isPlay));
}

engine::Routine UIRecorder::CoStartRecord(float duration, bool isPlay) {
  LoadingHold blocker(true);
  const float recTime = RecTime(duration);
  // Without loop and a second longer than the take: the wait for the first sample and the tail
  // after it must not wrap round onto the start.
  std::shared_ptr<engine::AudioClip> clip =
      audioSource ? Mic().Start("", false, static_cast<int>(recTime) + 1, _maxFreq) : nullptr;
  if (!clip) {
    engine::Debug::LogWarning("Recording could not start: no microphone");
    // Left set, the handle would make the next StartRecord take its ending branch. This exit does
    // not call RecordComple.
    _stopRec = {};
    co_return;
  }
  // Set while still empty: the microphone fills this same clip, and PlayRecord later delivers it
  // from here.
  audioSource->SetClip(clip);

  const double waitFrom = engine::Time::realtimeSinceStartup();
  // The position stays at 0 until the device delivers; the limit keeps a silent device from
  // holding the loading cover up for good.
  while (Mic().GetPosition("") <= 0) {
    if (engine::Time::realtimeSinceStartup() - waitFrom >= kFirstSampleWait) {
      Mic().End("");
      blocker.Release();
      engine::Debug::LogWarning("Recording gave up: the microphone delivered nothing");
      _stopRec = {};
      co_return;
    }
    co_await engine::NextFrame();
  }
  blocker.Release();
  if (isPlay) audioSource->Play();

  if (imgTimeGauge) {
    // From empty, whatever the scene left in it: a full gauge would end the take at once.
    imgTimeGauge->SetFillAmount(0);
    while (true) {
      imgTimeGauge->SetFillAmount(imgTimeGauge->fillAmount() + engine::Time::deltaTime() / recTime);
      if (imgTimeGauge->fillAmount() >= 1) {
        imgTimeGauge->SetFillAmount(0);
        break;
      }
      co_await engine::NextFrame();
    }
  } else if (recTimer) {
    co_await recTimer->StartRec(recTime);
  } else {
    co_await engine::Seconds(recTime);
  }
  // The microphone stays open a little after the display has finished, so sound at the very end
  // still reaches the clip.
  co_await engine::Seconds(kTail);

  // The routine ends here by itself, so only the handle needs clearing before delivery.
  _stopRec = {};
  PlayRecord();
}

void UIRecorder::ResetTimeDisplay() {
  if (imgTimeGauge)
    imgTimeGauge->SetFillAmount(0);
  else if (recTimer)
    recTimer->Stop();
}

// Hands the take over rather than playing it. The microphone is ended first, so the callback gets
// a clip that is no longer being written.
void UIRecorder::PlayRecord() {
  ResetTimeDisplay();
  Mic().End("");
  if (RecordComple) RecordComple(audioSource ? audioSource->clip() : nullptr);
  engine::Debug::Log("Recording here playing");
}

float UIRecorder::PlayClip() {
  if (!audioSource || !audioSource->clip()) return 0;
  return SoundManager::PlayClip(audioSource->clip());
}

void UIRecorder::StopRecord() {
  // Read before the handle is cleared. With no take running here, the default microphone is left
  // alone, since another component may be recording from it. A stopped take is not delivered.
  const bool running = static_cast<bool>(_stopRec);
  StopAllRoutines();
  _stopRec = {};
  if (!running) return;
  Mic().End("");
  ResetTimeDisplay();
}

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The radial countdown of a recording.
class RecTimer : public UIComponent {
  ENGINE_COMPONENT(RecTimer)
 public:
  static void DeclareFields(engine::FieldList<RecTimer>& f);
  bool WantsUpdate() const override { return false; }

  engine::Ref<engine::Image> imgIcon;     // the microphone, shown while idle
  engine::Ref<engine::Image> imgPrgress;  // radial fill 0 to 1
  engine::Ref<engine::GameObject> goTimer;

  // Runs as a routine of whoever awaits it, so stopping that owner's routines ends it too.
  engine::Routine StartRec(float duration);
  void StopRec();
  void Stop();
};

// One bar of the sound-wave animation: its height swings between MinH and MaxH.
class STTRecEffect : public UIComponent {
  ENGINE_COMPONENT(STTRecEffect)
 public:
  static void DeclareFields(engine::FieldList<STTRecEffect>& f);

  float MinH = 15;
  float MaxH = 30;
  float totTime = 1;  // phases per second
  bool isPlus = true;

  void Awake() override;
  void Update() override;
  void StartAnim();
  void ResetComponent();
  bool isStart() const { return _isStart; }

 private:
  bool _isStart = false;
  float _time = 0;
  float _startH = 0;
};

// The wave while a clip plays, and the "analyzing" dots.
class STTRecAnim : public UIComponent {
  ENGINE_COMPONENT(STTRecAnim)
 public:
  static void DeclareFields(engine::FieldList<STTRecAnim>& f);
  bool WantsUpdate() const override { return false; }

  engine::Ref<engine::GameObject> goEffect;
  engine::Ref<engine::GameObject> goAnalyzing;
  engine::Ref<engine::Text> lbAnalyzingDot;
  std::vector<engine::Ref<STTRecEffect>> recEffects;

  void PlayWave();
  void StopWave();
  engine::Routine PlayAnalyzingDot();
  void StopAnalyzingDot();
  void Stop();

 private:
  bool _isAnalyzing = false;
};

// Records one spoken sentence from the default microphone into its own audio source, for a
// length derived from the model sentence, and hands the clip to a callback.
class UIRecorder : public UIComponent {
  ENGINE_COMPONENT(UIRecorder)
 public:
  using RecordCallback = engine::Action<std::shared_ptr<engine::AudioClip>>;

  static void DeclareFields(engine::FieldList<UIRecorder>& f);
  bool WantsUpdate() const override { return false; }

  // Whole seconds recorded for a sentence of `duration` seconds (before the 0.2 s tail).
  static float RecTime(float duration);
  // How long the first sample may take in real time before the recording is given up.
  static constexpr double kFirstSampleWait = 5.0;
  static constexpr float kTail = 0.2f;

  RecordCallback RecordComple;
  int _maxFreq = 0;
  int _minFreq = 0;
  bool isMic = false;
  std::unique_ptr<engine::AudioSource> audioSource;
  engine::Ref<engine::Image> imgTimeGauge;
  engine::Ref<RecTimer> recTimer;

  UIRecorder();
  ~UIRecorder() override;

  const engine::RoutineHandle& stopRec() const { return _stopRec; }
  void SetData();
  // Starts a recording, or, while one runs, ends it and delivers what was recorded so far.
  void StartRecord(float duration, bool isPlay, RecordCallback recordComplete);
  void PlayRecord();
  // Plays the last clip once on the effect channel; its length, 0 without one.
  float PlayClip();
  // Abandons a running recording: routines, microphone and blocker end, nothing is delivered.
  void StopRecord();

 private:
  engine::Routine CoStartRecord(float duration, bool isPlay);
  void ResetTimeDisplay();

  engine::RoutineHandle _stopRec;
};

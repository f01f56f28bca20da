#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/speech/STTResult.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/FieldList.h"
#include "platform/SpeechRecognizer.h"
#include "ui/UIComponent.h"

namespace engine {
class AudioClip;
class Sprite;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class ScaleAnim;
class STTManager;
class STTRecAnim;

// Streams the default microphone to a speech recognizer in half-second blocks and keeps the
// whole take. No recognizer is attached unless one is set.
class TarvelSTT : public UIComponent {
  ENGINE_COMPONENT(TarvelSTT)
 public:
  static void DeclareFields(engine::FieldList<TarvelSTT>& f);
  bool WantsUpdate() const override { return false; }

  // Names of the service credentials in the settings; nothing reads them yet.
  static constexpr const char* kApiKeySetting = "secret.speechApiKey";
  static constexpr const char* kServiceAddressSetting = "speech.serviceAddress";

  engine::Ref<STTManager> _sttMgr;
  std::shared_ptr<engine::AudioClip> _recording;
  // The chunks recorded so far, back to back: one buffer reserved ahead for the take, so that
  // keeping a chunk while streaming allocates nothing.
  std::vector<float> _recordClips;
  std::shared_ptr<engine::AudioClip> _lastRecClip;
  std::string _microphoneID;  // "": the default device
  engine::RoutineHandle _recordingRoutine;
  int _recordingBufferSize = 1;  // seconds
  int _recordingHZ = 44100;
  // The length kept without growing when no countdown bounds the take.
  static constexpr float kTakeSeconds = 20;
  STTResult _sttResult;
  bool isActive = false;

  engine::Event<> OnStartSTT;
  engine::Event<const std::string&> OnPerceive;

  ~TarvelSTT() override;
  // Results and errors of the recognizer come back through OnRecognize and OnError.
  void SetRecognizer(platform::SpeechRecognizer* recognizer);

  void StartSTT();
  void StopSTT(std::optional<STTResult> result = std::nullopt);
  void CancelSTT();
  void OnError(const std::string& text);
  void OnRecognize(const std::vector<platform::SpeechResult>& results);

 private:
  engine::Routine RecordingHandler();
  void EndRecording();
  void SaveRecFile();

  platform::SpeechRecognizer* _recognizer = nullptr;
  std::vector<float> _block;  // reused for every chunk
};

// Shows a judged accuracy as a coloured percentage.
class UISTTAccuracy : public UIComponent {
  ENGINE_COMPONENT(UISTTAccuracy)
 public:
  static void DeclareFields(engine::FieldList<UISTTAccuracy>& f);
  bool WantsUpdate() const override { return false; }

  engine::Color _colCorrect{0, 190 / 255.0f, 153 / 255.0f, 1};
  engine::Color _colRetry{244 / 255.0f, 181 / 255.0f, 61 / 255.0f, 1};
  engine::Color _colWrong{254 / 255.0f, 76 / 255.0f, 76 / 255.0f, 1};
  engine::Ref<engine::Text> lbAccuracy;

  void Show(float accuracy);
  void Hide();
};

// The previous / repeat / next buttons under a speaking page.
class UISTTRepeat : public UIComponent {
  ENGINE_COMPONENT(UISTTRepeat)
 public:
  static void DeclareFields(engine::FieldList<UISTTRepeat>& f);
  bool WantsUpdate() const override { return false; }

  engine::Ref<engine::GameObject> goRepeat;
  engine::Ref<engine::Button> btnPrev;
  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::Button> btnRepeat;

  void SetDefault();
  void SetRepeat();
  engine::Routine PlayRepeat(std::shared_ptr<engine::AudioClip> clip);
};

// The speech button: starts the streamer, counts the recording time down and reports the result.
class STTManager : public UIComponent {
  ENGINE_COMPONENT(STTManager)
 public:
  enum class State { NONE = 0, READY = 1, ING = 2, ANALYZING = 3 };

  static void DeclareFields(engine::FieldList<STTManager>& f);
  bool WantsUpdate() const override { return false; }

  engine::Ref<TarvelSTT> tarvelSTT;
  bool isMic = false;
  bool isCustom = false;
  engine::Ref<engine::GameObject> goTimer;
  engine::Ref<STTRecAnim> recAnim;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Image> imgTimeGauge;
  engine::Ref<engine::Image> imgMicIcon;
  engine::Ref<engine::Text> lbDesc;
  engine::Ref<ScaleAnim> sttAnim;
  engine::Ref<UISTTAccuracy> uiAccuracy;

  engine::Event<> OnStart;
  engine::Event<const std::string&> OnProgress;
  engine::Event<const STTResult&> OnResult;

  void Awake() override;
  void SetData(float maxRecTime);
  void SetDuration(float seconds);
  void OnButton_btnStartSTT();
  void StartSTT(float recTime = 0);
  void OnStartSTT();
  void StopSTT(std::optional<STTResult> result = std::nullopt);
  void CancelSTT();
  void ResetSTT();
  void Progress(const std::string& text);
  virtual void SetBtnState(State state);
  void ChangeImage(std::shared_ptr<engine::Sprite> sprite);
  void SetInteractable(bool b);
  bool buttonState() const;
  bool CheckTrans(int type, const std::string& text) const;
  float PlayLastRecClip();

  State state() const { return _state; }
  bool isRecord() const { return _isRecord; }
  float duration() const { return _duration; }

 private:
  engine::Routine CountDown(float duration);
  engine::Image* ButtonImage() const;

  State _state = State::NONE;
  engine::RoutineHandle _stopRec;
  engine::RoutineHandle _dots;
  bool _isRecord = false;
  float _duration = 0;
  engine::Color _btnColor{1, 1, 1, 1};
  engine::Color _iconColor{1, 1, 1, 1};
  bool _blocker = false;
};

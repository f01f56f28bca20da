#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "book/ActSentence.h"
#include "book/UIBookActivity.h"
#include "book/activities/UIAudioActiSeekBarItem.h"
#include "core/Factory.h"
#include "core/ObjPool.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Routine.h"
#include "ui/UICButton.h"

namespace engine {
class AudioClip;
}  // namespace engine
class ASWordListReply;
class TMPOpenLink;
class UIActiWordPopup;
class UIRecorder;

// Base of the listen-and-repeat screens (intro listening, gap fill, shadowing): the unit's sound
// played sentence by sentence on a seek bar of one segment per sentence, play/pause, five
// speeds, the time label, word links that open the word popup, the recorder hook and the
// reaction to a change of the audio output. One page is one sentence.
class UILnRActivity : public UIBookActivity {
  ENGINE_COMPONENT(UILnRActivity)
 public:
  static constexpr std::array<float, 5> _pitchList{0.5f, 0.75f, 1.0f, 1.25f, 1.5f};
  static constexpr int kDefaultPitch = 2;

  static void DeclareFields(engine::FieldList<UILnRActivity>& f);

  engine::Ref<TMPOpenLink> wordLink;
  engine::Ref<engine::Text> lbSentence;
  engine::Ref<engine::Image> imgSentence;
  engine::Ref<engine::Text> lbPitch;
  engine::Ref<engine::Text> lbAudioTime;
  engine::Ref<UICButton> btnAction;
  engine::Ref<engine::Image> imgAcIcon;
  engine::Ref<UICButton> btnPlay;
  engine::Ref<UICButton> btnPitch;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Slider> prgAudio;
  engine::Ref<engine::RectTransform> rtAudioProgress;
  std::string pfAudio;
  engine::Ref<engine::GameObject> audioParent;
  engine::Ref<engine::GameObject> binParent;
  // The word popup; made from pfWordPopup beside the screen's content when the template holds
  // none.
  engine::Ref<UIActiWordPopup> uiWordPopup;
  std::string pfWordPopup;
  engine::Ref<UIRecorder> uiRecorder;

  // Forgets the segment pool shared by every listen-and-repeat screen; the lobby scene's leaving
  // calls it, so the next scene builds a pool of its own.
  static void ResetPool();
  static NCore::ObjPool<UIAudioActiSeekBarItem>* audioPool() { return _audioPool.get(); }

  // The base screen plays nothing of its own.
  BookActiType type() const override;

  void Awake() override;
  void OnDestroy() override;
  void Close() override;
  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
            std::shared_ptr<BookActiInfo> actiInfo) override;
  void OnButton_btnPrev() override;
  void OnButton_btnNext() override;

  // The screens' own slots, in this order.
  virtual void Init();
  virtual void PlaySentence(bool isAuto);
  virtual void PlaySentence_OnStopRange() {}
  virtual void OnSelectAudioItem(UIAudioActiSeekBarItem* item);
  virtual void DisplaySentence();
  void SetData() override;
  virtual void AudioChangedListener(bool deviceWasChanged);
  virtual void ChangePlayPos(UIAudioActiSeekBarItem* item, bool bDisplaySentence);
  virtual void OnButton_btnPlay();
  virtual void OnButton_btnRecord();
  virtual void RecordComplete(std::shared_ptr<engine::AudioClip> clip) { (void)clip; }

  void OnButton_btnPitch();
  void OnButton_btnComplete();
  void ChangeStateAcitonButton(bool state, const std::string& icName);
  void OnSelectWordLink(const std::string& text);
  void OnComplete_CurAudioItem();
  // One frame of the progress display; true once the slider has reached its end.
  bool SetPlayerPos();
  void ResetPlay();

  const std::vector<std::shared_ptr<ASWord>>& items() const { return _items; }
  const std::vector<engine::Ref<UIAudioActiSeekBarItem>>& outAudioList() const { return _outAudioList; }
  const std::shared_ptr<ASWord>& curSentence() const { return _curSentence; }
  const std::string& soundName() const { return _soundName; }
  int curPitch() const { return _curPitch; }
  float totalSoundTime() const { return _totalSoundTime; }
  float curAudioTime() const { return _curAudioTime; }
  float duration() const { return _duration; }
  bool isPlay() const { return _isPlay; }
  bool isPause() const { return _isPause; }
  bool isEndClip() const { return _isEndClip; }

  bool WantsUpdate() const override { return false; }

 protected:
  // The content of a sentence reply: the sound and the sentences, laid out and resumed, the
  // first sentence shown. An empty list closes the screen with the empty-content notice; false
  // then.
  bool OpenSentences(const ASWordListReply* reply);
  // Starts the current sentence now, or once the tutorial pager has closed (with the banner).
  void StartWhenTutorialClosed();
  // The current sentence's picture from the book folder, as the reply names it.
  void LoadSentencePicture();
  // The segment of the current sentence; null before Init.
  UIAudioActiSeekBarItem* curAudioItem() const;
  // Play/pause toggle: pausing stops the progress display and the sound channel.
  void ChangeLnRState();
  void ResetPitch();
  // A running recording belongs to the sentence it started on: leaving that sentence or the
  // screen abandons it.
  void StopRecording();

  std::vector<std::shared_ptr<ASWord>> _items;
  std::vector<engine::Ref<UIAudioActiSeekBarItem>> _outAudioList;
  std::shared_ptr<ASWord> _curSentence;
  std::string _soundName;
  int _curPitch = kDefaultPitch;
  float _totalSoundTime = 0;
  float _curAudioTime = 0;
  float _duration = 0;
  bool _isPlay = false;
  bool _isPause = false;
  bool _isEndClip = false;

 private:
  static inline std::unique_ptr<NCore::ObjPool<UIAudioActiSeekBarItem>> _audioPool;
  static inline NCore::Factory<UIAudioActiSeekBarItem> _audioFactory;

  void SetUpPool();
  void ReturnSegments();
  void ReleaseVisitHandlers();
  void OnWordSound();
  void OnTutorialClosed();
  // The sentence's sound is there (or missing): the display starts unless the player is paused.
  void OnSentenceLoaded();
  void StopSentencePlay();

  engine::RoutineHandle _sentencePlay;
  engine::RoutineHandle _picture;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/ActSentence.h"
#include "book/ContentScreen.h"
#include "book/UIBookActivity.h"
#include "book/speech/STTResult.h"
#include "engine/runtime/Routine.h"

class SC_SequenceTellingInfo;
class UIRecorder;

namespace engine {
class AudioClip;
}

// Sequence telling: the unit's sentences one a page, every letter blanked out. The learner hears
// the sentence, records telling it, and the recording reveals the text and completes the page.
class UISequenceTelling : public UIBookActivity, public ContentScreen<SC_SequenceTellingInfo> {
  ENGINE_COMPONENT(UISequenceTelling)
 public:
  static constexpr engine::Color kBlankColor{136 / 255.0f, 136 / 255.0f, 136 / 255.0f, 1.0f};

  static void DeclareFields(engine::FieldList<UISequenceTelling>& f);

  engine::Ref<engine::Text> lbSentence;
  engine::Ref<UIRecorder> uiRecorder;
  engine::Ref<UICButton> btnRec;
  engine::Ref<UICButton> btnRepeat;
  engine::Ref<UICButton> btnPlay;
  engine::Ref<engine::Button> btnClose;

  BookActiType type() const override { return BookActiType::VXST; }

  // Every ASCII letter as "_"; other characters (digits, spaces, punctuation, other scripts) stay.
  static std::string BlankLetters(std::string_view text);
  // The words of a sentence split at single spaces, without empty pieces.
  static std::vector<STChunk> Chunks(std::string_view text);

  void Awake() override;
  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_SequenceTellingInfo> packet) override;
  void Close() override;
  void SetGame();
  void OnButton_btnPrev() override;
  void OnButton_btnNext() override;
  void OnButton_btnPlay();
  void OnButton_btnRecord();
  void OnButton_btnRepeat();
  void OnButton_btnComplete();

  const std::vector<ActSentence>& sentenceList() const { return _sentenceList; }
  const ActSentence& curSentence() const { return _curSentence; }
  const std::vector<STChunk>& chunkList() const { return _chunkList; }
  const std::string& soundName() const { return _soundName; }
  // The current sentence has been played to its end since it was last started.
  bool isEndClip() const { return _isEndClip; }

 private:
  void PlaySentence();
  void OnSentenceEnd(int serial);
  void StopPlay();
  void StopRecord();
  void RecordComplete(std::shared_ptr<engine::AudioClip> clip);
  void ShowPage();
  engine::Routine PlayAfterTutorial();

  std::vector<ActSentence> _sentenceList;
  std::string _soundName;
  ActSentence _curSentence;
  float _curDuration = 0;
  std::vector<STChunk> _chunkList;
  bool _isCorrect = false;
  bool _isEndClip = false;
  engine::Color _textColor{0, 0, 0, 1};
  bool _hasTextColor = false;
  // Each play gets a number; the end of an older one is ignored.
  int _playSerial = 0;
  engine::RoutineHandle _play;
  engine::RoutineHandle _waitTutorial;
};

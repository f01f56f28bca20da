#pragma once

#include <memory>

#include "book/activities/UILnRActivity.h"
#include "engine/runtime/Routine.h"

namespace engine {
class AudioClip;
class Image;
}  // namespace engine
class ASWordListReply;
class STTRecAnim;

// What gap fill and shadowing add to the listen-and-repeat base: after each sentence the player
// waits, paused, for the learner to record it; a finished take completes the page and can be
// played back with the repeat button.
class UILnRRecord : public UILnRActivity {
 public:
  static void DeclareFields(engine::FieldList<UILnRRecord>& f);

  engine::Ref<STTRecAnim> recPlayAnim;
  engine::Ref<engine::Image> imgRecGuage;  // fills while the take plays back
  engine::Ref<engine::Image> imgRec;       // hidden while the take plays back
  engine::Ref<UICButton> btnRec;
  engine::Ref<UICButton> btnRepeat;

  void Awake() override;
  void Update() override;
  void SetData() override;
  void Close() override;

  // The sentence has ended: wait for a take, where there is a microphone to record it with.
  void PlaySentence_OnStopRange() override;
  // Every jump plays the sentence again from its start and leaves the waiting state.
  void ChangePlayPos(UIAudioActiSeekBarItem* item, bool bDisplaySentence) override;
  // The repeat button: plays the last take back.
  virtual void OnButton_btnPlayRec();

  // The waiting state: record enabled and the player paused (isShow), or record disabled. The
  // repeat button is disabled either way.
  void RecordGroupState(bool isShow);

  bool isReplay() const { return _isReplay; }
  bool isPlayingRec() const { return _playRec.IsRunning(); }

  bool WantsUpdate() const override { return true; }

 protected:
  // The rest of an open once the content reply is in: record and repeat off, the sentences laid
  // out and resumed, the current one shown and started (after the tutorial, if it is up).
  void OpenReply(const ASWordListReply* reply);
  void StartPlayRec();

  bool _isReplay = false;

 private:
  engine::Routine PlayRecClip();
  void ResetRecPlay();

  engine::RoutineHandle _playRec;
};

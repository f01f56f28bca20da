#pragma once

#include <string>

#include "book/ActSentence.h"
#include "book/UIBookActivity.h"
#include "engine/gui/Button.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/Tween.h"

// The sentence cards of picture narration and book audio: one card per sentence of the unit's
// sound file, turned over by a tap in a quarter turn out, a swap of the faces and a quarter turn
// back. The two screens differ in what plays at the half turn and what a finished turn sets.
class UISentenceCards : public UIBookActivity {
  ENGINE_COMPONENT(UISentenceCards)
 public:
  static constexpr float kTurnSeconds = 0.25f;
  static constexpr float kTurnWait = 0.26f;

  static void DeclareFields(engine::FieldList<UISentenceCards>& f);

  engine::Ref<engine::GameObject> goCard;
  engine::Ref<engine::GameObject> goFront;
  engine::Ref<engine::GameObject> goBack;
  engine::Ref<engine::Button> btnCard;

  void Awake() override;

  void OnButton_btnCard();
  void OnButton_btnComplete();
  void Close() override;

  bool isRotation() const { return _isRotation; }
  bool isFront() const { return !goBack || !goBack->activeSelf(); }
  const std::string& soundName() const { return _soundName; }

 protected:
  // The state every run and every shown card begins in: no turn running, the card flat, its
  // front up. A close during a turn leaves nothing behind for the next run.
  void ResetCard();
  // Plays start..end of the unit's sound file on the audio service's sentence channel, in place
  // of whatever played there.
  void PlaySentence(const ActSentence& sentence);
  void StopSentence();
  // The paging buttons' interactivity during a turn.
  virtual void SetTurnButtons(bool interactable) = 0;
  // At the half turn, with the card edge-on: swap the faces and play what the new face plays.
  virtual void OnHalfTurn(bool toBack) = 0;
  virtual void OnTurnEnd() = 0;
  void ShowFace(bool back);

  std::string _soundName;

 private:
  engine::Routine CoCardRotation();

  bool _isRotation = false;
  engine::Tween _cardTween;
  engine::RoutineHandle _turn;
  engine::RoutineHandle _play;
};

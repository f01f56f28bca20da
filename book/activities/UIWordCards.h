#pragma once

#include <string>
#include <vector>

#include "book/ActiWord.h"
#include "book/UIBookActivity.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Routine.h"
#include "engine/tween/Tween.h"

// The word cards of word flash and of word check's first phase: one card per page, its sound on
// showing, a turn to its back that scores the page. The two screens differ only in whether a
// turn marks the word complete.
class UIWordCards : public UIBookActivity {
  ENGINE_COMPONENT(UIWordCards)
 public:
  static constexpr float kTurnSeconds = 0.25f;
  static constexpr float kTurnWait = 0.26f;

  static void DeclareFields(engine::FieldList<UIWordCards>& f);

  engine::Ref<engine::GameObject> goCard;
  engine::Ref<engine::GameObject> goFront;
  engine::Ref<engine::GameObject> goBack;
  engine::Ref<engine::Text> lbText;
  engine::Ref<engine::Text> lbMean;
  engine::Ref<engine::Text> lbBack;  // the back face: the word and its meaning
  engine::Ref<engine::Image> imgWord;
  engine::Ref<engine::Button> btnCard;

  void Awake() override;

  void PlayCard();
  void OnButton_btnCard();
  void OnButton_btnNext() override;
  void OnButton_btnPrev() override;
  void Close() override;

  const std::vector<ActiWord>& items() const { return _items; }
  const ActiWord& curItem() const { return _curItem; }
  bool isFront() const { return _isFront; }
  bool isRotation() const { return _isRotation; }
  float recTime() const { return _recTime; }

 protected:
  virtual bool TurnMarksComplete() const = 0;
  // The cards of this run, in reply order: one page each, resumed at the first unfinished one.
  void StartCards(std::vector<ActiWord> items);
  // The state a run begins in: no turn running, the card flat, its front up.
  void ResetCards();

  std::string _playType;
  std::vector<ActiWord> _items;

 private:
  engine::Routine Turn();
  void PlayWordSound();
  void ShowMeaning();

  ActiWord _curItem;
  bool _isFront = false;
  float _recTime = 0;
  bool _isRotation = false;
  engine::Vector2 _defImgSize{520, 430};
  engine::Tween _cardTween;
  engine::RoutineHandle _turn;
  engine::RoutineHandle _picture;
};

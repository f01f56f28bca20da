#pragma once

#include <memory>

#include "book/ContentScreen.h"
#include "book/activities/UIWordBoard.h"
#include "book/activities/UIWordCards.h"
#include "net/packets/ActivityPackets.h"

// Word check: the word cards first (they decide the score), then a board that shows right and
// wrong pairs in colour and has no clock.
class UIWordCheck : public UIWordCards, public ContentScreen<SC_WordCheck> {
  ENGINE_COMPONENT(UIWordCheck)
 public:
  enum class StudyState { Flash = 0, Match = 1 };

  static void DeclareFields(engine::FieldList<UIWordCheck>& f);

  engine::Ref<engine::GameObject> goFlashBoard;
  engine::Ref<engine::GameObject> goMatchBoard;
  engine::Ref<UIWordBoard> uiBoard;
  engine::Ref<engine::GameObject> goMatchStartPage;
  engine::Ref<engine::Text> lbUnit;
  engine::Ref<engine::Text> lbCount;

  BookActiType type() const override { return BookActiType::VXWC; }
  void Awake() override;

  void Open(UIBook* uiBook, std::shared_ptr<SC_WordCheck> reply, std::shared_ptr<BookUnit> unit,
            std::shared_ptr<BookActiInfo> actiInfo, int courseId) override;
  // Reopened as a popup: the card phase again, over the reply of the run that is open.
  UIPopup* Open() override;
  using UIBookActivity::Open;
  void SetState(StudyState state);
  void OnButton_btnFlashComplete();
  void Close() override;

  StudyState state() const { return _state; }

 protected:
  bool TurnMarksComplete() const override { return false; }

 private:
  void StartWordFlash();
  void StartWordMatch();
  engine::Routine CountDown();
  void OnBoardCleared();

  std::shared_ptr<SC_WordCheck> _resPacket;
  StudyState _state = StudyState::Flash;
  engine::RoutineHandle _countDown;
};

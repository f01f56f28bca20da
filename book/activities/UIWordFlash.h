/*
 * Declares the card activity whose turns also mark words complete, leaving the deck itself to the
 * base class and adding its own opening, completion and result packet.
 */
#pragma once

#include <memory>

#include "book/ContentScreen.h"
#include "book/activities/UIWordCards.h"
#include "engine/runtime/DateTime.h"
#include "net/packets/ActivityPackets.h"

// Word flash: the unit's words one card at a time; every card turned gives the full score.
class UIWordFlash : public UIWordCards, public ContentScreen<SC_WordFlashInfo> {
  ENGINE_COMPONENT(UIWordFlash)
 public:
  static void DeclareFields(engine::FieldList<UIWordFlash>& f);

  BookActiType type() const override { return BookActiType::VXWF; }
  void Awake() override;

  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_WordFlashInfo> reply) override;
  void OnButton_btnComplete();
  // The argument goes on to the base, but the score is the full one either way.
  std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll) override;

 protected:
  // Read by Turn in the base after both halves of a turn.
  bool TurnMarksComplete() const override { return true; }

 private:
  engine::DateTime _startTime;
};

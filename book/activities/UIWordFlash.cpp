/*
 * Runs the card deck as an activity of its own: Open loads the reply's words into the shared card
 * code, and the complete button starts the result with a fixed full score.
 */
#include "book/activities/UIWordFlash.h"

#include "account/ButtonBinding.h"
#include "app/SoundManager.h"
#include "net/packets/ActivityPackets.h"
#include "ui/UICButton.h"

void UIWordFlash::DeclareFields(engine::FieldList<UIWordFlash>& f) { UIWordCards::DeclareFields(f); }

void UIWordFlash::Awake() {
  UIWordCards::Awake();
  BindButton(btnComplete, this, &UIWordFlash::OnButton_btnComplete);
}

void UIWordFlash::Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit,
                       std::shared_ptr<BookActiInfo> actiInfo, std::shared_ptr<SC_WordFlashInfo> reply) {
  // A turn or picture load left from an earlier run is stopped before the base opens the new one.
  ResetCards();
  UIBookActivity::Open(uiBook, courseId, std::move(unit), std::move(actiInfo));
  if (CloseWhenEmpty(!reply || !reply->items || reply->items->empty())) return;
  _playType = reply->playType;
  _startTime = engine::DateTime::Now();
  StartCards(*reply->items);
}

void UIWordFlash::OnButton_btnComplete() {
  // Does nothing unless the activity is in progress and has its book.
  if (_isProgress && _uiBook) StartResult(true);
}

std::shared_ptr<CS_BookActiResult> UIWordFlash::MakePacket(bool isDefScoreRoll) {
  std::shared_ptr<CS_BookActiResult> packet = UIBookActivity::MakePacket(isDefScoreRoll);
  // Replaces whatever score the base put in the packet.
  packet->score = PerpectScore;
  return packet;
}

/*
 * Declares the result screen as a pool of activity buttons with a title, scores and its own next,
 * finish, replay and close buttons. Open receives all that a run leaves behind: the book page, the
 * unit, the entry played and the reply. The unit and the entries are held by shared pointers,
 * while the book page is only referenced. One entry is kept apart as the next to do, and a routine
 * with a tween serves the pulse.
 */
#pragma once

#include <memory>
#include <string>

#include "book/BookInfo.h"
#include "book/UIActiBtnPoolBase.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"

class SC_BookActiResult;
class UIBook;

// The screen after a finished activity: this run's score and the best, every activity of the
// unit, and the next one not yet done, marked and offered.
class UIBookActivityResult : public UIActiBtnPoolBase {
  ENGINE_COMPONENT(UIBookActivityResult)
 public:
  static void DeclareFields(engine::FieldList<UIBookActivityResult>& f);

  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::Text> lbSubTitle;
  engine::Ref<engine::Text> lbScore;
  engine::Ref<engine::Text> lbBestScore;
  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::Button> btnFinish;
  engine::Ref<engine::Button> btnReplay;
  engine::Ref<engine::Button> btnClose;

  // "hh:mm:ss" of a number of seconds.
  static std::string PlayTime(int seconds);

  void Awake() override;
  void SetData();
  void Open(UIBook* uiBook, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            const SC_BookActiResult& reply);
  void Close();
  void OnButton_btnReplay();
  void OnButton_btnNext();
  void OnButton_btnActi(std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> info);
  void OnButton_btnClose();

  bool isShown() const { return gameObject()->activeSelf(); }
  // Returns a reference to the member, so a caller that must keep the entry beyond a later change
  // copies the pointer.
  const std::shared_ptr<BookActiInfo>& nextActiInfo() const { return _nextActiInfo; }
  bool isPulsing() const { return _pulse.IsRunning(); }

 private:
  engine::Routine NextPulse();

  engine::Ref<UIBook> _uiBook;
  std::shared_ptr<BookUnit> _unitInfo;
  std::shared_ptr<BookActiInfo> _actiInfo;
  std::shared_ptr<BookActiInfo> _nextActiInfo;
  // isPulsing asks this handle, so it must hold the routine that is running.
  engine::RoutineHandle _pulse;
  engine::Tween _pulseTween;
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "book/BookInfo.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIPopup.h"

class CS_BookActiResult;
class ReqPacket;
class SC_BookActiResult;
class UIBookActivity;
class UIBookActivityResult;

// Base of the two book pages (the library's and the homework's): it launches a pressed
// activity (fetches its content, opens its screen) and runs the result exchange of a finished
// one (sends the result, updates the row that shows it, opens the result screen).
class UIBook : public UIPopup {
  ENGINE_COMPONENT(UIBook)
 public:
  static void DeclareFields(engine::FieldList<UIBook>& f);

  // The homework page's button row, while it is shown: updated with a result when no unit row
  // is open. Set by that row.
  static inline std::function<bool(const SC_BookActiResult&)> updateHomeworkRow;

  std::vector<std::vector<engine::Vector2>> actiBtnPos;
  engine::Ref<UIBookActivityResult> uiActiResult;
  engine::Ref<engine::Text> lbTitle;
  engine::Ref<engine::GameObject> actiBtnParent;

  // The activity screens, one template each, made when the page is wired. A screen whose
  // template is not there is left out; its entries launch nothing.
  std::string pfWordFlash, pfWordMatch, pfUnscramble, pfBookQuiz, pfSummary, pfBookAudio, pfBookVideo, pfBookIntro,
      pfSequenceTelling, pfPictureNarration, pfGapfil, pfShadowing, pfRolePlaying, pfWordCheck;
  engine::Ref<UIBookActivity> uiWordFlash, uiWordMatch, uiUnscramble, uiBookQuiz, uiSummary, uiBookAudio,
      uiBookVideo, uiBookIntro, uiSequenceTelling, uiPictureNarration, uiGapfil, uiShadowing, uiRolePlaying,
      uiWordCheck;

  // The book's name: the open book's, else the current homework's.
  std::string bookName() const;
  // The course id of every request: the open book's, else the last launched unit's.
  int courseId() const;

  UIPopup* Open() override;
  void Close() override;
  virtual void SetData();
  void OnButton_btnActivity(std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> info);
  void StartActi(BookActiType type);
  engine::Routine CoActiResult(std::shared_ptr<CS_BookActiResult> packet, engine::Ref<UIBookActivity> activity);

  const std::shared_ptr<BookInfo>& bookInfo() const { return _bookInfo; }
  const std::shared_ptr<BookUnit>& curUnit() const { return _curUnit; }
  const std::shared_ptr<BookActiInfo>& curActiInfo() const { return _curActiInfo; }
  void SetCurUnit(std::shared_ptr<BookUnit> unit) { _curUnit = std::move(unit); }
  // The screen that plays entries of that folded type; null when it has none or it is not built.
  UIBookActivity* ScreenOf(BookActiType type) const;

  bool WantsUpdate() const override { return false; }

 protected:
  // Makes the screens from their templates beside this page, so that they show over it and
  // over any page that shares them.
  void SpawnScreens();

  std::int32_t _bookId = 0;
  std::shared_ptr<BookInfo> _bookInfo;
  std::shared_ptr<BookUnit> _curUnit;
  std::shared_ptr<BookActiInfo> _curActiInfo;

 private:
  template <class Reply>
  engine::Routine Fetch(engine::Ref<UIBookActivity> screen, std::shared_ptr<ReqPacket> request);
  template <class Req, class Reply>
  engine::Routine FetchActivity(engine::Ref<UIBookActivity> screen);
  engine::Routine CoGetWordFlash();
  engine::Routine CoGetWordMatch();
  engine::Routine CoGetUnscramble();
  engine::Routine CoGetBookQuiz();
  engine::Routine GoGetSummary();
  engine::Routine GoGetAudio();
  engine::Routine GoGetVideo();
  engine::Routine CoGetLnR();
  engine::Routine GetSequenceSentence();
  engine::Routine GetPictureNarration();
  engine::Routine GetGapFil();
  engine::Routine GetIntro();
  engine::Routine GetShadowing();
  engine::Routine GetRolePlaying();
  engine::Routine CoGetWordCheck();
};

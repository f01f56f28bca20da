/*
 * Declares a pooled button that stands for one activity of a unit, in the unit list or in the
 * result popup. Taps leave through OpenActivity, so the button needs no knowledge of the page that
 * opens the activity. The homework fields are filled only for units with homework, and readers
 * must expect them to be empty.
 */
#pragma once

#include <memory>

#include "book/BookInfo.h"
#include "core/ObjPoolItem.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "engine/tween/Tween.h"

class HomeWork;
class HomeWorkItem;

// One activity of a unit as a button: its name and score, the homework done mark, and the
// bouncing marker that suggests it next.
class UIBtnBookActivity : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIBtnBookActivity)
 public:
  static void DeclareFields(engine::FieldList<UIBtnBookActivity>& f);

  engine::Ref<engine::Button> btnActi;
  engine::Ref<engine::Text> lbText;
  engine::Ref<engine::Text> lbScore;
  engine::Ref<engine::GameObject> goScope;
  engine::Ref<engine::GameObject> goBubble;
  engine::Ref<engine::GameObject> goDone;

  bool isWait = false;
  // Holds this default until SetActi copies the type of the entry.
  BookActiType type = BookActiType::VXLSN;

  engine::Event<std::shared_ptr<BookUnit>, std::shared_ptr<BookActiInfo>> OpenActivity;
  // Raised by UpdateActi when a score above 0 leaves the whole homework clear.
  engine::Event<> OnSetHomework;

  void Awake() override;
  void SetActi(std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> info, bool isResultPopup);
  void SetScore(int score);
  void OnButton_btnActivity();
  void UpdateActi(int score);
  void SetScope();
  void Return() override;

  const std::shared_ptr<BookActiInfo>& info() const { return _info; }
  const std::shared_ptr<BookUnit>& unit() const { return _unit; }
  HomeWorkItem* hwItemData() const { return _hwItemData; }
  int bookId() const;
  bool isBubbling() const { return _bubble.IsRunning(); }

  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine BubbleAnim();

  // Keeps the homework alive for as long as _hwItemData points into it.
  std::shared_ptr<HomeWork> _hwData;
  HomeWorkItem* _hwItemData = nullptr;  // inside _hwData
  std::shared_ptr<BookUnit> _unit;
  std::shared_ptr<BookActiInfo> _info;
  // Kept so that SetScope can stop the running bounce before it starts another.
  engine::RoutineHandle _bubble;
  engine::Tween _bubbleTween;
};

/*
 * Declares the sentence-ordering screen and the tappable piece it is built from. A piece holds its
 * own selected flag, home place and movement, and knows nothing of the screen beyond raising
 * OnSelect with itself. The screen owns the pool the pieces come from and tracks them in two
 * lists, those in play and those tapped so far, from which it works out the places and the answer.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/ContentScreen.h"
#include "book/UIBookActivity.h"
#include "book/UnscrambleData.h"
#include "core/Factory.h"
#include "core/ObjPool.h"
#include "core/ObjPoolItem.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Event.h"
#include "engine/tween/Tween.h"
#include "ui/UICButton.h"

// A forward declaration is enough here, as the reply is only passed on as a shared pointer; the
// source file includes the packets.
class SC_UnscrambleInfo;

// A piece of a sentence: tapped, it marks itself selected and tells the screen.
class UIUnscrambleItem : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UIUnscrambleItem)
 public:
  static constexpr engine::Color _defTxtCol{85 / 255.0f, 85 / 255.0f, 85 / 255.0f, 1.0f};
  static constexpr engine::Color kSelectCol{0, 118 / 255.0f, 249 / 255.0f, 1.0f};
  static constexpr float kMoveSeconds = 0.2f;

  static void DeclareFields(engine::FieldList<UIUnscrambleItem>& f);

  engine::Ref<UICButton> btnItem;
  // Home place in the card area, set at each shuffle; putting a piece back moves it here.
  engine::Vector2 defPos{};
  engine::Event<UIUnscrambleItem*> OnSelect;

  // Already holds the new state when OnSelect is raised.
  bool isSelect() const { return _isSelect; }
  std::string text() const;
  engine::RectTransform* rect() const;
  engine::Vector2 size() const;

  void Awake() override;
  void SetData(const std::string& text);
  void Reset();
  void OnButton_btnSelect();
  void MoveTween(engine::Vector2 pos);
  void MoveAnswerItem(engine::Vector2 pos);
  void SetDefaultPos(engine::Vector2 pos);
  void Return() override;

  bool WantsUpdate() const override { return false; }

 private:
  bool _isSelect = false;
  // The one movement of this piece; it is killed before another starts and on Reset.
  engine::Tween _tween;
};

// Sentence unscramble: one sentence a page, its pieces shuffled; the learner taps them into the
// answer area in order.
class UIUnscramble : public UIBookActivity, public ContentScreen<SC_UnscrambleInfo> {
  ENGINE_COMPONENT(UIUnscramble)
 public:
  static constexpr float kLineGap = 5;
  static constexpr float kAnswerLineGap = 6;
  static constexpr float kPieceGap = 5;
  static constexpr engine::Color kRightCol{16 / 255.0f, 150 / 255.0f, 100 / 255.0f, 1.0f};
  static constexpr engine::Color kWrongCol{1.0f, 0, 0, 1.0f};

  static void DeclareFields(engine::FieldList<UIUnscramble>& f);

  // A path from which the template is loaded, not a reference to an object.
  std::string pfUnscramble;
  engine::Ref<engine::RectTransform> answerParent;
  engine::Ref<engine::RectTransform> cardParent;
  engine::Ref<engine::Text> lbResult;

  engine::Ref<engine::Button> btnClose;

  BookActiType type() const override { return BookActiType::VXUNS; }

  void Awake() override;
  void OnDestroy() override;
  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_UnscrambleInfo> reply) override;
  void Close() override;
  void OnButton_btnPrev() override;
  void OnButton_btnNext() override;
  void OnButton_btnComplete();
  void SelectItem(UIUnscrambleItem* piece);

  // Where the pieces of an area go, in order: left to right, a new line when the next one would
  // not fit in `width`, `lineGap` between lines and kPieceGap between pieces.
  static std::vector<engine::Vector2> FlowLayout(const std::vector<engine::Vector2>& sizes, float width, float lineGap);

  const std::vector<UnscrambleData>& dataList() const { return _dataList; }
  // Every piece of the current sentence, tapped or not, in shuffled order.
  const std::vector<engine::Ref<UIUnscrambleItem>>& outItems() const { return _outItems; }
  // The tapped pieces in the order of the taps; each is also in outItems.
  const std::vector<engine::Ref<UIUnscrambleItem>>& itemOrder() const { return _itemOrder; }
  // Where the next tapped piece will go, relative to the answer area; y falls below zero from the
  // second line on.
  engine::Vector2 curAnswerPos() const { return _curAnswerPos; }
  bool isSettingUp() const { return _setUp.IsRunning(); }

 private:
  engine::Routine SetQuestion();
  void StartQuestion();
  void ReturnPieces();
  void ResetAnswerPos(bool animate);
  void PlaceAnswerPieces();
  void CheckAnswer();
  // Takes the answer by value because it goes on using it after its caller has returned.
  engine::Routine AnswerAnimation(bool right, std::string answer);

  int _curPiece = 0;
  // Number of chunks in the current sentence; reaching it with tapped pieces starts the check.
  int _totalPiece = 0;
  // A copy of the page's entry, so it still describes the answered sentence after _curIdx has
  // moved on.
  UnscrambleData _curData;
  engine::Vector2 _curAnswerPos{};
  std::unique_ptr<NCore::ObjPool<UIUnscrambleItem>> _itemPool;
  NCore::Factory<UIUnscrambleItem> _itemFactory;
  std::vector<UnscrambleData> _dataList;
  std::vector<engine::Ref<UIUnscrambleItem>> _outItems;
  std::vector<engine::Ref<UIUnscrambleItem>> _itemOrder;
  // The page setup in progress; StartQuestion stops it before starting another.
  engine::RoutineHandle _setUp;
};

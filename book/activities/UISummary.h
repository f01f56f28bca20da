#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/ContentScreen.h"
#include "book/UIBookActivity.h"
#include "core/Factory.h"
#include "core/ObjPool.h"
#include "core/ObjPoolItem.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Scrollbar.h"
#include "engine/runtime/Event.h"
#include "ui/UICButton.h"

class SC_SummaryInfo;

// A word button of the summary; a word wider than kMaxWidth wraps.
class UISummaryItem : public NCore::ObjPoolItem {
  ENGINE_COMPONENT(UISummaryItem)
 public:
  static constexpr float kMaxWidth = 360;

  static void DeclareFields(engine::FieldList<UISummaryItem>& f);

  engine::Ref<UICButton> btnPiece;
  engine::Ref<engine::RectTransform> rtText;
  engine::Event<UISummaryItem*> OnSelect;

  std::string text() const { return btnPiece ? btnPiece->text() : std::string(); }
  engine::Vector2 size() const;

  void Awake() override;
  void SetData(const std::string& text);
  void SetSize();
  void Reset();
  void OnButton_btnSelect();
  bool isWrapped() const { return _layout.get() != nullptr; }

  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<engine::LayoutElement> _layout;
};

// Summary gap filling: the summary with blanks, and its missing words as shuffled buttons; the
// learner fills the blanks in order. The result sent is the number of wrong picks.
class UISummary : public UIBookActivity, public ContentScreen<SC_SummaryInfo> {
  ENGINE_COMPONENT(UISummary)
 public:
  static constexpr const char* kBlank = "_______";
  static constexpr const char* kBlankTag = "<color=#16AB65>_______</color>";
  static constexpr float kAreaHeight = 44.51f;
  static constexpr float kLineGap = 17;
  static constexpr float kButtonGap = 20;

  static void DeclareFields(engine::FieldList<UISummary>& f);

  engine::Ref<engine::Text> lbSentence;
  engine::Ref<UISummaryItem> pfPiece;
  engine::Ref<engine::RectTransform> pieceParent;
  engine::Ref<engine::Scrollbar> textScrollbar;

  engine::Ref<engine::Button> btnClose;

  BookActiType type() const override { return BookActiType::VXBFS; }

  void Awake() override;
  void OnDestroy() override;
  using UIBookActivity::Open;
  void Open(UIBook* uiBook, int courseId, std::shared_ptr<BookUnit> unit, std::shared_ptr<BookActiInfo> actiInfo,
            std::shared_ptr<SC_SummaryInfo> reply) override;
  void Close() override;
  std::shared_ptr<CS_BookActiResult> MakePacket(bool isDefScoreRoll) override;
  void OnSelectAnswer(UISummaryItem* button);

  // The text with its first blank replaced by word, and where the scroll bar goes for it (1 at
  // the top); the text unchanged and no place when it holds no blank.
  struct Fill {
    std::string text;
    std::optional<float> scroll;
  };
  static Fill FillFirstBlank(const std::string& text, const std::string& word);

  int wrongCnt() const { return _wrongCnt; }
  const std::vector<engine::Ref<UISummaryItem>>& outItems() const { return _outItems; }
  bool isLayingOut() const { return _layout.IsRunning(); }
  NCore::ObjPool<UISummaryItem>* itemPool() const { return _itemPool.get(); }

 private:
  engine::Routine LayoutButtons();
  void ReturnButton(UISummaryItem* button);

  int _wrongCnt = 0;
  std::string _oriSentence;
  std::unique_ptr<NCore::ObjPool<UISummaryItem>> _itemPool;
  NCore::Factory<UISummaryItem> _itemFactory;
  std::vector<std::string> _answerList;
  std::vector<int> _answerPos;
  std::vector<engine::Ref<UISummaryItem>> _outItems;
  // The button being laid out, borrowed but not listed yet.
  engine::Ref<UISummaryItem> _pending;
  engine::RoutineHandle _layout;
};

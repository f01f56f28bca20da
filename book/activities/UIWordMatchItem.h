#pragma once

#include <string>

#include "book/ActiWord.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

class UIBookActivity;

// One card of a matching board: the picture side or the written word, and the colour states
// word check shows on a pair.
class UIWordMatchItem : public UIComponent {
  ENGINE_COMPONENT(UIWordMatchItem)
 public:
  static constexpr const char* DefBGColor = "#f7faff";
  static constexpr const char* SelectBGColor = "#ffe444";
  static constexpr const char* WrongBGColor = "#ffd9d9";
  static constexpr const char* CorrectBGColor = "#c3dcfd";
  static constexpr const char* WrongLineColor = "#f46745";
  static constexpr const char* CorrectLineColor = "#1476f9";
  static constexpr float kResetSeconds = 0.5f;

  static void DeclareFields(engine::FieldList<UIWordMatchItem>& f);

  engine::Ref<engine::Image> imgWordBg;
  engine::Ref<engine::Image> imgBg;
  engine::Ref<engine::Image> imgWord;
  engine::Ref<engine::Image> imgLine;
  engine::Ref<engine::Text> lbWord;
  engine::Ref<engine::GameObject> goCheck;
  engine::Ref<engine::GameObject> goWordParent;
  engine::Ref<engine::GameObject> goImageParent;
  engine::Ref<engine::Button> btnSelect;

  engine::Event<UIWordMatchItem*> OnSelect;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // The screen gives the book folder: pictures are found through its safe-path join.
  void SetData(UIBookActivity* screen, const ActiWord& word, engine::Vector2 cellSize, bool isImage, bool isPair);
  void SetData(const ActiWord& word, bool isImage, bool isPair);
  void SetUI();
  void OnButton_btnSelect();
  void ActiveCheck(bool active);

  void SelectItem();
  void SetState(bool isCorrect, bool isLastPage);
  void ResetState(bool isLastPage);
  // Runs on the app model, so it ends (and lets go of the blocker) even when this card is gone.
  static engine::Routine DelayReset(engine::Ref<UIWordMatchItem> card, bool isLastPage);

  const ActiWord& word() const { return _word; }
  bool isPair() const { return _isPair; }
  bool isImage() const { return _isImage; }
  // The board's word complete flag for this card; the board keeps it up to date.
  void SetComplete(bool complete) { _word.isComplete = complete; }
  const std::string& dirPath() const { return _dirPath; }

 private:
  void ShowMeaningInstead();

  std::string _dirPath;
  engine::Ref<UIBookActivity> _screen;
  ActiWord _word;
  bool _isPair = false;
  bool _isImage = false;
  engine::Vector2 _cellSize{0, 0};
  engine::RoutineHandle _load;
};

#pragma once

#include <vector>

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "lobby/UIQNBookCover.h"
#include "ui/UITutorial.h"

// The lobby's first-run tutorial: previews only the shelf's first book and brings the homework
// panel in on its last page.
class UIMainTutorial : public UITutorial {
  ENGINE_COMPONENT(UIMainTutorial)
 public:
  static void DeclareFields(engine::FieldList<UIMainTutorial>& f);

  engine::Ref<engine::Image> imgBookCover;
  engine::Ref<engine::Text> lbBookName;
  engine::Ref<UICToggle> tglHomework;
  // Whether the homework panel is to be shown.
  engine::Event<bool> OnHomeworkActive;
  std::vector<engine::Ref<UIQNBookCover>> _uiQNBookList;

  void SetData(std::vector<engine::Ref<UIQNBookCover>> list) { _uiQNBookList = std::move(list); }
  void Open(bool hwActiveSelf);
  void StepAction() override;
  void Close() override;

 private:
  using UITutorial::Open;
  bool _hwScrollActive = false;
};

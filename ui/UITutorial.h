#pragma once

#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/EventInterfaces.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UICToggle.h"
#include "ui/TutorialPager.h"

// The pager of help pages, paged by swiping or by tapping a page indicator.
class UITutorial : public TutorialPager, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  ENGINE_COMPONENT(UITutorial)
 public:
  static void DeclareFields(engine::FieldList<UITutorial>& f);

  engine::Ref<engine::GameObject> pageParent;
  engine::Ref<engine::GameObject> tglParent;
  std::vector<engine::Ref<engine::GameObject>> pageList;
  // One indicator per page, its page index as toggleValue.
  std::vector<engine::Ref<UICToggle>> stepList;
  engine::Ref<engine::Button> btnClose;

  void Awake() override;
  void Open(const std::string& key) override;
  void Close() override;
  // Hides every page.
  void UIReset();
  void OnButton_btnClose() { Close(); }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  virtual void OnToggle_tglStep(bool isOn);
  // Shows the current page.
  virtual void StepAction();

  int maxPage() const { return _maxPage; }
  int step() const { return _step; }
  const std::string& key() const { return _key; }

 protected:
  std::string _key;
  int _maxPage = 0;
  int _step = 0;
  float _prevMousePosX = 0;
  bool _isSwipe = false;

};

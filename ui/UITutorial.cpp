/*
 * Drives the help pager. Open records the key as seen and sets the page count; after that, swipes
 * and indicator taps both end in OnToggle_tglStep, which calls StepAction. A swipe picks the page
 * itself and then turns the matching indicator on, while a tap takes the page from the toggle in
 * UICToggle::current. _isSwipe tells the two apart.
 */
#include "ui/UITutorial.h"

#include <cmath>

#include "app/HardCode.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/gui/PointerEventData.h"

void UITutorial::DeclareFields(engine::FieldList<UITutorial>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("pageParent", &UITutorial::pageParent);
  f.Ref("tglParent", &UITutorial::tglParent);
  f.Ref("pageList", &UITutorial::pageList);
  f.Ref("stepList", &UITutorial::stepList);
  f.Ref("btnClose", &UITutorial::btnClose);
}

void UITutorial::Awake() {
  if (engine::Button* b = btnClose.get()) {
    b->onClick.Remove(this, &UITutorial::OnButton_btnClose);
    b->onClick.Add(this, &UITutorial::OnButton_btnClose);
  }
  for (const engine::Ref<UICToggle>& toggle : stepList) {
    // Empty entries are allowed in the list and get no handler.
    if (!toggle) continue;
    toggle->onValueChanged.Remove(this, &UITutorial::OnToggle_tglStep);
    toggle->onValueChanged.Add(this, &UITutorial::OnToggle_tglStep);
  }
}

void UITutorial::Open(const std::string& key) {
  UIPopup::Open();
  if (Model* model = Model::instance(); model && model->saveData()) {
    // Saved on opening, so the tutorial counts as seen even if it is left on its first page.
    model->saveData()->tutorialData.SetBool(key, true);
    model->saveData()->Save();
  }
  // The key and page count are set before StepAction, so an override can read them.
  _key = key;
  _maxPage = static_cast<int>(pageList.size());
  StepAction();
}

void UITutorial::Close() {
  // Handlers are dropped before they run, so one that opens the pager again stays subscribed.
  engine::Event<> handlers = OnTutorialClose;
  OnTutorialClose.Clear();
  handlers.Invoke();
  UIPopup::Close();
}

void UITutorial::UIReset() {
  for (const engine::Ref<engine::GameObject>& page : pageList)
    if (page) page->SetActive(false);
}

void UITutorial::OnPointerDown(engine::PointerEventData& eventData) { _prevMousePosX = eventData.position.x; }

void UITutorial::OnPointerUp(engine::PointerEventData& eventData) {
  const float moved = eventData.position.x - _prevMousePosX;
  if (std::fabs(moved) <= HardCode::SWIPE_DIS) {
    _isSwipe = false;
    return;
  }
  _isSwipe = true;
  // Moving right goes back and moving left goes on: a press at x 500 released at 200 gives -300,
  // which from page 1 leads to page 2 if 300 exceeds SWIPE_DIS.
  const int next = moved > 0 ? _step - 1 : _step + 1;
  // Checked against both lists, since the page index is also used to index stepList. A swipe back
  // from page 0 gives -1 and is ignored.
  if (next < 0 || next >= _maxPage || next >= static_cast<int>(stepList.size())) {
    _isSwipe = false;
    return;
  }
  _step = next;
  // Turning the indicator on raises its value change, which brings OnToggle_tglStep in while
  // _isSwipe is still true, so _step keeps the value set above.
  if (UICToggle* toggle = stepList[static_cast<std::size_t>(next)].get()) toggle->SetIsOn(true);
  _isSwipe = false;
}

void UITutorial::OnToggle_tglStep(bool isOn) {
  // The indicator being switched off reports too; only the one switched on may change the page.
  if (!isOn) return;
  // A change made from code outside a click has no current toggle and leaves _step as it was.
  if (!_isSwipe && UICToggle::current) _step = UICToggle::current->toggleValue;
  StepAction();
}

void UITutorial::StepAction() {}

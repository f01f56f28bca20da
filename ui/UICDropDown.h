#pragma once

#include "engine/gui/Dropdown.h"
#include "engine/gui/Text.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/ControlLabel.h"

// The app's drop-down: its handlers can tell which drop-down is being used (current), while it
// opens on a click and while its value-changed handlers run.
class UICDropDown : public engine::Dropdown {
  ENGINE_COMPONENT(UICDropDown)
 public:
  static void DeclareFields(engine::FieldList<UICDropDown>& f) { engine::Dropdown::DeclareFields(f); }

  // The drop-down whose click or value change is being handled; none otherwise.
  static inline UICDropDown* current = nullptr;

  // The label that shows the choice: the caption, else the first text on the control.
  engine::Text* lbText();

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Start() override;

 protected:
  void RaiseValueChanged(int value) override;

 private:
  ControlLabel _lbText;
};

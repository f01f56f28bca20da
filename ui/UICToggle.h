#pragma once

#include <string>

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/ControlLabel.h"

// The app's toggle: click handlers can tell which toggle was pressed (current) and read its
// toggleValue; it can play a click effect, show a tab page while on and hide its background
// while on.
class UICToggle : public engine::Toggle {
  ENGINE_COMPONENT(UICToggle)
 public:
  static void DeclareFields(engine::FieldList<UICToggle>& f);

  // The toggle whose click is being handled; none outside of a click, also while its value is
  // changed from code.
  static inline UICToggle* current = nullptr;

  bool playSound = false;
  std::string soundName;
  bool hideBG = false;
  engine::Ref<engine::Image> imgBg;
  engine::Ref<engine::GameObject> tabObject;
  // A value for the click handlers (a tab index, a mode), set in the template.
  int toggleValue = 0;

  std::string text();
  void SetText(std::string value);
  // Hides the label (true) or shows it again (false).
  void HideLabel(bool bCheck);
  void SetActive(bool active);
  engine::Text* lbText() { return _label.Get(*this); }
  engine::Text* lbTextMP() { return lbText(); }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnValueChanged(bool isOn);

  ControlLabel _label;
};

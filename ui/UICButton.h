#pragma once

#include <memory>
#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/Text.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/ControlLabel.h"

// The app's button: its click handlers can tell which button was pressed (current), and it can
// play a click effect.
class UICButton : public engine::Button {
  ENGINE_COMPONENT(UICButton)
 public:
  static void DeclareFields(engine::FieldList<UICButton>& f);

  // The button whose click handlers are running; none outside of a click.
  static inline UICButton* current = nullptr;

  bool playSound = false;
  std::string soundName;  // an effect resource under "Sounds/"

  // The text of the button's label; empty without one.
  std::string text();
  void SetText(std::string value);
  // The sprite of the button's image.
  void SetSprite(std::shared_ptr<engine::Sprite> sprite);
  bool activeSelf() const;
  void SetActive(bool active);
  engine::Text* lbText() { return _label.Get(*this); }
  // The engine has one label type, so this is the same label as lbText.
  engine::Text* lbTextMP() { return lbText(); }

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Start() override;

 private:
  ControlLabel _label;
};

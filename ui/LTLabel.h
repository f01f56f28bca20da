#pragma once

#include <span>
#include <string>

#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// Which column a label reads: the device language, or always English.
enum class LtType { NONE = 0, ENG = 1 };
std::span<const engine::EnumName<LtType>> EnumNames(LtType);

// Gives the label on its object a text key; the screen's label pass fills it in the learner's
// language when the screen is built.
class LTLabel : public UIComponent {
  ENGINE_COMPONENT(LTLabel)
 public:
  static void DeclareFields(engine::FieldList<LTLabel>& f);

  std::string key;
  LtType type = LtType::NONE;

  // The label of this object. The engine draws every label with one text type, so the text-mesh
  // and the legacy label are the same component.
  engine::Text* lbTmpText();
  engine::Text* lbText() { return lbTmpText(); }

  // Writes the key's text into the label.
  void LoadText();

  void Awake() override;
  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<engine::Text> _label;
};

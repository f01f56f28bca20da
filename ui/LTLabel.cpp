/*
 * Finds the text component beside it and writes the key's text there, from the English column or
 * the device language's.
 */
#include "ui/LTLabel.h"

#include "engine/runtime/GameObject.h"
#include "ui/Lt.h"

std::span<const engine::EnumName<LtType>> EnumNames(LtType) {
  static constexpr engine::EnumName<LtType> names[] = {{"NONE", LtType::NONE}, {"ENG", LtType::ENG}};
  return names;
}

void LTLabel::DeclareFields(engine::FieldList<LTLabel>& f) {
  f.Add("key", &LTLabel::key);
  // "type" names the component itself in a template.
  f.Add("ltType", &LTLabel::type);
}

void LTLabel::Awake() { lbTmpText(); }

engine::Text* LTLabel::lbTmpText() {
  // A miss is not remembered: while `_label` is empty, each call searches again, so LoadText also
  // works before Awake.
  if (!_label) _label = GetComponent<engine::Text>();
  return _label.get();
}

void LTLabel::LoadText() {
  engine::Text* label = lbTmpText();
  if (!label) return;
  label->SetText(type == LtType::ENG ? Lt::EnText(key) : Lt::text(key));
}

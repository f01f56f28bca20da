#pragma once

#include "engine/gui/InputField.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

// The app's text input: while it handles a press it is current, and a press that arrives while
// it is already current is ignored.
class UICInputField : public engine::InputField {
  ENGINE_COMPONENT(UICInputField)
 public:
  static void DeclareFields(engine::FieldList<UICInputField>& f) { engine::InputField::DeclareFields(f); }

  static inline UICInputField* current = nullptr;

  // The label on this object, else the field's text component.
  engine::Text* lbTextMP();
  bool activeSelf() const;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void Start() override;

 private:
  engine::Ref<engine::Text> _lbTextMP;
};

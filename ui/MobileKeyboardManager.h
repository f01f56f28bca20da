#pragma once

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// Keeps an input low on the screen clear of the on-screen keyboard: when it is pressed, uiParent
// is lifted while the keyboard shows and put back once it hides.
class MobileKeyboardManager : public UIComponent, public engine::IPointerDownHandler {
  ENGINE_COMPONENT(MobileKeyboardManager)
 public:
  static void DeclareFields(engine::FieldList<MobileKeyboardManager>& f);

  engine::Ref<engine::RectTransform> uiParent;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  // A field that goes away while the keyboard is up leaves its parent where it belongs.
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine CoLift();

  void PutBack();

  float _checkPos = 0;
  bool _lifted = false;
  engine::RoutineHandle _lift;
};

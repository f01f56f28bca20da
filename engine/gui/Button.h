#pragma once

#include "engine/gui/EventInterfaces.h"
#include "engine/gui/Selectable.h"
#include "engine/runtime/Event.h"

namespace engine {

// A control that raises onClick when it is clicked (pressed and released on it without a drag)
// or submitted with the Return key while selected, as long as it is active and interactable.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  ENGINE_COMPONENT(Button)

 public:
  static void DeclareFields(FieldList<Button>& f) { Selectable::DeclareFields(f); }

  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 protected:
  // Raises onClick when the button can be used.
  void Press();
};

}  // namespace engine

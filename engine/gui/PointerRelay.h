#pragma once

#include "engine/gui/EventInterfaces.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Passes the presses and releases that reach its object on to whoever listens, for screens that
// watch a touch on an area (a pull-down on a list) without making it a control.
//
// Put it on the object that also takes the drag (a scroll view's own object): when a drag begins,
// the press target is released at once unless it is the drag's object, so a relay anywhere
// else hears the release as the drag starts, not when the finger lifts.
class PointerRelay : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  ENGINE_COMPONENT(PointerRelay)

 public:
  Event<PointerEventData&> onPointerDown;
  Event<PointerEventData&> onPointerUp;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
};

}  // namespace engine

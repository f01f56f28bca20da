#include "engine/gui/PointerRelay.h"

namespace engine {

// The event system calls these only while the relay is enabled.
void PointerRelay::OnPointerDown(PointerEventData& e) { onPointerDown.Invoke(e); }
void PointerRelay::OnPointerUp(PointerEventData& e) { onPointerUp.Invoke(e); }

}  // namespace engine

/*
 * Marks the canvas order dirty on enable and disable, because SortCanvases is what refreshes a
 * canvas's hitTestable_ flag.
 */
#include "engine/gui/GraphicRaycaster.h"

#include "engine/gui/GuiContext.h"

namespace engine {

void GraphicRaycaster::OnEnable() {
  if (auto* ctx = detail::GuiContext::Current()) ctx->canvasOrderDirty = true;
}

void GraphicRaycaster::OnDisable() {
  if (auto* ctx = detail::GuiContext::Current()) ctx->canvasOrderDirty = true;
}

}  // namespace engine

/*
 * Binds UI component classes to the names they have in the component registry. A new component
 * type needs its header and one line here, and changing a string affects whatever refers to the
 * component by that name.
 */
#include "engine/gui/GuiComponents.h"

#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/ContentSizeFitter.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/GraphicRaycaster.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/HorizontalLayoutGroup.h"
#include "engine/gui/LayoutElement.h"
#include "engine/gui/Mask.h"
#include "engine/gui/RectMask2D.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/VerticalLayoutGroup.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterGuiComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  // Graphic can be used by itself, not just as a base: its default mesh is a rect filled with its
  // colour.
  ComponentRegistry::Register<Graphic>("Graphic");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<Mask>("Mask");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<EventSystem>("EventSystem");
}

}  // namespace engine

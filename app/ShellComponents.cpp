/*
 * Adds the component types of the shell and the popup framework to the registry. The list sits in
 * the initializer of a local static, which the language runs at the first call only, even when
 * several threads call at once.
 */
#include "app/ShellComponents.h"

#include "app/SceneLoader.h"
#include "app/ScreenLoading.h"
#include "app/UIBridge.h"
#include "engine/scene/ComponentRegistry.h"
#include "ui/Alert.h"
#include "ui/Atlas.h"
#include "ui/UICommonAtlas.h"
#include "ui/UIComponent.h"
#include "ui/UIPopup.h"

void RegisterShellComponents() {
  static const bool done = [] {
    engine::ComponentRegistry::Register<UIComponent>();
    engine::ComponentRegistry::Register<UIPopup>();
    engine::ComponentRegistry::Register<UIBridge>();
    engine::ComponentRegistry::Register<Atlas>();
    engine::ComponentRegistry::Register<UICommonAtlas>();
    engine::ComponentRegistry::Register<ScreenLoading>();
    engine::ComponentRegistry::Register<SceneLoader>();
    engine::ComponentRegistry::Register<Alert>();
    return true;
  }();
  (void)done;
}

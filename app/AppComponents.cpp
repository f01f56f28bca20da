#include "app/AppComponents.h"

#include "app/AOSManager.h"
#include "app/MobileManager.h"
#include "app/ShellComponents.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterAppComponents() {
  static const bool done = [] {
    RegisterShellComponents();
    engine::ComponentRegistry::Register<MobileManager>();
    engine::ComponentRegistry::Register<AOSManager>();
    return true;
  }();
  (void)done;
}

#include "app/AppComponents.h"

#include "app/AOSManager.h"
#include "app/MobileManager.h"
#include "app/ShellComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"

void RegisterAppComponents() {
  static const bool done = [] {
    RegisterShellComponents();
    engine::ComponentRegistry::Register<MobileManager>();
    engine::ComponentRegistry::Register<AOSManager>();
    engine::ComponentRegistry::Register<GSConn>();
    engine::ComponentRegistry::Register<PacketWaiter>();
    return true;
  }();
  (void)done;
}

#include "app/AppComponents.h"

#include "app/ShellComponents.h"
#include "app/SoundManager.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterAppComponents() {
  using engine::ComponentRegistry;
  RegisterShellComponents();
  ComponentRegistry::Register<SoundManager>();
}

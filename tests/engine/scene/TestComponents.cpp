/*
 * Holds the one journal the test components write to, and registers those components by type.
 */
#include "TestComponents.h"

namespace engine::scenetest {

std::vector<std::string> journal;

ENGINE_REGISTER_COMPONENT(Probe)

void RegisterTestComponents() {
  ComponentRegistry::Register<Probe>();
  ComponentRegistry::Register<Marker>();
  ComponentRegistry::Register<PivotTransform>();
}

}  // namespace engine::scenetest

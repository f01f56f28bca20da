#pragma once

#include "engine/runtime/Component.h"
#include "engine/scene/ComponentRegistry.h"

// A placeholder behaviour that templates may carry; it does nothing.
class FileBrowser : public engine::Behaviour {
  ENGINE_COMPONENT(FileBrowser)
 public:
  bool WantsUpdate() const override { return false; }
};

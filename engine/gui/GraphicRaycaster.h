#pragma once

#include "engine/runtime/Component.h"

namespace engine {

// Marks a canvas as taking hits. Canvases are hit-tested without one too; a canvas whose
// raycasters are all disabled is not.
class GraphicRaycaster : public Behaviour {
 public:
  const char* TypeName() const override { return "GraphicRaycaster"; }
  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

#pragma once

#include "engine/runtime/Component.h"

namespace engine {

// Clips the objects below to the rect of this object; needs no graphic.
class RectMask2D : public Behaviour {
 public:
  const char* TypeName() const override { return "RectMask2D"; }
  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

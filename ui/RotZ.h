#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// A spinner: turns clockwise about z by 100 × speed degrees a second.
class RotZ : public UIComponent {
  ENGINE_COMPONENT(RotZ)
 public:
  static void DeclareFields(engine::FieldList<RotZ>& f);

  float speed = 1;

  void Update() override;
};

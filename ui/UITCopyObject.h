#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// Places a copy of target under itself when it starts, at target's position on the screen, with
// its labels filled.
class UITCopyObject : public UIComponent {
  ENGINE_COMPONENT(UITCopyObject)
 public:
  static void DeclareFields(engine::FieldList<UITCopyObject>& f);

  engine::Ref<engine::GameObject> target;

  // The copy made at start; null before, or when there was no target.
  engine::GameObject* copy() const { return _copy.get(); }

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  engine::Ref<engine::GameObject> _copy;
};

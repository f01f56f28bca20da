/*
 * Ties the visibility of two objects to the enabled state of one component, so showing or hiding
 * its object is all a caller has to do.
 */
#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// While enabled, goCurModal stands in for goDefModal.
class UITModalManager : public UIComponent {
  ENGINE_COMPONENT(UITModalManager)
 public:
  static void DeclareFields(engine::FieldList<UITModalManager>& f);

  engine::Ref<engine::GameObject> goDefModal;
  engine::Ref<engine::GameObject> goCurModal;

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  // True shows goCurModal and hides goDefModal; false does the opposite.
  void Swap(bool current);
};

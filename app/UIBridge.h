#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "ui/UIComponent.h"

class SceneBase;

// The UI root of a scene; it fills the labels of the scene's whole tree.
class UIBridge : public UIComponent {
  ENGINE_COMPONENT(UIBridge)
 public:
  virtual void Init(SceneBase* scene);
};

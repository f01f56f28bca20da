#include "app/UIBridge.h"

#include "app/SceneBase.h"

void UIBridge::Init(SceneBase* scene) {
  if (scene) SetUI(scene->gameObject());
}

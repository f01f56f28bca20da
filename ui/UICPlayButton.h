#pragma once

#include "engine/gui/Image.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// The play/pause icon of a player.
class UICPlayButton : public UIComponent {
  ENGINE_COMPONENT(UICPlayButton)
 public:
  static void DeclareFields(engine::FieldList<UICPlayButton>& f);

  engine::Ref<engine::Image> imgIcon;

  // Shows the pause icon while playing, the play icon otherwise.
  void Play(bool isPlay);
  bool WantsUpdate() const override { return false; }
};

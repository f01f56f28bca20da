#pragma once

#include <string>

#include "engine/gui/Text.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// The video player's loading label: while shown, dots grow behind its text, one every 0.3 s,
// up to three and back to none.
class VideoLoading : public UIComponent {
  ENGINE_COMPONENT(VideoLoading)
 public:
  static constexpr double kDotSeconds = 0.3;

  static void DeclareFields(engine::FieldList<VideoLoading>& f);

  engine::Ref<engine::Text> lbLoading;

  // Shown: the animation starts from the label's text; hidden: the label gets that text back.
  void SetActive(bool active) override;

  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine Animate();

  std::string _startTxt;
  bool _animating = false;
  engine::RoutineHandle _routine;
};

#pragma once

#include <string>

#include "engine/gui/Image.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UICButton.h"
#include "ui/UIPopup.h"

// A post's picture shown large, from its web address or from a file the learner just posted.
class UIPicturePopup : public UIPopup {
  ENGINE_COMPONENT(UIPicturePopup)
 public:
  static constexpr float MaxSize = 680;

  static void DeclareFields(engine::FieldList<UIPicturePopup>& f);

  engine::Ref<engine::Image> imgPicture;
  engine::Ref<UICButton> btnClose;

  void Awake() override;
  // Takes the picture's size in the template.
  void SetData();
  // imgInfo is a local path (isLocal) or a web address. The picture of the post opened last
  // stays as it is.
  using UIPopup::Open;
  void Open(int seq, std::string imgInfo, bool isLocal);

  // The size of a sprite of that size fitted into 680: the longer side 680 (the width for a
  // square); the default size when a side is zero.
  static engine::Vector2 FitPictureSize(engine::Vector2 sprite, engine::Vector2 defSize);

  int seq() const { return _seq; }

 private:
  engine::Routine LoadPicture(std::string imgInfo, bool isLocal);
  void OnClose_btnClose() { Close(); }

  engine::Vector2 _defSize;
  int _seq = 0;
  engine::RoutineHandle _loading;
};

#pragma once

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIComponent.h"

// One numbered marker of the sign-up wizard's progress bar.
class UIJoinSteper : public UIComponent {
  ENGINE_COMPONENT(UIJoinSteper)
 public:
  static void DeclareFields(engine::FieldList<UIJoinSteper>& f);

  engine::Color _disBGCol{224 / 255.f, 238 / 255.f, 254 / 255.f, 1};
  engine::Color _entBGCol{0, 118 / 255.f, 1, 1};
  engine::Color _disLBCol{22 / 255.f, 67 / 255.f, 128 / 255.f, 1};
  engine::Color _entLBCol = engine::Color::white();
  int _num = 0;
  engine::Ref<engine::Image> imgBg;
  engine::Ref<engine::GameObject> imgCheck;
  engine::Ref<engine::Text> lbNum;

  void SetData(int number);
  // Markers before the step show a check mark; markers up to the step are lit.
  void SetStep(int step);

  bool WantsUpdate() const override { return false; }
};

#pragma once

#include "engine/gui/Button.h"
#include "engine/runtime/Object.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"
#include "ui/UIPopup.h"

class UIStudyTalkItem;

// Owns the one open bubble menu: a tap outside the tab or the back key closes it.
class UITalkItemMoreManager : public UIPopup {
  ENGINE_COMPONENT(UITalkItemMoreManager)
 public:
  static void DeclareFields(engine::FieldList<UITalkItemMoreManager>& f);

  engine::Ref<engine::Button> btnOutside;

  void Awake() override;
  using UIPopup::Open;
  void Open(UIStudyTalkItem* item);
  void Close() override;
  void SucceseDecalre();

  UIStudyTalkItem* uiItem() const { return _uiItem.get(); }

 private:
  engine::Ref<UIStudyTalkItem> _uiItem;
  bool _remembered = false;
};

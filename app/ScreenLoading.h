#pragma once

#include <string_view>

#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "ui/UIComponent.h"

// The loading overlay shown while requests are in flight. Counted: every Show needs a Hide. It
// shows a spinner and its label at once and a modal backdrop after 5 seconds, or, for a hidden
// show, only blocks input.
class ScreenLoading : public UIComponent {
  ENGINE_COMPONENT(ScreenLoading)
 public:
  static constexpr double kBackdropDelay = 5.0;

  static void DeclareFields(engine::FieldList<ScreenLoading>& f);

  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Image> imgModal;
  engine::Ref<engine::Image> imgLoading;
  engine::Ref<engine::GameObject> goLb;

  // loadingText is accepted for callers that pass one; it is not shown.
  void Show(bool bHide, std::string_view loadingText);
  void Hide();
  void Clear();
  bool isShow() const { return _refCount > 0; }
  int refCount() const { return _refCount; }
  bool isDelay() const { return _isDelay; }

  bool WantsUpdate() const override { return false; }

 private:
  engine::Routine CoDelay();
  static void SetShown(engine::GameObject* go, bool shown);
  template <class T>
  static void SetShown(const engine::Ref<T>& c, bool shown) {
    if (c) SetShown(c->gameObject(), shown);
  }

  int _refCount = 0;
  bool _isDelay = false;
  engine::RoutineHandle delay_;
};

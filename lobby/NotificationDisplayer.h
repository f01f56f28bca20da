/*
 * Declares a component that is set up through its declared fields and reacts to being enabled or
 * disabled. The two events have separate switches and delays but share one message, key, place and
 * duration. With the defaults neither event fires, so at least one switch must be set, or
 * ShowWithDelay called directly.
 */
#pragma once

#include <string>

#include "engine/gui/RectTransform.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

// Asks the hint bubble to show a one-time hint at its place when its screen is shown or hidden.
class NotificationDisplayer : public engine::Behaviour {
  ENGINE_COMPONENT(NotificationDisplayer)
 public:
  static void DeclareFields(engine::FieldList<NotificationDisplayer>& f);

  std::string notificationMessage;
  std::string notificationKey;
  engine::Ref<engine::RectTransform> notificationPlace;
  float duration = 5;
  bool callOnEnable = false;
  float onStartDelay = 0;
  bool callOnDisable = false;
  float onDisableDelay = 0;

  void OnEnable() override;
  void OnDisable() override;
  void ShowWithDelay(float delayInSecs, bool onHide);

 private:
  // Takes copies of the settings, so that a pending hint does not depend on this object.
  static engine::Routine ShowAfter(float delayInSecs, engine::Ref<engine::RectTransform> place, std::string message,
                                   std::string key, float duration);
};

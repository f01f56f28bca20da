#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldList.h"

// The one-time hint bubble: one instance for the whole run. A hint key is marked in the
// key-value preferences once its bubble has stayed its full time, and never shows again.
class NotificationPopup : public engine::Behaviour {
  ENGINE_COMPONENT(NotificationPopup)
 public:
  static void DeclareFields(engine::FieldList<NotificationPopup>& f);

  static constexpr const char* APPEAR_ANIM_CLIP_NAME = "NotificationPopup_Appear";
  static constexpr const char* DISAPPEAR_ANIM_CLIP_NAME = "NotificationPopup_Disappear";
  static constexpr const char* kTemplate = "Prefabs/NotificationPopup";

  static inline engine::Ref<NotificationPopup> instance;

  engine::Ref<engine::Text> notificationText;
  engine::Ref<engine::RectTransform> containerRect;
  engine::Ref<engine::Animator> containerAnimator;
  std::string lastKey;

  // Makes the bubble from its template once; it survives scene switches.
  static NotificationPopup* Create();

  void Awake() override;
  void OnDestroy() override;
  void ShowNotificationPopup(const engine::RectTransform* rectForPos, const std::string& notificationDetails,
                             const std::string& key, float duration);
  void ShowNotificationPopup(engine::Vector3 position, const std::string& notificationDetails, const std::string& key,
                             float duration);

 private:
  engine::Routine HideAfter(std::string key, float duration);
  engine::RoutineHandle _hiding;
};

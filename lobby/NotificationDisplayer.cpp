/*
 * Fires a hint when the object carrying this component is enabled or disabled, each with its own
 * switch and delay. Both paths go through ShowWithDelay, which picks the object that runs the
 * waiting routine. ShowAfter then looks up the bubble and hands it the text, key, place and
 * duration. Whether the key was already used is decided by the bubble, not here.
 */
#include "lobby/NotificationDisplayer.h"

#include "lobby/NotificationPopup.h"

void NotificationDisplayer::DeclareFields(engine::FieldList<NotificationDisplayer>& f) {
  f.Add("notificationMessage", &NotificationDisplayer::notificationMessage);
  f.Add("notificationKey", &NotificationDisplayer::notificationKey);
  f.Ref("notificationPlace", &NotificationDisplayer::notificationPlace);
  f.Add("duration", &NotificationDisplayer::duration);
  f.Add("callOnEnable", &NotificationDisplayer::callOnEnable);
  f.Add("onStartDelay", &NotificationDisplayer::onStartDelay);
  f.Add("callOnDisable", &NotificationDisplayer::callOnDisable);
  f.Add("onDisableDelay", &NotificationDisplayer::onDisableDelay);
}

void NotificationDisplayer::OnEnable() {
  if (callOnEnable) ShowWithDelay(onStartDelay, false);
}

void NotificationDisplayer::OnDisable() {
  if (callOnDisable) ShowWithDelay(onDisableDelay, true);
}

void NotificationDisplayer::ShowWithDelay(float delayInSecs, bool onHide) {
  // A hint without text, key or place is dropped before any wait starts.
  if (notificationMessage.empty() || notificationKey.empty() || !notificationPlace) return;
  auto routine = ShowAfter(delayInSecs, notificationPlace, notificationMessage, notificationKey, duration);
  // A hidden screen's routines stop with it, so a hint fired on hiding waits on the bubble.
  if (onHide) {
    // With no bubble at this moment the hint is dropped, since nothing else could run the wait.
    if (NotificationPopup* bubble = NotificationPopup::instance.get()) bubble->StartRoutine(std::move(routine));
  } else {
    StartRoutine(std::move(routine));
  }
}

// Static with by-value parameters, because the routine may run on the bubble after this component
// is gone. A member access or a reference parameter could then point at a dead object.
engine::Routine NotificationDisplayer::ShowAfter(float delayInSecs, engine::Ref<engine::RectTransform> place,
                                                 std::string message, std::string key, float duration) {
  co_await engine::Seconds(delayInSecs);
  // The bubble and the place are looked at after the wait, as either may have gone in the
  // meantime.
  NotificationPopup* bubble = NotificationPopup::instance.get();
  if (bubble && place) bubble->ShowNotificationPopup(place.get(), message, key, duration);
}

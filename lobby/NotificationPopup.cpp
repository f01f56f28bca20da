/*
 * Shows a text bubble at a given position, plays its appear and disappear clips and records the
 * hint's key as used. Create makes the object, but Awake is what registers it in the shared
 * instance pointer. ShowNotificationPopup tests the key, fills and shows the container and starts
 * HideAfter. HideAfter writes the key at the end, so a hint cut short by another one stays
 * unmarked and can show again.
 */
#include "lobby/NotificationPopup.h"

#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/storage/PlayerPrefs.h"

void NotificationPopup::DeclareFields(engine::FieldList<NotificationPopup>& f) {
  f.Ref("notificationText", &NotificationPopup::notificationText);
  f.Ref("containerRect", &NotificationPopup::containerRect);
  f.Ref("containerAnimator", &NotificationPopup::containerAnimator);
}

NotificationPopup* NotificationPopup::Create() {
  // A repeated call gives back the registered bubble instead of making a second one.
  if (instance) return instance.get();
  engine::TemplateHandle tmpl = engine::Resources::Load(kTemplate);
  if (!tmpl) {
    engine::Debug::LogWarning(std::string("The hint bubble cannot be made: ") + kTemplate + " is missing");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tmpl, nullptr);
  go->name = "NotificationPopup";
  return go->GetComponent<NotificationPopup>();
}

void NotificationPopup::Awake() {
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // The container is switched off rather than this object, which has to stay active to run
  // routines, including those NotificationDisplayer starts on it.
  if (containerRect) containerRect->gameObject()->SetActive(false);
}

void NotificationPopup::OnDestroy() {
  // Clears the pointer just when it is still this object's, so destroying an older bubble does not
  // unregister a newer one.
  if (instance.get() == this) instance = nullptr;
}

void NotificationPopup::ShowNotificationPopup(const engine::RectTransform* rectForPos,
                                              const std::string& notificationDetails, const std::string& key,
                                              float duration) {
  if (!rectForPos) return;
  ShowNotificationPopup(rectForPos->position(), notificationDetails, key, duration);
}

void NotificationPopup::ShowNotificationPopup(engine::Vector3 position, const std::string& notificationDetails,
                                              const std::string& key, float duration) {
  // Any stored value other than 0 means the hint was already shown; an unknown key reads as 0 and
  // passes.
  if (engine::PlayerPrefs::GetInt(key, 0) != 0) return;
  if (!containerRect) return;
  containerRect->SetPosition(position);
  if (notificationText) notificationText->SetText(notificationDetails);
  lastKey = key;
  containerRect->gameObject()->SetActive(true);
  if (containerAnimator) containerAnimator->Play(APPEAR_ANIM_CLIP_NAME);
  // The earlier hint's countdown must end here, or it would hide the new hint too early.
  StopRoutine(_hiding);
  _hiding = StartRoutine(HideAfter(key, duration));
}

engine::Routine NotificationPopup::HideAfter(std::string key, float duration) {
  // The last second is kept for the disappear clip: a duration of 5 waits 4 seconds, starts the
  // clip, then waits 1 more before hiding.
  co_await engine::Seconds(duration - 1);
  if (containerAnimator) containerAnimator->Play(DISAPPEAR_ANIM_CLIP_NAME);
  co_await engine::Seconds(1);
  // The key is a copy taken at the start, so it is still this hint's key whatever lastKey holds by
  // now.
  engine::PlayerPrefs::SetInt(key, 1);
  engine::PlayerPrefs::Save();
  if (containerRect) containerRect->gameObject()->SetActive(false);
}

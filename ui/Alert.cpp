/*
 * Shows one shared message box that is loaded on first use and kept across scenes. Each Show fits
 * the canvas, answers an alert that is still open with false, then fills in the new texts and
 * actions. Buttons take their actions out of the shared state before they run them, then close the
 * box. Callbacks may show another alert, so a count of showings tells a handler whether the box
 * still belongs to it. A second count, of closings, lets a routine wait for the end of an alert.
 */
#include "ui/Alert.h"

#include <utility>

#include "app/SceneBase.h"
#include "engine/device/Screen.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "ui/Lt.h"

namespace {

// Holds the one box. When it is empty, instance() builds a new one.
engine::Ref<Alert>& Instance() {
  static engine::Ref<Alert> instance;
  return instance;
}

engine::CanvasScaler* SceneScaler() {
  SceneBase* scene = SceneBase::curScene();
  if (!scene) return nullptr;
  // The scene's own object is searched first, then its parents, then its children; the first
  // scaler found wins.
  if (auto* s = scene->GetComponent<engine::CanvasScaler>()) return s;
  if (auto* s = scene->GetComponentInParent<engine::CanvasScaler>()) return s;
  return scene->GetComponentInChildren<engine::CanvasScaler>(true);
}

void Shown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

void Alert::DeclareFields(engine::FieldList<Alert>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("canvas", &Alert::canvas);
  f.Ref("imgAlert", &Alert::imgAlert);
  f.Ref("lbTitle", &Alert::lbTitle);
  f.Ref("lbText", &Alert::lbText);
  f.Ref("btnYes", &Alert::btnYes);
  f.Ref("btnNo", &Alert::btnNo);
  f.Ref("btnOption", &Alert::btnOption);
}

Alert* Alert::instance() {
  engine::Ref<Alert>& instance = Instance();
  if (instance) return instance.get();
  // A fresh box answers for no earlier one.
  _isOpened = false;
  OnButtonYesAction = nullptr;
  OnButtonNoAction = nullptr;
  engine::GameObject* go = SpawnObj(LoadTemplate("Prefabs/Alert"), nullptr, true);
  auto* alert = go ? go->GetComponent<Alert>() : nullptr;
  if (!alert) {
    // An object without the component is removed before the throw, so a failed load leaves nothing
    // in the scene.
    if (go) engine::DestroyImmediate(go);
    throw newException("Alert Load Fail");
  }
  engine::DontDestroyOnLoad(go);
  // Closed until the first Show.
  go->SetActive(false);
  instance = alert;
  return alert;
}

void Alert::Awake() {
  auto bind = [this](const engine::Ref<engine::Button>& button, void (Alert::*handler)()) {
    if (!button) return;
    // Removing first keeps a handler from being registered twice, which would run it twice per
    // click.
    button->onClick.Remove(this, handler);
    button->onClick.Add(this, handler);
  };
  bind(btnYes, &Alert::OnButton_btnYes);
  bind(btnNo, &Alert::OnButton_btnNo);
  bind(btnOption, &Alert::OnButton_btnOption);
}

Alert* Alert::Show(const std::string& title, const std::string& text, AlertAction alertAction, AlertType type,
                   const std::string& /*iconName*/, OptionAction optionAction, const std::string& optionText) {
  Alert* alert = instance();
  alert->AdaptCanvas();
  alert->OpenAlert(title, text, std::move(alertAction), type, std::move(optionAction), optionText);
  return alert;
}

Alert* Alert::Show(const std::string& title, const std::string& text, const std::string& yesTxt,
                   const std::string& noTxt, AlertAction alertAction, AlertType type, OptionAction optionAction,
                   const std::string& optionText) {
  Alert* alert = Show(title, text, std::move(alertAction), type, "", std::move(optionAction), optionText);
  // Has to follow Show, which sets both labels to their defaults. An empty text keeps the default.
  if (!yesTxt.empty()) SetButtonText(alert->btnYes, yesTxt);
  if (!noTxt.empty()) SetButtonText(alert->btnNo, noTxt);
  return alert;
}

Alert* Alert::Show(const std::string& title, const std::string& text, AlertType type, const std::string& iconName) {
  return Show(title, text, AlertAction(), type, iconName, nullptr, "");
}

Alert* Alert::ShowYesNoAction(const std::string& title, const std::string& description, const std::string& yesText,
                              const std::string& noText, engine::Action<> yesAction, engine::Action<> noAction,
                              AlertType type) {
  Alert* alert = Show(title, description, yesText, noText, AlertAction(), type, nullptr, "");
  // Set after Show because OpenAlert clears both actions; set earlier, they would be lost.
  if (yesAction) OnButtonYesAction = std::move(yesAction);
  if (noAction) OnButtonNoAction = std::move(noAction);
  return alert;
}

void Alert::AdaptCanvas() {
  if (engine::Screen::isPortrait()) {
    auto* mine = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
    // The scene's scaling is copied so the box matches it in portrait. If either scaler is
    // missing, the settings stay as they are.
    if (engine::CanvasScaler* scene = SceneScaler(); mine && scene) {
      mine->SetUiScaleMode(scene->uiScaleMode());
      mine->SetReferenceResolution(scene->referenceResolution());
      mine->SetScreenMatchMode(scene->screenMatchMode());
      mine->SetMatchWidthOrHeight(scene->matchWidthOrHeight());
    }
  } else {
    SetLandscapeScaler();
  }
}

void Alert::SetLandscapeScaler() {
  auto* mine = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
  if (!mine) return;
  mine->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
  mine->SetScaleFactor(1);
  mine->SetReferencePixelsPerUnit(100);
}

void Alert::OpenAlert(const std::string& title, const std::string& text, AlertAction alertAction, AlertType type,
                      OptionAction optionAction, const std::string& optionText) {
  // Kept on purpose: an alert still open that is replaced answers "closed", so whoever waits on
  // it goes on, and none of its button actions may run for the new one. An action that records
  // or acts on that answer checks isReplacing().
  AlertAction replaced = std::exchange(_alertAction, nullptr);
  _optionAction = nullptr;
  OnButtonYesAction = nullptr;
  OnButtonNoAction = nullptr;
  if (replaced) {
    // Raised just for the length of the old alert's answer, so that its action can tell being
    // replaced from being closed by the user.
    _replacing = true;
    engine::Guarded([&] { replaced(false); });
    _replacing = false;
  }
  // Marks a new showing; handlers that began under the old number will leave the box open.
  ++shown_;

  // Listed once, on top, however often it is shown.
  Unlist();
  UIPopup::Open();

  if (lbTitle) lbTitle->SetText(title.empty() ? Lt::text("NOTICE") : title);
  if (lbText) lbText->SetText(text);
  SetButtonText(btnOption, optionText);

  _alertAction = std::move(alertAction);
  _optionAction = std::move(optionAction);
  // The option button appears only when there is an action for it, whatever its text.
  Shown(btnOption, static_cast<bool>(_optionAction));
  Shown(btnYes, true);
  Shown(btnNo, type == AlertType::YesNo);
  SetButtonText(btnYes, Lt::text("OK"));
  SetButtonText(btnNo, Lt::text("CANCEL"));
  _isOpened = true;
}

void Alert::OnButton_btnYes() {
  // Example: the count is 4 at the click and a callback shows the next alert, making it 5. The
  // numbers differ, so Close is skipped and the new alert stays.
  const std::uint64_t shown = shown_;
  // Taken out before it runs, so neither Close nor a Show from within the callback can answer the
  // same alert again. The "no" action is also dropped before the callbacks, since clearing it
  // later would wipe one set for the next alert.
  AlertAction action = std::exchange(_alertAction, nullptr);
  engine::Action<> yes = std::exchange(OnButtonYesAction, nullptr);
  OnButtonNoAction = nullptr;
  if (action) engine::Guarded([&] { action(true); });
  if (yes) engine::Guarded([&] { yes(); });
  // A callback that showed the next alert keeps the box open for it.
  if (shown_ == shown) Close();
}

void Alert::OnButton_btnNo() {
  const std::uint64_t shown = shown_;
  AlertAction action = std::exchange(_alertAction, nullptr);
  engine::Action<> no = std::exchange(OnButtonNoAction, nullptr);
  OnButtonYesAction = nullptr;
  if (action) engine::Guarded([&] { action(false); });
  if (no) engine::Guarded([&] { no(); });
  if (shown_ == shown) Close();
}

void Alert::OnButton_btnOption() {
  const std::uint64_t shown = shown_;
  // The alert's own action is left in place here, so Close then answers it with false.
  OptionAction option = std::exchange(_optionAction, nullptr);
  if (option) engine::Guarded([&] { option(); });
  if (shown_ == shown) Close();
}

void Alert::Close() {
  const std::uint64_t shown = shown_;
  _isOpened = false;
  _optionAction = nullptr;
  // Still set if no button answered, as when the box is closed from outside; after "yes" or "no"
  // it is already empty and nothing is called twice.
  AlertAction action = std::exchange(_alertAction, nullptr);
  OnButtonYesAction = nullptr;
  OnButtonNoAction = nullptr;
  if (action) engine::Guarded([&] { action(false); });
  // The answer itself showed a new alert, so the box must not be hidden under it, nor counted as
  // closed.
  if (shown_ != shown) return;
  ++closed_;
  // Undoes the portrait scaling that AdaptCanvas copied from the scene.
  if (engine::Screen::isPortrait()) SetLandscapeScaler();
  UIPopup::Close();
}

engine::Routine Alert::WaitForAlert() {
  // The open flag alone would miss an alert that closes and is followed by another between two
  // checks; the changed count catches that. Replacing an open alert does not raise the count, so
  // the wait then goes on through the new one.
  const std::uint64_t closed = closed_;
  co_await engine::Until([closed] { return !_isOpened || closed_ != closed; });
}

std::string Alert::ButtonText(const engine::Button* button) {
  if (!button) return {};
  auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true);
  return label ? label->text() : std::string();
}

void Alert::SetButtonText(const engine::Ref<engine::Button>& button, const std::string& text) {
  if (!button) return;
  if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

// A box that is no longer the shared one must not clear the flag of its successor, while an empty
// reference means there is no successor.
void Alert::OnDestroy() {
  // With the box gone nothing is open, whatever it showed (an engine that ends mid-alert).
  if (Instance().get() == this || !Instance()) _isOpened = false;
}

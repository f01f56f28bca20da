/*
 * Gives scene objects their shared entry, exit, back-key and deep-link behaviour. SceneLoader
 * calls OnLeave on the old scene and OnEnter on the new one, while Update passes the Escape key
 * through OnBack to the quit check.
 */
#include "app/SceneBase.h"

#include <vector>

#include "app/AppHooks.h"
#include "app/SceneLoader.h"
#include "app/ScreenLoading.h"
#include "engine/device/Application.h"
#include "engine/gui/Dropdown.h"
#include "engine/gui/Input.h"
#include "engine/gui/KeyCode.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "ui/Alert.h"
#include "ui/Atlas.h"
#include "ui/Lt.h"
#include "app/UIBridge.h"
#include "ui/UIPopup.h"

void SceneBase::DeclareFields(engine::FieldList<SceneBase>& f) {
  f.Ref("uiAtlas", &SceneBase::uiAtlas);
  f.Add("isShowQuitPopup", &SceneBase::isShowQuitPopup);
}

void SceneBase::OnEnter() {
  curAtlas = uiAtlas ? uiAtlas : engine::Ref<Atlas>(gameObject()->GetComponentInChildren<Atlas>(true));
  if (AppHooks::enterScene) AppHooks::enterScene(sceneType());
}

// Clearing curScene_ matters to SceneLoader, which waits for it to become non-null again as the
// sign that the new scene has registered.
void SceneBase::OnLeave() {
  curScene_.Reset();
  curAtlas.Reset();
  // Templates the old scene used are loaded again when the next one needs them.
  engine::Resources::ClearCache();
}

void SceneBase::Update() {
  // A drop-down list that closed on this press has used it.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !engine::Dropdown::TookBackKeyThisFrame()) OnBack();
}

bool SceneBase::OnBack() {
  CheckForQuittingApp();
  return true;
}

// The order decides what one press does: a visible overlay swallows it, an open popup uses it up,
// and the quit step runs when neither is there.
bool SceneBase::CheckForQuittingApp() {
  if (ScreenLoading* overlay = screenLoading(); overlay->isShow()) return false;
  if (UIPopup::ClosePopup()) return false;
  QuitStep();
  return true;
}

void SceneBase::QuitStep() {
  if (isShowQuitPopup) {
    Alert::Show(Lt::text("QUIT_APP"), Lt::text("QUIT_CONFIRM"), Lt::text("POPUP_BTN_YES"), Lt::text("POPUP_BTN_NO"),
                [](bool yes) {
                  if (yes) engine::Application::Quit();
                },
                AlertType::YesNo, nullptr, "");
    return;
  }
  // The first press makes the count 1 and starts the reset timer. A second at 0.3 seconds makes it
  // 2 and quits; at 0.7 seconds the count is back to 0, so it counts as a first press.
  ++_backPressCount;
  StartRoutine(CoResetBackPress());
  if (_backPressCount > 1) engine::Application::Quit();
}

engine::Routine SceneBase::CoResetBackPress() {
  co_await engine::Seconds(kBackPressWindow);
  _backPressCount = 0;
}

std::string SceneBase::ProgressDeepLink() {
  std::string link = AppHooks::getDeepLink ? AppHooks::getDeepLink() : std::string();
  std::vector<std::string> segments;
  // Skipped for an empty link, which the loop would otherwise turn into one empty segment.
  if (!link.empty()) {
    std::size_t start = 0;
    while (true) {
      std::size_t slash = link.find('/', start);
      segments.push_back(link.substr(start, slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  // For "a/b" successive calls return "a", "b" and then "End", which resets the depth and empties
  // the link. The depth is static, so a walk started in one scene goes on in the next.
  if (_deepLinkDepth >= 0 && static_cast<std::size_t>(_deepLinkDepth) < segments.size())
    return segments[static_cast<std::size_t>(_deepLinkDepth++)];
  _deepLinkDepth = 0;
  if (AppHooks::setDeepLink) AppHooks::setDeepLink("");
  return "End";
}

void SceneBase::SwitchScene(const SceneType* type) { SceneLoader::Switch(type, false); }

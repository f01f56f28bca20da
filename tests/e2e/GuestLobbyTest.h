#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneBase.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "book/UIBookActivityResult.h"
#include "engine/testing/UiInput.h"
#include "lobby/UIVXBook.h"
#include "tests/support/ActivityHelp.h"
#include "tests/support/AppBackendTest.h"
#include "ui/Alert.h"

namespace apptest {

// The app launched and a new guest signed in, in the lobby with its start-up work done.
class GuestLobbyTest : public AppBackendTest {
 protected:
  static constexpr const char* kGuestButton = "UILogin/goBeforeLogin/btnGuestLogin";

  UILobbyMenu* menu() {
    auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
    return lobby && lobby->uiLobby ? lobby->uiLobby->uiLobbyMenu.get() : nullptr;
  }
  // The first-run tutorial is marked seen unless a test is about it.
  static void MarkMainTutorialSeen() {
    if (Model* model = Model::instance(); model && model->saveData()) model->saveData()->tutorialData.SetBool("Main", true);
  }
  // Every activity type's help, for tests about other things than the first visit's help.
  static void MarkActivityHelpSeen() {
    if (Model* model = Model::instance(); model && model->saveData()) testsupport::MarkActivityHelpSeen(*model->saveData());
  }
  bool SignInAsGuest(bool tutorialSeen = true) {
    if (!Launch()) return false;
    if (tutorialSeen) MarkMainTutorialSeen();
    if (!Tap(kGuestButton)) return false;
    return ReachLobbyReady();
  }
  // An e-mail account signs in from the sign-in page.
  bool SignInAsMember(const std::string& email, const std::string& password) {
    if (!Launch()) return false;
    return SignInOnLoginPage(email, password);
  }
  // From the sign-in choices of a launched app.
  bool SignInOnLoginPage(const std::string& email, const std::string& password) {
    MarkMainTutorialSeen();
    if (!Tap("UILogin/goBeforeLogin/btnLogin")) return false;
    if (!TypeInto("UILogin/UILoginPage/window/inpId", email) ||
        !TypeInto("UILogin/UILoginPage/window/inpPW", password) || !Tap("UILogin/UILoginPage/window/btnLogin"))
      return false;
    return ReachLobbyReady();
  }
  // The lobby is built and its start-up actions have run.
  bool ReachLobbyReady() {
    bool ok = StepUntilReal([&] {
      auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
      return lobby && lobby->isInit && menu() && !menu()->isRunningActions();
    });
    if (!ok) {
      auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
      ADD_FAILURE() << "scene " << (SceneBase::curScene() ? SceneBase::curScene()->gameObject()->name : "none")
                    << " lobby " << (lobby != nullptr) << " init " << (lobby && lobby->isInit) << " menu "
                    << (menu() != nullptr) << " running " << (menu() && menu()->isRunningActions()) << " alert "
                    << (AlertShown() ? AlertText() : "");
    }
    return ok;
  }
  // After a relaunch: the same device's guest again.
  bool EnterLobbyAgain() {
    if (!Tap(kGuestButton)) return false;
    return StepUntilReal([&] {
      auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
      return lobby && lobby->isInit && menu() && !menu()->isRunningActions();
    });
  }
  // The lobby's book page.
  UIVXBook* page() {
    UILobbyMenu* m = menu();
    return m ? m->uiBook.get() : nullptr;
  }
  // The book page's result screen, once shown and the overlay gone, closed by the back key.
  bool CloseResult() {
    UIBookActivityResult* result = page() ? page()->uiActiResult.get() : nullptr;
    if (!result || !StepUntilReal([&] { return result->isShown() && !OverlayUp(); })) return false;
    engine::testing::PressBack();
    StepFramesReal(2);
    return !result->isShown();
  }
  // The scores the backend has recorded for an activity type, in order.
  std::vector<int> ScoresOf(const std::string& type) const {
    std::vector<int> scores;
    for (const auto& r : server->backend().results().List())
      if (r.activityType == type) scores.push_back(r.score);
    return scores;
  }
  // Downloads the cover's book through its button and both alerts.
  bool Download(UIQNBookCover* cover) {
    if (!Tap(cover->btnDown->gameObject()) || !TapAlertYes()) return false;
    if (!StepUntilReal([&] { return !cover->stopDownBook.IsRunning() && AlertShown(); }, 30)) return false;
    return TapAlertYes();
  }
};

}  // namespace apptest

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "devserver/Server.h"
#include "engine/testing/EngineTest.h"
#include "platform/AnalyticsService.h"
#include "platform/DesktopPushService.h"

namespace engine {
class GameObject;
}
class SceneBase;

namespace apptest {

// The whole app in this process, as a learner starts it, against the development backend on a
// free loopback port: the shipped settings with every host pointed at the backend and its test
// CA trusted, the shipped scenes and templates, and the preferences in a real file in the test's
// data folder, so that a relaunch (a new engine on the same file) finds what the last run saved.
class AppBackendTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the login scene as the app's start does; true once the scene has finished its own
  // start-up (the sign-in choices are up, or a re-login has begun).
  bool Launch(double seconds = 10);
  // Ends this run (the preferences are saved, the engine and every object go) and launches again
  // with a new engine on the same data folder and preference file; with freshPreferences the
  // file is emptied first, as on a device whose app data was cleared.
  bool Relaunch(double seconds = 10, bool freshPreferences = false);

  // Steps frames with a little real time each, so the backend can answer, until pred holds;
  // false after about `seconds` of real time.
  bool StepUntilReal(const std::function<bool()>& pred, double seconds = 10);
  void StepFramesReal(int n);

  // The current scene's object, and an object found by path below it.
  static SceneBase* scene();
  // The scene of that name is entered and no switch is under way.
  static bool InScene(const std::string& sceneName);
  static engine::GameObject* Find(const std::string& path);
  // Clicks the object through the event system, as a finger would; false when it was not hit.
  static bool Tap(const std::string& path);
  static bool Tap(engine::GameObject* go);
  // Selects a text field with a tap and types the text in place of what it held.
  static bool TypeInto(const std::string& path, const std::string& text);

  static bool AlertShown();
  static std::string AlertTitle();
  static std::string AlertText();
  static bool TapAlertYes();
  static bool TapAlertOption();
  static bool OverlayUp();

  int EventCount(const std::string& name) const;
  std::filesystem::path prefsFile() const;

  // Shared by the program's tests; emptied before each.
  devserver::Server* server = nullptr;
  std::shared_ptr<platform::DesktopPushService> push;
  std::shared_ptr<platform::DesktopAnalyticsService> analytics;

 private:
  // What a fresh start of the process would have.
  void ResetAppState();
  void InstallPreferences();
};

}  // namespace apptest

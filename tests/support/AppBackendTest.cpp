/*
 * Runs the app and its backend in one process and drives the app frame by frame from the test's
 * thread. SetUp works in a chain: the default settings give the backend its token key, the started
 * backend gives its port and CA file back to the settings, and only then are the app's statics
 * reset and its components registered. Relaunch swaps the engine and the preference store but
 * keeps the backend, the settings and the platform services. Replies arrive over real sockets, so
 * waiting means stepping frames with short sleeps between them.
 */
#include "tests/support/AppBackendTest.h"

#include <chrono>
#include <thread>

#include "account/Login.h"
#include "account/SignManager.h"
#include "account/SignInDriver.h"
#include "account/UILoginButton.h"
#include "app/AppComponents.h"
#include "app/GD.h"
#include "app/SceneBase.h"
#include "app/SceneLoader.h"
#include "app/ScreenLoading.h"
#include "app/Settings.h"
#include "book/UIActiBtnPoolBase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/InputField.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/FilePreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Files.h"
#include "engine/testing/UiInput.h"
#include "engine/web/WebClient.h"
#include "net/Address.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"

namespace apptest {

namespace {

// One backend for the program, emptied before each test: its certificates take a while to make,
// and stopping it waits for the connections the app's web client keeps open.
devserver::Server& SharedServer(const std::string& tokenKey) {
  // Constructed before the server, so at exit it is destroyed after it, and the server never
  // outlives its data folder.
  static engine::testing::TempFolder folder("quendle-app-backend");
  // The lambda runs on the first call only. A tokenKey passed by a later call has no effect, so
  // the tests of one program have to share one key.
  static std::unique_ptr<devserver::Server> server = [&] {
    devserver::Server::Options options;
    options.dataFolder = folder.path();
    options.tokenKey = tokenKey;
    options.passwordIterations = 1000;
    // Made once for every test program on this machine.
    options.videoFolder = std::filesystem::temp_directory_path() / "quendle-test-videos";
    auto s = std::make_unique<devserver::Server>(options);
    s->Start(0);
    return s;
  }();
  return *server;
}

}  // namespace

void AppBackendTest::SetUp() {
  EngineTest::SetUp();
  InstallPreferences();

  Settings::Clear();
  Settings::LoadDefaults();
  // Needs the defaults loaded just above, since the key comes from them. The port and CA path are
  // known only once the server runs, so they are written to the settings afterwards.
  server = &SharedServer(Settings::Get("secret.tokenSigningKey"));
  server->ResetControls();
  Settings::Set("dev.port", std::to_string(server->port()));
  Settings::Set("tls.caBundle", server->caFile().string());
  engine::WebClient::Get().SetCaBundle(Settings::Get("tls.caBundle"));

  push = std::make_shared<platform::DesktopPushService>(platform::DependencyStatus::Available,
                                                        std::chrono::milliseconds(5));
  platform::PushService::Install(push);
  analytics = std::make_shared<platform::DesktopAnalyticsService>();
  platform::AnalyticsService::Install(analytics);
  ResetAppState();
  RegisterAppComponents();
}

void AppBackendTest::TearDown() {
  // The push service is still null here if SetUp stopped before making it.
  if (push) push->WaitForChecks();
  EngineTest::TearDown();
  // Comes after the engine is torn down, as in Relaunch, so that the app's objects are gone before
  // the statics they use are cleared.
  ResetAppState();
  platform::PushService::Install(nullptr);
  platform::AnalyticsService::Install(nullptr);
  engine::WebClient::Get().SetCaBundle({});
  Settings::Clear();
}

void AppBackendTest::InstallPreferences() {
  engine::PlayerPrefs::Install(std::make_unique<engine::FilePreferenceStore>(prefsFile().string()));
}

std::filesystem::path AppBackendTest::prefsFile() const { return dataDir() / "data" / "prefs.bin"; }

// These values are static and outlive an engine, so replacing engine_ alone would carry them into
// the next run. New static state in the app needs a line here too.
void AppBackendTest::ResetAppState() {
  UIPopup::ClearPopup();
  UIActiBtnPoolBase::SwitchSceen();
  Lt::Reset();
  Address::Reset();
  GD::constanceTable.clear();
  SceneBase::_deepLinkDepth = 0;
  // A fresh process has the real sign-in driver, which the app installs with its components.
  SignManager::Install();
  Login::isInternetReachable = nullptr;
  UILoginButton::OnDoingWithExitingMailLogin.Clear();
  engine::Resources::SetRoot(QUENDLE_RESOURCE_DIR);
  engine::Resources::ClearCache();
  // A new process has no cookies of the last one.
  engine::WebClient::Get().ClearCookies();
}

bool AppBackendTest::Launch(double seconds) {
  if (!engine::SceneManager::LoadSceneAsync("Login")) return false;
  return StepUntilReal(
      [] {
        // The cast gives null both when there is no scene and when another scene is current, so
        // either simply keeps the wait going.
        auto* login = dynamic_cast<Login*>(SceneBase::curScene());
        return login && login->isInit;
      },
      seconds);
}

bool AppBackendTest::Relaunch(double seconds, bool freshPreferences) {
  if (push) push->WaitForChecks();
  engine_->Step(kFrame);
  // Saved while the old engine still exists. The file is removed only after this save, or the save
  // would bring the old values back, and before the new store is installed. Removing a file that
  // does not exist is no error.
  engine::PlayerPrefs::Save();
  engine_.reset();
  ResetAppState();
  if (freshPreferences) std::filesystem::remove(prefsFile());
  InstallPreferences();
  engine_ = std::make_unique<engine::Engine>();
  engine_->SetAudio(engine::AudioSystem::CreateVirtual());
  return Launch(seconds);
}

bool AppBackendTest::StepUntilReal(const std::function<bool()>& pred, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock: if it already holds, the result is true with no
  // frame stepped, even with seconds at 0. A condition that first holds after the last step still
  // counts.
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    engine_->Step(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

// Real time grows with the count: 200 frames sleep for at least 100 ms in total, besides the work
// of the frames.
void AppBackendTest::StepFramesReal(int n) {
  for (int i = 0; i < n; ++i) {
    engine_->Step(kFrame);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

SceneBase* AppBackendTest::scene() { return SceneBase::curScene(); }

bool AppBackendTest::InScene(const std::string& sceneName) {
  SceneBase* s = SceneBase::curScene();
  // Entered, and the loading screen of the switch is gone.
  return s && s->isInit && s->sceneType().name == sceneName && !SceneLoader::instance()->isLoading();
}

engine::GameObject* AppBackendTest::Find(const std::string& path) {
  SceneBase* s = SceneBase::curScene();
  // Null without a scene, which Tap and TypeInto turn into false.
  return s ? s->gameObject()->Find(path) : nullptr;
}

bool AppBackendTest::Tap(const std::string& path) { return Tap(Find(path)); }

bool AppBackendTest::Tap(engine::GameObject* go) { return go && engine::testing::Click(go); }

bool AppBackendTest::TypeInto(const std::string& path, const std::string& text) {
  engine::GameObject* go = Find(path);
  auto* field = go ? go->GetComponent<engine::InputField>() : nullptr;
  if (!field || !Tap(go)) return false;
  // What the field held is erased first, key by key.
  engine::testing::Type(std::string(field->text().size(), '\b') + text);
  // Reading the field back makes the result false when the field dropped or changed some of the
  // keys.
  return field->text() == text;
}

bool AppBackendTest::AlertShown() { return Alert::isOpened(); }
// This and the next three go straight to the one alert instance, so they rely on it existing.
std::string AppBackendTest::AlertTitle() { return Alert::instance()->lbTitle->text(); }
std::string AppBackendTest::AlertText() { return Alert::instance()->lbText->text(); }
bool AppBackendTest::TapAlertYes() { return Tap(Alert::instance()->btnYes->gameObject()); }
bool AppBackendTest::TapAlertOption() { return Tap(Alert::instance()->btnOption->gameObject()); }
bool AppBackendTest::OverlayUp() { return HBBehaviour::screenLoading()->isShow(); }

int AppBackendTest::EventCount(const std::string& name) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise. Relaunch keeps the same analytics object,
  // so events from before a relaunch are counted too.
  for (const auto& e : analytics->events()) n += e.name == name;
  return n;
}

}  // namespace apptest

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/GD.h"
#include "app/Model.h"
#include "app/Settings.h"
#include "devserver/Server.h"
#include "engine/device/Application.h"
#include "engine/json/Json.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "engine/testing/UiInput.h"
#include "engine/web/WebClient.h"
#include "net/Address.h"
#include "platform/AnalyticsService.h"
#include "platform/DesktopPushService.h"
#include "tests/support/ShellTest.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

namespace model_test {

// A JSON text's characters: the reader keeps escapes other than \uXXXX as written.
inline std::string Unescaped(const engine::json::Value* v) {
  if (!v) return "<missing>";
  const std::string_view raw = v->StoredText();
  if (!v->IsRawText()) return std::string(raw);
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\' || i + 1 == raw.size()) {
      out += raw[i];
      continue;
    }
    const char e = raw[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      default: out += e;
    }
  }
  return out;
}

// The app model against the development backend, running in this process on a free port: the
// settings point every host at it and the web client trusts its test CA. The login scene is a
// small test scene; the model is made in it as the login scene carries it.
//
// One backend serves a whole suite, reset before each test: the shared web client keeps its
// connections open, and a backend waits for idle connections when it stops.
class ModelFixture : public shelltest::ShellTest {
 protected:
  static const std::filesystem::path& ServerFolder() {
    static engine::testing::TempFolder folder("quendle-model-backend");
    return folder.path();
  }

  static void SetUpTestSuite() {
    Settings::Clear();
    Settings::LoadDefaults();
    devserver::Server::Options options;
    options.dataFolder = ServerFolder();
    options.tokenKey = Settings::Get("secret.tokenSigningKey");
    options.passwordIterations = 1000;
    suiteServer() = std::make_unique<devserver::Server>(options);
    suiteServer()->Start(0);
    Settings::Clear();
  }
  static void TearDownTestSuite() {
    suiteServer()->Stop();
    suiteServer().reset();
  }
  static std::unique_ptr<devserver::Server>& suiteServer() {
    static std::unique_ptr<devserver::Server> s;
    return s;
  }

  void SetUp() override {
    ShellTest::SetUp();
    Settings::Clear();
    Settings::LoadDefaults();
    server = suiteServer().get();
    server->ResetControls();
    Settings::Set("dev.port", std::to_string(server->port()));
    engine::WebClient::Get().SetCaBundle(server->caFile());
    Address::Reset();
    GD::constanceTable.clear();

    push = std::make_shared<platform::DesktopPushService>(pushStatus, std::chrono::milliseconds(20));
    platform::PushService::Install(push);
    analytics = std::make_shared<platform::DesktopAnalyticsService>();
    platform::AnalyticsService::Install(analytics);
    StartInLogin();
  }

  void TearDown() override {
    if (push) push->WaitForChecks();
    ShellTest::TearDown();
    platform::PushService::Install(nullptr);
    platform::AnalyticsService::Install(nullptr);
    engine::WebClient::Get().SetCaBundle({});
    GD::constanceTable.clear();
    Address::Reset();
    Settings::Clear();
  }

  // A model made as the login scene makes it: on an object of its own.
  Model* CreateModel(const std::string& name = "Model") {
    engine::GameObject* go = engine::GameObject::Create(name);
    return go->AddComponent<Model>();
  }

  // Steps frames, giving the backend and the push service's thread time to answer, until pred
  // holds; false after about `seconds` of real time.
  bool StepUntilReal(const std::function<bool()>& pred, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Starts the start-up sequence as the login scene does and steps until it has ended; false
  // when it is still running after the time given.
  bool RunLoadGame(Model* model, double seconds = 10) {
    engine::RoutineHandle handle = model->StartRoutine(model->LoadGame());
    return StepUntilReal([&] { return !handle.IsRunning(); }, seconds);
  }
  engine::RoutineHandle StartLoadGame(Model* model) { return model->StartRoutine(model->LoadGame()); }

  static void SetVersionList(devserver::Server& s, const std::string& list) {
    s.content().SetConstant("QN_VERSION_INFO", "STR", std::string(R"({"version_list":)") + list + "}");
  }

  // The box is made first: its open flag outlives the engine of an earlier test.
  static bool AlertShown() {
    Alert* alert = Alert::instance();
    return Alert::isOpened() && alert->gameObject()->activeInHierarchy();
  }
  static std::string AlertText() { return Alert::instance()->lbText->text(); }
  static std::string AlertTitle() { return Alert::instance()->lbTitle->text(); }
  static bool NoButtonShown() {
    Alert* alert = Alert::instance();
    return alert->btnNo && alert->btnNo->gameObject()->activeInHierarchy();
  }
  static bool ClickYes() { return engine::testing::Click(Alert::instance()->btnYes->gameObject()); }
  static bool ClickNo() { return engine::testing::Click(Alert::instance()->btnNo->gameObject()); }

  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics->events()) n += e.name == name;
    return n;
  }

  platform::DependencyStatus pushStatus = platform::DependencyStatus::Available;
  devserver::Server* server = nullptr;
  std::shared_ptr<platform::DesktopPushService> push;
  std::shared_ptr<platform::DesktopAnalyticsService> analytics;
};

}  // namespace model_test

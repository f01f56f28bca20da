/*
 * Drives the transport's failure alerts through the real alert box, with a local HTTPS server
 * giving the replies. Each test sends a request, steps frames until the alert opens, answers it,
 * and then checks the waiter and what the answer led to. The server's port has to reach the
 * settings before Address::Init, and the connection needs its client and save data before the
 * first Send.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/HBBehaviour.h"
#include "app/SaveData.h"
#include "app/ScreenLoading.h"
#include "app/Settings.h"
#include "engine/device/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "engine/testing/UiInput.h"
#include "engine/web/WebClient.h"
#include "net/Address.h"
#include "net/AlertNetUi.h"
#include "net/GSConn.h"
#include "net/packets/AccountPackets.h"
#include "tests/support/HttpsServer.h"
#include "tests/support/ShellTest.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

namespace {

// The transport's alerts on the real alert box, answered by clicks and the back key.
class AlertNetUiTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Static, so the certificate folder outlives a single test and every fixture in this process
    // uses the same one.
    static engine::testing::TempFolder certs("quendle-alertnetui-certs");
    server = std::make_unique<testsupport::HttpsServer>(certs.path());
    Settings::Clear();
    // The port is known only once the server exists, and Init must run after this line to build
    // addresses that point at it.
    Settings::Set("dev.port", std::to_string(server->port()));
    Address::Reset();
    Address::Init();
    client = std::make_unique<engine::WebClient>();
    client->SetCaBundle(server->certificates().caCert);
    // The engine system keeps this raw pointer, so the client has to live for as long as the
    // engine can step.
    engine::WebClient* polled = client.get();
    engine_->AddSystem(engine::FramePhase::Web, [polled](double) { polled->Poll(); });
    // Counts sign-outs instead of performing them, so a test can tell which error-level action
    // ran.
    ui.signOut = [this] { ++signOuts; };
    NetContext::SetUi(&ui);
    ASSERT_TRUE(StartInLogin());
    save = std::make_unique<SaveData>();
    engine::GameObject* go = engine::GameObject::Create("GSConn");
    // Keeps the connection alive if a scene change happens while a request is out.
    engine::DontDestroyOnLoad(go);
    conn = go->AddComponent<GSConn>();
    conn->SetWebClient(client.get());
    conn->Init(save.get());
  }
  void TearDown() override {
    // The ui member is detached first, then the shell is torn down while client and server still
    // exist, because its web system polls the client.
    NetContext::SetUi(nullptr);
    ShellTest::TearDown();
    client.reset();
    server.reset();
    Address::Reset();
    Settings::Clear();
  }

  // Each pass advances one frame of engine time and sleeps a real millisecond, which gives the
  // server's threads time to answer. After maxFrames it gives up and returns the predicate's final
  // value.
  bool StepUntilReal(const std::function<bool()>& pred, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !pred(); ++i) {
      engine_->Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }

  static Alert* box() { return Alert::instance(); }
  // False for a missing button, and also for one hidden through a parent object.
  static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }

  std::unique_ptr<testsupport::HttpsServer> server;
  std::unique_ptr<engine::WebClient> client;
  std::unique_ptr<SaveData> save;
  AlertNetUi ui;
  int signOuts = 0;
  GSConn* conn = nullptr;
};

TEST_F(AlertNetUiTest, RetryAlertAsksAndItsRetryButtonResends) {
  server->ReplyText("/ZDContents/getRoomInfo", 500, "down");
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_GetRoomInfo>());
  ASSERT_TRUE(StepUntilReal([] { return Alert::isOpened(); }));
  EXPECT_EQ(box()->lbTitle->text(), Lt::text("NOTICE"));
  EXPECT_EQ(box()->lbText->text(), Lt::text("NETWORK_ERROR"));
  EXPECT_EQ(Alert::ButtonText(box()->btnYes), Lt::text("RETRY"));
  EXPECT_EQ(Alert::ButtonText(box()->btnNo), Lt::text("CANCEL"));
  EXPECT_FALSE(HBBehaviour::screenLoading()->isShow()) << "nothing covers the alert";

  // The good reply has to be in place before the click, because the resent request goes to the
  // same path.
  server->ReplyText("/ZDContents/getRoomInfo", 200, R"({"result":{"code":0,"data":{}}})", "application/json");
  ASSERT_TRUE(engine::testing::Click(box()->btnYes->gameObject()));
  EXPECT_FALSE(Alert::isOpened());
  // The click itself takes the overlay hold again, before any further frame has run.
  EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 1);
  ASSERT_TRUE(StepUntilReal([&] { return !waiter->bWait; }));
  EXPECT_FALSE(waiter->isError());
  // The failed attempt and the retry.
  EXPECT_EQ(server->Requests().size(), 2u);
  EXPECT_EQ(signOuts, 0);
}

TEST_F(AlertNetUiTest, BackKeyOnTheRetryAlertCancelsAndRunsTheErrorLevelAction) {
  server->ReplyText("/ZDUsers/getCharList", 500, "down");
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_GetCharList>());
  ASSERT_TRUE(StepUntilReal([] { return Alert::isOpened(); }));
  engine::testing::PressBack();
  // A short limit of five frames, so a back key that is ignored fails quickly here.
  ASSERT_TRUE(StepUntilReal([] { return !Alert::isOpened(); }, 5));
  EXPECT_TRUE(waiter->failed());
  // This request's error level leads to a sign-out on cancel, unlike the retry test above, where
  // the count stays at zero.
  EXPECT_EQ(signOuts, 1);
  EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(AlertNetUiTest, QuitAlertHasOneButtonThatQuits) {
  // HTTP succeeds and the failure sits in the result code. The message is empty, so the text
  // checked below cannot come from the reply.
  server->ReplyText("/ZDContents/getRoomInfo", 200, R"({"result":{"code":23,"message":"","data":{}}})",
                    "application/json");
  engine::Ref<PacketWaiter> waiter = conn->Send(std::make_shared<CS_GetRoomInfo>());
  ASSERT_TRUE(StepUntilReal([] { return Alert::isOpened(); }));
  EXPECT_EQ(box()->lbText->text(), "You are signed in from another device.\bExit the app.");
  EXPECT_TRUE(Shown(box()->btnYes));
  EXPECT_FALSE(Shown(box()->btnNo));
  ASSERT_TRUE(engine::testing::Click(box()->btnYes->gameObject()));
  // The waiter fails as well, so a caller still waiting on it is not left hanging while the app
  // quits.
  EXPECT_TRUE(waiter->failed());
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

}  // namespace

/*
 * Runs the account calls end to end: typed requests go out through GSConn and a real web client to
 * a development backend started inside the test. The fixture starts the server, points the
 * addresses at its port and has the engine poll the client in each frame. Call sends one request
 * and steps the engine until its waiter is done, so a test reads as a plain sequence of calls.
 * Later calls build on the session and the user that earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/SaveData.h"
#include "app/Settings.h"
#include "devserver/Server.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Files.h"
#include "engine/web/WebClient.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/SessionCookie.h"
#include "net/packets/AccountPackets.h"
#include "tests/net/NetTestSupport.h"

namespace {

// The account calls as the sign-in screens make them, through the transport, against the
// development backend.
class AccountFlowTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Settings::Clear();
    // A function-local static is built once, so all tests in this process share the folder, while
    // each gets its own Server.
    static engine::testing::TempFolder data("quendle-accountflow");
    devserver::Server::Options options;
    options.dataFolder = data.path();
    options.tokenKey = Settings::Get("secret.tokenSigningKey");
    options.passwordIterations = 1000;
    backend = std::make_unique<devserver::Server>(options);
    // Port 0 lets the system pick a free port. The number is known only after Start, so the
    // setting and the addresses have to follow it.
    backend->Start(0);
    backend->ResetControls();
    Settings::Set("dev.port", std::to_string(backend->port()));
    Address::Reset();
    Address::Init();
    client = std::make_unique<engine::WebClient>();
    // Makes the client accept the certificate of the local backend.
    client->SetCaBundle(backend->caFile());
    // The engine's system keeps this raw pointer, so the client must live until the engine has
    // been torn down.
    engine::WebClient* polled = client.get();
    engine_->AddSystem(engine::FramePhase::Web, [polled](double) { polled->Poll(); });
    save = std::make_unique<SaveData>();
    engine::GameObject* go = engine::GameObject::Create("GSConn");
    // Keeps the connection alive when a scene is loaded.
    engine::DontDestroyOnLoad(go);
    conn = go->AddComponent<GSConn>();
    conn->SetWebClient(client.get());
    conn->Init(save.get());
  }
  void TearDown() override {
    // The engine goes first because its web system and the connection still point at the client;
    // only then may the client and the backend be released.
    EngineTest::TearDown();
    client.reset();
    backend.reset();
    Address::Reset();
    Settings::Clear();
  }

  // Sends and waits as a screen does; the typed reply, or null when the waiter failed.
  template <class Reply>
  std::shared_ptr<Reply> Call(std::shared_ptr<ReqPacket> request) {
    engine::Ref<PacketWaiter> waiter = conn->Send(std::move(request));
    // Replies arrive only while the engine steps, because the client is polled there. The short
    // sleep gives the backend time to answer, and 3000 rounds limit the wait to a little over
    // three seconds.
    for (int i = 0; i < 3000 && waiter->bWait; ++i) {
      engine_->Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(waiter->bWait) << "no reply";
    // The error reply itself is not returned, so a test that needs its code has to wait by hand.
    if (waiter->isError()) return nullptr;
    return waiter->GetPacket<Reply>();
  }

  std::unique_ptr<devserver::Server> backend;
  std::unique_ptr<engine::WebClient> client;
  std::unique_ptr<SaveData> save;
  net_test::ScopedNet net;
  // Owned by its GameObject and never deleted here.
  GSConn* conn = nullptr;
};

TEST_F(AccountFlowTest, RegisterMakeACharacterSignInAgainAndOut) {
  auto check = Call<SC_ServerCheck>(std::make_shared<CS_ServerCheck>());
  ASSERT_TRUE(check);
  EXPECT_EQ(check->connCountry, "KR");
  EXPECT_EQ(check->status, ServerStatus::None);
  EXPECT_FALSE(Address::termsPlayUri.empty());

  auto reg = std::make_shared<CS_Register>();
  reg->type = LoginType::Email;
  reg->uid = "kid@example.com";
  reg->email = "kid@example.com";
  // The characters &, =, + and % all have a meaning in form text, so this password arrives intact
  // only if it is encoded.
  reg->pw = "p&ss=1+%";
  reg->termsJson = *JSONObject::Parse(R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1})");
  auto registered = Call<SC_Register>(reg);
  ASSERT_TRUE(registered);
  ASSERT_FALSE(registered->uid.empty());
  EXPECT_EQ(registered->email, "kid@example.com");
  EXPECT_TRUE(conn->hasCookie);
  EXPECT_EQ(conn->auth.key, "XRSESSION");
  // A newly built SaveData reads what was stored, which shows that the session was written without
  // a separate save.
  EXPECT_EQ(SaveData().authSession, conn->auth) << "the session is saved at once";
  const auto account = backend->accounts().FindByUserNo(registered->uid);
  ASSERT_TRUE(account);
  // An e-mail registration sends the e-mail as its device id, though udid was never set here.
  EXPECT_EQ(account->udid, "kid@example.com");

  // From here on requests name this user; the reply alone does not sign the test's net state in.
  net.SignIn(registered->uid);
  auto list = std::make_shared<CS_GetCharList>();
  list->language = "ko";
  auto none = Call<SC_GetCharList>(list);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->avataList.empty());

  auto create = std::make_shared<CS_CreateCharacter>();
  create->sex = "M";
  auto created = Call<SC_CreateCharacter>(create);
  ASSERT_TRUE(created);
  ASSERT_TRUE(created->newAvatar);
  EXPECT_GT(created->newAvatar->id, 0);
  EXPECT_EQ(created->newAvatar->deco->sex, SexType::M);
  // Set by hand, so that later requests also carry the character's id.
  net.state.curAvatar = NetAvatar{created->newAvatar->id, created->newAvatar->isAcademyUser()};

  // Sends the same request object a second time; its text is made anew and now includes the
  // character.
  auto one = Call<SC_GetCharList>(list);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->avataList.size(), 1u);
  EXPECT_EQ(one->avataList[0].id, created->newAvatar->id);
  EXPECT_EQ(one->nation, "KR");

  auto session = std::make_shared<CS_SessionLogin>();
  // The stored data may carry a ";" and attributes, and the request takes the bare value.
  session->session = SessionCookie::LoginValue(conn->auth.data);
  // Copied before the call, since the reply overwrites conn->auth.
  const std::string before = conn->auth.data;
  auto again = Call<SC_SessionLogin>(session);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->uid, registered->uid);
  EXPECT_NE(conn->auth.data, before) << "the new session replaces the old";

  auto out = Call<SC_Logout>(std::make_shared<CS_Logout>());
  ASSERT_TRUE(out);
  EXPECT_TRUE(conn->jwt().empty());
}

TEST_F(AccountFlowTest, WrongPasswordShowsTheServersMessageAndNoUserIsLeftToRegistration) {
  backend->accounts().AddEmailAccount("kid@example.com", "right", 1);

  auto wrong = std::make_shared<CS_Login>();
  wrong->type = LoginType::Email;
  wrong->email = "kid@example.com";
  wrong->pwd = "wrong";
  // Null because the waiter failed; the server's own message has already gone to the alert.
  EXPECT_EQ(Call<SC_Login>(wrong), nullptr);
  ASSERT_EQ(net.ui.alerts.size(), 1u);
  EXPECT_EQ(net.ui.alerts[0].text, "The e-mail or the password is wrong.");

  auto nobody = std::make_shared<CS_Login>();
  nobody->type = LoginType::Email;
  nobody->email = "nobody@example.com";
  nobody->pwd = "x";
  // Waits here instead of using Call, which would return null and hide the code 50 checked below.
  engine::Ref<PacketWaiter> waiter = conn->Send(nobody);
  for (int i = 0; i < 3000 && waiter->bWait; ++i) {
    engine_->Step(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  auto reply = waiter->GetPacket<SC_Login>();
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->isError);
  EXPECT_EQ(reply->errCode, 50);
  // The one alert is still that of the wrong password.
  EXPECT_EQ(net.ui.alerts.size(), 1u) << "no alert for an unknown user";

  auto right = std::make_shared<CS_Login>();
  right->type = LoginType::Email;
  right->email = "kid@example.com";
  right->pwd = "right";
  // Neither failure before this may block the right password.
  auto login = Call<SC_Login>(right);
  ASSERT_TRUE(login);
  EXPECT_EQ(login->email, "kid@example.com");
}

TEST_F(AccountFlowTest, GuestSignInMakesANewUser) {
  auto guest = std::make_shared<CS_GuestLogin>();
  guest->uid = "device-42";
  auto first = Call<SC_GuestLogin>(guest);
  ASSERT_TRUE(first);
  // A device id the backend has not seen yet gets a fresh account with its own user number.
  EXPECT_TRUE(first->newUser);
  EXPECT_FALSE(first->uid.empty());
}

}  // namespace

/*
 * Runs the sign-in driver against a loopback server that plays the providers, and checks what it
 * reports and what it sends. A test starts a sign-in, steps a frame and feeds in the plugin's
 * answer as a native message. Depending on that answer the driver calls the provider routes for a
 * token or profile, and its callback fills the reported list. Assertions draw on that list, the
 * requests the server saw and the collected log text. The fixture also replaces process-wide
 * state, which it has to put back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/SignManager.h"
#include "app/MobileManager.h"
#include "app/Settings.h"
#include "devserver/FormFields.h"
#include "devserver/Providers.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "net/FormText.h"
#include "platform/DesktopNativePlugin.h"
#include "platform/NativeMessages.h"
#include "tests/support/TransportTest.h"

namespace {

// One call of the driver's callback. The list's size is therefore the number of reports, and an
// empty list means that no sign-in was completed.
struct Reported {
  std::string uid;
  std::string email;
  LoginType type = LoginType::None;
};

// The driver on a screen object, the real platform bridge with the desktop plugin, the transport
// against a loopback server whose provider paths are answered by the imitation providers.
class SignManagerTest : public transporttest::TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    plugin = std::make_shared<platform::DesktopNativePlugin>();
    platform::NativePlugin::Install(plugin);
    // The message queue outlives a single test, so leftovers are dropped before the new driver
    // exists.
    platform::NativeMessages::Clear();
    // The imitation providers get their client ids and secrets from the same settings that the
    // tests compare against.
    devserver::Providers::Clients clients;
    clients.naverClientId = Settings::Get("provider.naver.clientId");
    clients.naverClientSecret = Settings::Get("secret.naverClientSecret");
    clients.googleClientId = Settings::Get("provider.google.clientId");
    clients.googleClientSecret = Settings::Get("secret.googleClientSecret");
    clients.googleRedirectUri = Settings::Get("provider.google.redirectUri");
    providers = std::make_unique<devserver::Providers>(clients);
    // The four routes share one handler, which copies method, path, headers and parsed form fields
    // into a record; Providers picks the answer from that record.
    for (const char* path : {"/provider/naver/oauth2.0/token", "/provider/naver/v1/nid/me", "/provider/facebook/me",
                             "/provider/google/token"})
      server->Route(path, [this](const httplib::Request& req, httplib::Response& res) {
        devserver::RequestRecord record;
        record.method = req.method;
        record.path = req.path;
        for (const auto& [n, v] : req.headers) record.headers.emplace_back(n, v);
        record.fields = devserver::FormFields::Parse(req.body);
        auto answer = providers->Answer(record);
        res.status = answer->status;
        res.set_content(answer->body, answer->contentType);
      });

    engine::GameObject* bridgeGo = engine::GameObject::Create("MobileManager");
    mobile = bridgeGo->AddComponent<MobileManager>();
    // The bridge is a static pointer to an object of this test, so TearDown sets it back to null.
    SignManager::bridge = mobile;
    screen = engine::GameObject::Create("Screen");
    driver = SignManager::Load(screen, [this](std::string uid, std::string email, LoginType type) {
      reported.push_back({uid, email, type});
    });
    // The token is kept because this lambda captures the fixture; TearDown must remove it, or
    // later log messages would write into a destroyed object.
    logToken = engine::Debug::logMessageReceived().Add(
        [this](const std::string& condition, const std::string&, engine::LogType) { log += condition + "\n"; });
  }
  void TearDown() override {
    engine::Debug::logMessageReceived().Remove(logToken);
    SignManager::bridge = nullptr;
    TransportTest::TearDown();
    platform::NativeMessages::Clear();
    platform::NativePlugin::Install(std::make_shared<platform::DesktopNativePlugin>());
  }

  void PluginAnswers(const std::string& text) {
    platform::NativeMessages::Send("AOSManager", "OnComplete_SnsSignIn", text);
  }
  // Keeps the server's order and leaves out requests to other paths, so indexes and counts in the
  // tests refer to provider calls alone.
  std::vector<testsupport::SeenRequest> ProviderRequests() const {
    std::vector<testsupport::SeenRequest> out;
    for (auto& r : server->Requests())
      if (devserver::Providers::Handles(r.path)) out.push_back(r);
    return out;
  }
  // Steps until the driver reported or no provider step is in flight any more.
  void Settle() {
    // The outcome of the wait is not checked here; if no report arrives, the caller's size
    // assertion fails.
    StepUntilReal([this] { return !reported.empty(); }, 300);
    // The extra frames give a second, unwanted report time to show up, which an expected size of 1
    // would then catch.
    StepFramesReal(5);
  }

  std::shared_ptr<platform::DesktopNativePlugin> plugin;
  std::unique_ptr<devserver::Providers> providers;
  MobileManager* mobile = nullptr;
  engine::GameObject* screen = nullptr;
  SignManager* driver = nullptr;
  std::vector<Reported> reported;
  std::string log;
  engine::Debug::Receiver::Token logToken{};
  const devserver::Providers::Member kim{"nv-4411", "kim+books@example.com", "Kim"};
};

TEST_F(SignManagerTest, NaverQuotedAnswerExchangesTheCodeReadsTheProfileAndKeepsSecretsOutOfTheLog) {
  // The provider has to issue the state and code first, since its token route is asked about them
  // later.
  auto grant = providers->NaverSignIn(kim);
  driver->NaverSignIn();
  StepFrames(1);
  ASSERT_FALSE(plugin->pluginMethods().empty());
  EXPECT_EQ(plugin->pluginMethods().back(), "SignInWithNaver");
  // The plugin hands the JSON over quoted, with its quotes escaped.
  PluginAnswers(R"("{\"result_code\":\"success\",\"result_data\":{\"state\":\")" + grant.state +
                R"(\",\"code\":\")" + grant.code + R"(\"}}")");
  Settle();

  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].uid, kim.id);
  EXPECT_EQ(reported[0].email, kim.email);
  EXPECT_EQ(reported[0].type, LoginType::Naver);

  // The order is part of the check: the token exchange comes first, the profile request second.
  auto seen = ProviderRequests();
  ASSERT_EQ(seen.size(), 2u);
  auto token = devserver::FormFields::Parse(seen[0].body);
  EXPECT_EQ(token.Get("client_secret"), Settings::Get("secret.naverClientSecret"));
  EXPECT_EQ(token.Get("grant_type"), "authorization_code");
  EXPECT_EQ(seen[1].body, "");
  EXPECT_EQ(seen[1].HeaderCount("Authorization"), 1u);
  // A result of 0 from rfind with start 0 means that the header begins with exactly this
  // lower-case text.
  EXPECT_EQ(seen[1].Header("Authorization").rfind("bearer ", 0), 0u);
  EXPECT_FALSE(seen[1].HasHeader("Cookie"));

  // Cutting the 7 characters of "bearer " leaves the bare access token, so a log line that shows
  // the token without its prefix is found too.
  for (const std::string& secret : {grant.code, kim.email, Settings::Get("secret.naverClientSecret"),
                                    seen[1].Header("Authorization").substr(7)})
    EXPECT_EQ(log.find(secret), std::string::npos) << "logged: " << secret;
}

TEST_F(SignManagerTest, ProviderAnswersWithoutAnAccountReportNothingAndSendNoEmptyRequest) {
  struct Case {
    const char* name;
    void (SignManager::*start)();
    std::string answer;
  };
  // Two answers hold a usable-looking value that must be ignored: FAIL comes with a code, and the
  // refused Facebook redirect has an access_token behind its error.
  const std::vector<Case> cases = {
      {"naver fail in any case", &SignManager::NaverSignIn, R"({"result_code":"FAIL","result_data":{"code":"x"}})"},
      {"naver without code", &SignManager::NaverSignIn, R"({"result_code":"success","result_data":{}})"},
      {"facebook refused", &SignManager::FacebookSignIn, "fbconnect://success?error=access_denied#access_token=t"},
      {"facebook without token", &SignManager::FacebookSignIn, "fbconnect://success?#expires_in=5"},
      {"google without code", &SignManager::GoogleSignIn, "https://x/cb?error=access_denied"},
      {"apple without sub", &SignManager::AppleSignIn, R"({"result":{"email":""}})"},
      {"apple not json", &SignManager::AppleSignIn, "cancelled"},
  };
  // The records are not cleared between cases, so one wrong report makes the later cases fail as
  // well; the first name printed is the one to look at.
  for (const Case& c : cases) {
    (driver->*c.start)();
    StepFrames(1);
    PluginAnswers(c.answer);
    // An unwanted request would need real time to reach the server, so checking at once could miss
    // it.
    StepFramesReal(10);
    EXPECT_TRUE(reported.empty()) << c.name;
    EXPECT_TRUE(ProviderRequests().empty()) << c.name;
  }
}

TEST_F(SignManagerTest, NaverTokenRefusedByTheProviderStopsBeforeTheProfile) {
  driver->NaverSignIn();
  StepFrames(1);
  // There is no result_code here, yet the exchange is expected to go ahead: the single request
  // counted below is the token call, and a second would be the profile.
  PluginAnswers(R"({"result_data":{"state":"s","code":"never-issued"}})");
  StepFramesReal(60);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(ProviderRequests().size(), 1u);
}

TEST_F(SignManagerTest, FacebookRedirectWithEmptyQueryAndTokenFragmentSignsIn) {
  const std::string token = providers->FacebookSignIn(kim);
  driver->FacebookSignIn();
  StepFrames(1);
  // The query is empty and the token sits in the fragment, where it has to be cut at the ampersand
  // before expires_in.
  PluginAnswers("fbconnect://success?#access_token=" + token + "&expires_in=5183999");
  Settle();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].uid, kim.id);
  EXPECT_EQ(reported[0].type, LoginType::FaceBook);
  auto fields = devserver::FormFields::Parse(ProviderRequests().at(0).body);
  EXPECT_EQ(fields.Get("fields"), "email,id,name");
  EXPECT_EQ(log.find(token), std::string::npos);
}

TEST_F(SignManagerTest, GoogleCodeIsExchangedAndTheIdentityTokenRead) {
  const std::string code = providers->GoogleSignIn(kim);
  driver->GoogleSignIn();
  StepFrames(1);
  PluginAnswers("https://127.0.0.1/ZDUsers/OAuth2_FB?code=" + FormText::Encode(code) + "&scope=email");
  Settle();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].uid, kim.id);
  EXPECT_EQ(reported[0].email, kim.email);
  EXPECT_EQ(reported[0].type, LoginType::Google);
  const std::string body = ProviderRequests().at(0).body;
  const std::string tail = "&redirect_uri=" + FormText::Encode(Settings::Get("provider.google.redirectUri")) +
                           "&grant_type=authorization_code";
  // Without this guard a shorter body would make the unsigned subtraction wrap, and substr would
  // throw instead of the test failing cleanly.
  ASSERT_GE(body.size(), tail.size());
  EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
  EXPECT_EQ(log.find(Settings::Get("secret.googleClientSecret")), std::string::npos);
}

TEST_F(SignManagerTest, GoogleAnswerThroughTheBridgeCallbackReportsWithoutAnExchange) {
  driver->GoogleSignIn();
  StepFrames(1);
  // This callback delivers the uid and email directly, so no code has to be exchanged and two
  // frames are enough.
  platform::NativeMessages::Send("AOSManager", "OnComplete_GoogleSignIn", R"({"uid":"g-1","email":"g@example.com"})");
  StepFrames(2);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].uid, "g-1");
  EXPECT_EQ(reported[0].type, LoginType::Google);
  EXPECT_TRUE(ProviderRequests().empty());
}

TEST_F(SignManagerTest, KakaoHandlerAddedLaterReceivesTheKakaoProfile) {
  std::vector<std::string> kakao;
  // Of the eight strings passed, the first, fourth, sixth and seventh are kept; the expected list
  // below follows that order.
  driver->AddKakaoSignInHandler([&kakao](std::string nickname, std::string, std::string, std::string email,
                                         std::string, std::string auid, std::string channel, std::string) {
    kakao = {nickname, email, auid, channel};
  });
  driver->NaverSignIn();  // a pending Naver sign-in is replaced by the Kakao one
  driver->KakaoSignIn();
  StepFrames(1);
  EXPECT_EQ(plugin->pluginMethods().back(), "SignInWithKakao");
  PluginAnswers(R"({"nickname":"Bora","email":"b@example.com","auid":"k-77","channel_yn":"Y"})");
  StepFrames(2);
  EXPECT_EQ(kakao, (std::vector<std::string>{"Bora", "b@example.com", "k-77", "Y"}));
  // The Kakao result goes to its own handler only, not to the callback given to Load.
  EXPECT_TRUE(reported.empty());
  // The Kakao start leaves _curType alone, so it still holds the value from the Naver sign-in
  // before it.
  EXPECT_EQ(driver->_curType, LoginType::Naver);
}

}  // namespace

// The app's own backend-client pieces against the development backend: both sides must agree on
// the settings, the token, the addresses, the form text and the session cookie.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "devserver/DevSettings.h"
#include "engine/runtime/Clock.h"
#include "net/AccessToken.h"
#include "net/Address.h"
#include "net/FormText.h"
#include "net/NetContext.h"
#include "net/Protocol.h"
#include "net/SessionCookie.h"
#include "tests/devserver/DevServerFixture.h"

using devtest::Number;
using devtest::Text;

namespace {

devserver::DevSettings Shipped() {
  devserver::DevSettings s;
  EXPECT_TRUE(s.LoadDefaultsIfPresent()) << devserver::DevSettings::DefaultsPath();
  return s;
}

class ClientAgreementTest : public devtest::DevServerTest {
 protected:
  static devserver::Server::Options ShippedKey() {
    devserver::Server::Options o = TestOptions();
    o.tokenKey = Shipped().Get("secret.tokenSigningKey");
    return o;
  }

  ClientAgreementTest() : DevServerTest(ShippedKey()) {}

  NetStateRecord state;

  void SetUp() override {
    DevServerTest::SetUp();
    Settings::Clear();
    Settings::LoadDefaults();
    Address::Reset();
    NetContext::SetState(&state);
  }
  void TearDown() override {
    NetContext::SetState(nullptr);
    Address::Reset();
    Settings::Clear();
  }

  std::string AppToken() {
    AccessToken token;
    token.MakeAccessToken();
    return token.jwt;
  }

  // The path of a row's address under the shipped main API base.
  static std::string PathOf(const Protocol& row) {
    const std::string base = Settings::Get("host.api.live");
    const std::string uri = Address::GetURI(row);
    EXPECT_EQ(uri.rfind(base, 0), 0u) << uri;
    return uri.substr(base.size());
  }
};

TEST_F(ClientAgreementTest, BothSidesReadTheSameSettings) {
  const devserver::DevSettings mine = Shipped();
  for (const std::string& key : Settings::Keys()) EXPECT_EQ(mine.Get(key), Settings::Get(key)) << key;
  EXPECT_EQ(mine.GetInt("dev.port"), 8443);
}

TEST_F(ClientAgreementTest, TokensTheAppMakesAreAccepted) {
  EXPECT_EQ(Call("/ZDConfig/quendle_info", "", AppToken()).status, 200);

  // Signed in, the token alone says who asks.
  const std::string userNo = server.accounts().AddEmailAccount("app@example.kr", "pw-app-0001", 2);
  NetUser user;
  user.uid = userNo;
  state.userInfo = user;
  state.loginTypeNumber = 2;
  const devtest::Reply list = Call("/ZDUsers/getCharList", "", AppToken());
  ASSERT_EQ(list.code(), 0) << list.body;
  EXPECT_EQ(Number(list.result().Find("char_count")), 2);
}

TEST_F(ClientAgreementTest, EveryServedRowIsWhereTheAppSendsIt) {
  const std::string token = AppToken();
  for (const Protocol* row : {&Protocol::SERVER_CHECK, &Protocol::SEND_LOG, &Protocol::LOGIN, &Protocol::GUEST_LOGIN,
                              &Protocol::SESSION_LOGIN, &Protocol::REGISTER, &Protocol::UPDATE_ACCOUNT,
                              &Protocol::GET_CHAR_LIST, &Protocol::CREATE_CHARACTER, &Protocol::LOGOUT,
                              &Protocol::ASP_ADD_ERROR_LOG, &Protocol::USER_WITHDRAWAL, &Protocol::GET_USER_REG_TYPE}) {
    const devtest::Reply r = Call(PathOf(*row), "", token);
    EXPECT_NE(r.status, 404) << row->packetId;
    EXPECT_GE(r.code(), 0) << row->packetId << ": " << r.body;
  }
  // The constants address as the loader completes it.
  const std::string base = Settings::Get("host.api.live");
  const devtest::Reply constants = Get(Address::constanceUri.substr(base.size()) + std::to_string(engine::Clock::Now().Ticks()));
  EXPECT_EQ(constants.status, 200);
  EXPECT_TRUE(constants.json.IsArray());
  // The language table under both content roots.
  for (const std::string& root : {Address::cdnURI, Address::appCdnURI})
    EXPECT_EQ(Get(root.substr(base.size()) + "/language.json?2024-03-01%2009:00:00").status, 200) << root;
}

TEST_F(ClientAgreementTest, TypedTextsSurviveTheTrip) {
  const std::vector<std::string> typed = {"김민수 & 친구", "a+b=c", "100% 재미", "(이,가) #1 ?x=y"};
  std::string form = "user_id=1&log_type=3";
  for (std::size_t i = 0; i < typed.size(); ++i) form += "&log_value" + std::to_string(i + 1) + "=" + FormText::Encode(typed[i]);
  ASSERT_EQ(Call(PathOf(Protocol::SEND_LOG), form, AppToken()).status, 200);
  const auto logs = server.backend().UsageLogs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].values, typed);
}

TEST_F(ClientAgreementTest, TheSessionCookieTheAppKeepsSignsInAgain) {
  server.AddCookies({"AWSALB=lb-1; path=/"});
  const std::string token = AppToken();
  const devtest::Reply guest = Call(PathOf(Protocol::GUEST_LOGIN), "p_type=1&udid=dev-agree&sex=M&device_info={}", token);
  ASSERT_EQ(guest.code(), 0) << guest.body;
  std::string joined;
  for (const std::string& c : guest.setCookies()) joined += (joined.empty() ? "" : ", ") + c;
  ASSERT_TRUE(SessionCookie::ShouldTake(UriType::None, true, guest.json));
  const auto session = SessionCookie::Parse(joined);
  ASSERT_TRUE(session) << joined;
  const std::string value = SessionCookie::LoginValue(session->data);

  const devtest::Reply again = Call(PathOf(Protocol::SESSION_LOGIN), "XRSESSION=" + value + "&device_info={}", token);
  ASSERT_EQ(again.code(), 0) << again.body;
  EXPECT_EQ(Text(again.data().Find("user")->Find("user_no")), Text(guest.data().Find("user")->Find("user_no")));
  // The "Cookie" header the app sends until it has a cookie of the run names the session too.
  ASSERT_EQ(again.setCookies().size(), 1u);
  const auto renewed = SessionCookie::Parse(again.setCookies()[0]);
  ASSERT_TRUE(renewed);
  const std::string renewedValue = SessionCookie::LoginValue(renewed->data);
  ASSERT_TRUE(server.accounts().SessionUser(renewedValue));
  const devtest::Reply out = Call(PathOf(Protocol::LOGOUT), "", token, {{"Cookie", renewed->key + "=" + renewed->data}});
  EXPECT_EQ(out.code(), 0) << out.body;
  EXPECT_FALSE(server.accounts().SessionUser(renewedValue));
}

}  // namespace

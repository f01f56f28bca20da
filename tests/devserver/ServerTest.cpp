#include "devserver/Server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "engine/web/WebClient.h"
#include "engine/web/WebRequest.h"
#include "tests/devserver/DevServerFixture.h"

using devserver::ReplyRule;
using devserver::ServiceStatus;
using devtest::Number;
using devtest::Text;
using engine::json::Value;
using namespace std::chrono_literals;

namespace {

using ServerTest = devtest::DevServerTest;

const char* const kServerCheck = "/ZDConfig/quendle_info";

// --- Start-up calls.

TEST_F(ServerTest, ServerCheckReplyHasEveryFieldTheAppReads) {
  const devtest::Reply r = Call(kServerCheck, "");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.code(), 0);
  const Value& data = r.data();
  EXPECT_EQ(Text(data.Find("country_code")), "kr");

  const Value* status = data.Find("service_status");
  ASSERT_TRUE(status && status->IsObject()) << r.body;
  EXPECT_EQ(Number(status->Find("code")), 0);
  EXPECT_EQ(Text(status->Find("message")), "");

  const Value* agreement = data.Find("agreement");
  ASSERT_TRUE(agreement && agreement->IsArray()) << r.body;
  ASSERT_EQ(agreement->Size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Number((*agreement)[i].Find("id")), static_cast<double>(i));
    const std::string link = Text((*agreement)[i].Find("link"));
    EXPECT_EQ(link.rfind(server.origin() + "/web/terms/", 0), 0u) << link;
    // The pages are really there.
    EXPECT_EQ(Get(link.substr(server.origin().size())).status, 200) << link;
  }

  const Value* speech = data.Find("speech_recognize");
  ASSERT_TRUE(speech) << r.body;
  for (const char* key : {"match_rate", "match_avg_rate", "match_retry_rate"}) {
    const double v = Number(speech->Find("word") ? speech->Find("word")->Find(key) : nullptr);
    EXPECT_GT(v, 0.0) << key;
    EXPECT_LE(v, 1.0) << key;
  }
  EXPECT_GT(Number(speech->Find("sentence") ? speech->Find("sentence")->Find("match_avg_cnt") : nullptr), 0.0);
  EXPECT_GT(Number(speech->Find("rescore_rate")), 0.0);

  const Value* lastUpdate = data.Find("last_update");
  ASSERT_TRUE(lastUpdate) << r.body;
  EXPECT_EQ(Text(lastUpdate->Find("language_pack")), server.content().LanguageVersion());
}

TEST_F(ServerTest, ServiceStatusSwitchesInProcessAndOverHttp) {
  auto statusOf = [&] {
    const devtest::Reply r = Call(kServerCheck, "");
    const Value* s = r.data().Find("service_status");
    return std::make_pair(static_cast<int>(Number(s ? s->Find("code") : nullptr)), Text(s ? s->Find("message") : nullptr));
  };
  server.SetServiceStatus(ServiceStatus::Close, "점검 중이에요. 10시에 다시 만나요!");
  EXPECT_EQ(statusOf(), std::make_pair(200, std::string("점검 중이에요. 10시에 다시 만나요!")));

  const devtest::Reply control = Get("/__control/status?code=notice&message=" + devserver::FormFields::Encode("New books & more"));
  ASSERT_EQ(control.status, 200) << control.body;
  EXPECT_EQ(statusOf(), std::make_pair(400, std::string("New books & more")));

  EXPECT_EQ(Get("/__control/status?code=open").status, 200);
  EXPECT_EQ(statusOf(), std::make_pair(0, std::string()));

  const devtest::Reply bad = Get("/__control/status?code=sometimes");
  EXPECT_EQ(bad.status, 400);
  ASSERT_TRUE(bad.json.Find("ok"));
  EXPECT_FALSE(bad.json.Find("ok")->AsBool());
}

TEST_F(ServerTest, ErrorLogIsAcceptedAndKept) {
  const std::string form = "user_id=100001&c_id=5001&pathInfo=Lobby&queryString=" +
                           devserver::FormFields::Encode("NullReference: UIBook.Open()") +
                           "&description=" + devserver::FormFields::Encode("at UIBook.Open ()\nat Lobby.Start ()");
  auto client = Client();
  httplib::Headers h{{"Authorization", "Bearer " + devtest::ValidToken()}};
  // As the app sends a second-API call: the form in the query and in the body.
  auto res = client->Post(("/asp/User/AddErrorLog?" + form).c_str(), h, form, "application/x-www-form-urlencoded");
  const devtest::Reply r = From(res);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.code(), 1000);

  const auto logs = server.ErrorLogs();
  ASSERT_EQ(logs.size(), 1u) << "the form was taken twice, or not at all";
  EXPECT_EQ(logs[0].userId, "100001");
  EXPECT_EQ(logs[0].pathInfo, "Lobby");
  EXPECT_EQ(logs[0].queryString, "NullReference: UIBook.Open()");
  EXPECT_EQ(logs[0].description, "at UIBook.Open ()\nat Lobby.Start ()");
  EXPECT_EQ(server.RequestCount("/asp/User/AddErrorLog"), 1u);

  // The China base of the second API host reaches the same call.
  EXPECT_EQ(Call("/asp-cn/User/AddErrorLog", "pathInfo=Login").code(), 1000);
  EXPECT_EQ(server.ErrorLogs().size(), 2u);

  const devtest::Reply listed = Get("/__control/error_logs");
  const Value* list = listed.json.Find("error_logs");
  ASSERT_TRUE(list && list->Size() == 2) << listed.body;
  EXPECT_EQ(Text((*list)[0].Find("pathInfo")), "Lobby");
}

// --- Files.

TEST_F(ServerTest, ConstantsTableHasTypedRowsAndAVersionListTheClientPassesBy) {
  const devtest::Reply r = Get("/asp/upload/api/json/orrinvale_const.json?v=638400000000000000");
  ASSERT_EQ(r.status, 200);
  ASSERT_TRUE(r.json.IsArray()) << r.body;
  std::map<std::string, std::pair<std::string, std::string>> rows;
  for (const Value& row : *r.json.AsArray()) {
    for (const char* key : {"Cid", "Types", "Value"}) ASSERT_TRUE(row.Find(key) && row.Find(key)->IsString()) << key;
    const std::string type = Text(row.Find("Types"));
    EXPECT_TRUE(type == "STR" || type == "FLOAT" || type == "LIST") << type;
    EXPECT_TRUE(rows.emplace(Text(row.Find("Cid")), std::make_pair(type, devtest::Plain(row.Find("Value")))).second)
        << "repeated id " << Text(row.Find("Cid"));
  }
  for (const char* id : {"QN_VERSION_INFO", "QN_SURVEY_FINISH", "QN_SURVEY_URL", "KAKAO_EVENT_START_DATE", "KAKAO_EVENT_END_DATE"})
    ASSERT_EQ(rows.count(id), 1u) << id;

  // The version list is JSON inside a text; no entry is newer than the client (1.1.11), so the
  // start-up shows no update alert.
  const std::string text = rows["QN_VERSION_INFO"].second;
  auto versions = engine::json::Parse(text);
  ASSERT_TRUE(versions) << text;
  const Value* list = versions.value.Find("version_list");
  ASSERT_TRUE(list && list->IsArray() && list->Size() > 0) << text;
  for (const Value& v : *list->AsArray()) {
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(std::sscanf(Text(v.Find("ver")).c_str(), "%d.%d.%d", &a, &b, &c), 3);
    EXPECT_LE(a * 10000 + b * 100 + c, 10111) << Text(v.Find("ver"));
  }
  // Links name this server.
  EXPECT_EQ(rows["QN_SURVEY_URL"].second, server.origin() + "/web/survey.html");

  // A test may set a row; the China base serves the same table.
  server.content().SetConstant("QN_VERSION_INFO", "STR", R"({"version_list":[{"ver":"1.2.0","update_type":"B"}]})");
  server.content().SetConstant("EXTRA_LIST", "LIST", "[1,2.5]");
  const devtest::Reply changed = Get("/asp-cn/upload/api/json/orrinvale_const.json?v=1");
  ASSERT_TRUE(changed.json.IsArray());
  std::map<std::string, std::string> values;
  for (const Value& row : *changed.json.AsArray())
    values[Text(row.Find("Cid"))] = Text(row.Find("Types")) + " " + devtest::Plain(row.Find("Value"));
  EXPECT_EQ(values["QN_VERSION_INFO"], R"(STR {"version_list":[{"ver":"1.2.0","update_type":"B"}]})");
  EXPECT_EQ(values["EXTRA_LIST"], "LIST [1,2.5]");
  EXPECT_EQ(values.size(), rows.size() + 1);
  EXPECT_THROW(server.content().SetConstant("X", "NUMBER", "1"), std::invalid_argument);
}

TEST_F(ServerTest, LanguageTableHasEveryColumnAndTheReportedVersion) {
  for (const char* root : {"/xarrow/quendle", "/xarrow/orrinvale"}) {
    const devtest::Reply r = Get(std::string(root) + "/language.json?2024-03-01%2009:00:00");
    ASSERT_EQ(r.status, 200) << root;
    ASSERT_TRUE(r.json.IsObject()) << r.body.substr(0, 200);
    EXPECT_EQ(Text(r.json.Find("ver")), server.content().LanguageVersion());
    std::size_t keys = 0;
    for (const engine::json::Member& m : *r.json.AsObject()) {
      if (m.key == std::string_view("ver")) continue;
      ++keys;
      for (const char* column : {"KO", "EN", "CN", "TW"}) {
        const Value* t = m.value.Find(column);
        ASSERT_TRUE(t && t->IsString() && !t->StoredText().empty()) << m.key.Str() << " " << column;
      }
    }
    EXPECT_GT(keys, 100u);
    // The texts the app shows before anything else, and the error codes' names.
    for (const char* key : {"NOTICE", "OK", "CANCEL", "RETRY", "NETWORK_ERROR", "APP_CRASH", "EXIST_EMAIL", "FILTERING_SLENG"})
      EXPECT_TRUE(r.json.Find(key)) << key;
    EXPECT_EQ(Text(r.json.Find("NOTICE")->Find("KO")), "알림");
  }

  // A newer version is reported by the server check and written into the table.
  EXPECT_EQ(Get("/__control/language_version?ver=" + devserver::FormFields::Encode("2025-01-01 00:00:00")).status, 200);
  EXPECT_EQ(Text(Get("/xarrow/quendle/language.json").json.Find("ver")), "2025-01-01 00:00:00");
  const devtest::Reply check = Call(kServerCheck, "");
  const Value* lastUpdate = check.data().Find("last_update");
  EXPECT_EQ(Text(lastUpdate ? lastUpdate->Find("language_pack") : nullptr), "2025-01-01 00:00:00");
}

TEST_F(ServerTest, StaticFilesAreServedOnlyFromInsideTheContentFolder) {
  const devtest::Reply page = Get("/web/terms/privacy.html");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("Privacy"), std::string::npos);
  EXPECT_EQ(Get("/web/terms/none.html").status, 404);
  for (const char* path : {"/web/../upload/api/json/orrinvale_const.json", "/web/%2e%2e/upload/api/json/orrinvale_const.json",
                           "/xarrow/quendle/..%2Fweb%2Fsurvey.html", "/web//etc/passwd", "/web/terms/"})
    EXPECT_EQ(Get(path).status, 404) << path;
}

// --- Calls that do not exist, or are made the wrong way.

TEST_F(ServerTest, UnknownCallsAndWrongMethodsAreRefused) {
  const devtest::Reply unknown = Call("/ZDUsers/noSuchCall", "");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.code(), 1);
  EXPECT_EQ(Call("/asp/User/NoSuchCall", "").code(), 1001);
  EXPECT_EQ(Get(kServerCheck).status, 405);
  EXPECT_EQ(Get("/__control/no_such_control").status, 404);
}

// --- Test controls.

TEST_F(ServerTest, LateReplyComesAfterTheClientGaveUpAndOnlyOnce) {
  server.DelayReplies(1500ms, kServerCheck);
  auto impatient = Client(300ms);
  httplib::Headers h{{"Authorization", "Bearer " + devtest::ValidToken()}};
  auto late = impatient->Post(kServerCheck, h, "", "application/x-www-form-urlencoded");
  EXPECT_FALSE(late) << "the reply was not held back";
  // The rule was used up: the next reply is on time, and other paths were never held back.
  EXPECT_EQ(From(Client(1000ms)->Post(kServerCheck, h, "", "application/x-www-form-urlencoded")).status, 200);
  EXPECT_EQ(server.RequestCount(kServerCheck), 2u);
}

TEST_F(ServerTest, FailuresAndResultCodesHitTheirPathForTheirCount) {
  server.FailReplies(ReplyRule::Action::Status500, kServerCheck, 2);
  server.AnswerResultCode(23, "signed in elsewhere", "ZDUsers/getCharList");
  server.FailReplies(ReplyRule::Action::Reset, "/ZDConfig/send_log");

  // Another path is not touched by the first rule.
  EXPECT_EQ(Call("/ZDUsers/getCharList", "").code(), 23);
  EXPECT_EQ(Call("/ZDUsers/getCharList", "").code(), 3) << "the code rule applied twice";
  EXPECT_EQ(Call(kServerCheck, "").status, 500);
  EXPECT_EQ(Call(kServerCheck, "").status, 500);
  EXPECT_EQ(Call(kServerCheck, "").status, 200);

  const devtest::Reply reset = Call("/ZDConfig/send_log", "log_type=1");
  EXPECT_EQ(reset.status, 0) << "a reply came through a reset connection: " << reset.body;
  EXPECT_EQ(Call("/ZDConfig/send_log", "log_type=1").status, 200);

  // An empty path takes the next request, whatever it is.
  server.AnswerResultCode(300, "서버 메시지");
  const devtest::Reply any = Call("/ZDUsers/logout", "");
  EXPECT_EQ(any.code(), 300);
  EXPECT_EQ(any.message(), "서버 메시지");
}

TEST_F(ServerTest, CookiesAreAddedBeforeTheCallsOwn) {
  server.AddCookies({"AWSALB=abc; path=/", "theme=dark; path=/"}, "/ZDUsers/loginAsGuest");
  const devtest::Reply r = Call("/ZDUsers/loginAsGuest", "p_type=1&udid=device-1&sex=M");
  ASSERT_EQ(r.code(), 0) << r.body;
  const auto cookies = r.setCookies();
  ASSERT_EQ(cookies.size(), 3u);
  EXPECT_EQ(cookies[0], "AWSALB=abc; path=/");
  EXPECT_EQ(cookies[1], "theme=dark; path=/");
  EXPECT_EQ(cookies[2].rfind("XRSESSION=", 0), 0u) << cookies[2];

  EXPECT_THROW(server.AddCookies({"a=b\r\nX-Evil: 1"}), std::invalid_argument);
  EXPECT_EQ(Get("/__control/cookie?value=a%3Db%0D%0AX-Evil:+1").status, 400);
}

TEST_F(ServerTest, ControlsOverHttpReachTheSameRules) {
  ASSERT_EQ(Get("/__control/code?path=ZDUsers/logout&code=23&times=2").status, 200);
  ASSERT_EQ(Get("/__control/fail?path=/ZDConfig/send_log&mode=500").status, 200);
  ASSERT_EQ(Get("/__control/cookie?path=/ZDConfig/quendle_info&value=a%3D1&value=b%3D2").status, 200);
  EXPECT_EQ(Call("/ZDUsers/logout", "").code(), 23);
  EXPECT_EQ(Call("/ZDUsers/logout", "").code(), 23);
  EXPECT_EQ(Call("/ZDUsers/logout", "").code(), 3);
  EXPECT_EQ(Call("/ZDConfig/send_log", "").status, 500);
  EXPECT_EQ(Call(kServerCheck, "").setCookies(), (std::vector<std::string>{"a=1", "b=2"}));

  for (const char* bad : {"/__control/delay?path=x", "/__control/delay?ms=-5", "/__control/code?code=abc",
                          "/__control/fail?mode=sometimes", "/__control/code?code=1&times=0"})
    EXPECT_EQ(Get(bad).status, 400) << bad;

  const devtest::Reply count = Get("/__control/count?path=ZDUsers/logout");
  EXPECT_EQ(Number(count.json.Find("count")), 3);
  // Control requests are not counted themselves.
  EXPECT_EQ(server.RequestCount("/__control/count"), 0u);

  ASSERT_EQ(Get("/__control/reset").status, 200);
  EXPECT_EQ(server.RequestCount("/ZDUsers/logout"), 0u);
  EXPECT_EQ(Call("/ZDUsers/logout", "").code(), 3);
}

TEST_F(ServerTest, LastRequestKeepsHeadersAndFields) {
  httplib::Headers h{{"App-Info", "Quendle 1.1.11(1011100) / Linux / Stable"}, {"Cookie", "XRSESSION=abc;"}};
  Call("/ZDUsers/getCharList", "user_id=100001&c_id=&device_info=%7B%7D&nation_gb=ko", devtest::ValidToken(), h);
  Call(kServerCheck, "");

  auto last = server.LastRequest("ZDUsers/getCharList");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->method, "POST");
  EXPECT_EQ(last->Header("app-info"), "Quendle 1.1.11(1011100) / Linux / Stable");
  EXPECT_EQ(last->Header("Authorization").rfind("Bearer ", 0), 0u);
  EXPECT_EQ(last->Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(last->fields.Get("device_info"), "{}");
  EXPECT_TRUE(last->fields.Has("c_id"));
  EXPECT_EQ(server.LastRequest()->path, kServerCheck);

  const devtest::Reply overHttp = Get("/__control/last?path=/ZDUsers/getCharList");
  EXPECT_TRUE(overHttp.json.Find("found")->AsBool());
  const Value* fields = overHttp.json.Find("request") ? overHttp.json.Find("request")->Find("fields") : nullptr;
  ASSERT_TRUE(fields && fields->Size() == 4) << overHttp.body;
  EXPECT_EQ(Text(&(*fields)[3][1]), "ko");
  EXPECT_FALSE(Get("/__control/last?path=/nothing").json.Find("found")->AsBool());
}

// --- The engine's own web client, as the app uses it.

class EngineClientTest : public devtest::DevServerTest {
 protected:
  engine::WebClient client;
  void SetUp() override {
    DevServerTest::SetUp();
    client.SetCaBundle(server.caFile());
  }
  void Run(engine::WebRequest& r) {
    r.Send(client);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
      client.Poll();
      std::this_thread::sleep_for(200us);
    }
    ASSERT_TRUE(r.isDone());
  }
};

TEST_F(EngineClientTest, EmptyServerCheckAsTheAppSendsItIsAnswered) {
  // The first server check carries no body at all: neither a length nor a chunked body.
  engine::WebRequest r("POST", server.Url(kServerCheck));
  r.SetRequestHeader("Authorization", "Bearer " + devtest::ValidToken());
  r.SetRequestHeader("Accept-Encoding", "gzip,deflate");
  r.SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
  Run(r);
  ASSERT_EQ(r.result(), engine::WebResult::Success) << r.error();
  auto parsed = engine::json::Parse(r.text());
  ASSERT_TRUE(parsed) << r.text();
  EXPECT_EQ(Number(parsed.value.Find("result")->Find("code")), 0);
  EXPECT_TRUE(parsed.value.Find("result")->Find("data")->Find("service_status"));
}

TEST_F(EngineClientTest, JoinedCookieHeaderEndsWithTheSession) {
  server.AddCookies({"AWSALB=abc; path=/"});
  auto r = engine::WebRequest::Post(server.Url("/ZDUsers/loginAsGuest"), "p_type=1&udid=dev-42&sex=M&device_info={}",
                                    "application/x-www-form-urlencoded");
  r.SetRequestHeader("Authorization", "Bearer " + devtest::ValidToken());
  Run(r);
  ASSERT_EQ(r.result(), engine::WebResult::Success) << r.error();
  // The client joins the two Set-Cookie headers; the session cookie comes after "path=/,".
  const std::string joined = r.GetResponseHeader("Set-Cookie");
  const std::size_t cut = joined.find("path=/,");
  ASSERT_NE(cut, std::string::npos) << joined;
  const std::string session = joined.substr(cut + 7);
  EXPECT_EQ(session.rfind(" XRSESSION=", 0), 0u) << session;
  const std::string value = session.substr(11, session.find(';') - 11);
  EXPECT_EQ(server.accounts().SessionUser(value), server.accounts().List().at(0).userNo);
}

// --- Start and stop.

TEST(ServerLifecycleTest, RefusesBadOptionsAndATakenPort) {
  devserver::Server::Options noKey;
  noKey.dataFolder = engine::testing::TempFolder().path();
  EXPECT_THROW(devserver::Server(noKey).Start(0), std::invalid_argument);
  devserver::Server::Options noData;
  noData.tokenKey = "k";
  EXPECT_THROW(devserver::Server(noData).Start(0), std::invalid_argument);

  engine::testing::TempFolder data("quendle-devserver");
  devserver::Server::Options o;
  o.dataFolder = data.path();
  o.tokenKey = std::string(devtest::kTokenKey);
  devserver::Server first(o);
  first.Start(0);
  EXPECT_THROW(first.Start(0), std::logic_error);
  // Each on a folder of its own: a second backend on the first one's folder stops before its port.
  o.dataFolder = data.path() / "second";
  devserver::Server second(o);
  EXPECT_THROW(second.Start(first.port()), std::runtime_error);
  EXPECT_FALSE(second.running());

  o.dataFolder = data.path() / "third";
  o.contentFolder = data.path() / "no-content";
  EXPECT_THROW(devserver::Server(o).Start(0), std::runtime_error);

  // Stopped, it lets go of its port; it can start again.
  const int port = first.port();
  first.Stop();
  EXPECT_FALSE(first.running());
  second.Start(port);
  EXPECT_EQ(second.port(), port);
}

TEST(ServerLifecycleTest, StopEndsAHeldBackReplyAtOnce) {
  engine::testing::TempFolder data("quendle-devserver");
  devserver::Server::Options o;
  o.dataFolder = data.path();
  o.checkTokens = false;
  std::vector<std::string> lines;
  std::mutex linesMutex;
  o.log = [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(linesMutex);
    lines.push_back(line);
  };
  devserver::Server server(o);
  server.Start(0);
  server.DelayReplies(60s);
  std::thread caller([&] {
    httplib::SSLClient c("127.0.0.1", server.port());
    c.set_ca_cert_path(server.caFile().c_str());
    c.enable_server_certificate_verification(true);
    c.Post("/ZDUsers/login", "p_type=2&email=a%40b.kr&pwd=secret-password", "application/x-www-form-urlencoded");
  });
  while (server.RequestCount("/ZDUsers/login") == 0) std::this_thread::sleep_for(1ms);
  server.Stop();  // would take a minute if the held-back reply did not end
  caller.join();
  std::lock_guard<std::mutex> lock(linesMutex);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("secret-password"), std::string::npos) << line;
    EXPECT_EQ(line.find("a@b.kr"), std::string::npos) << line;
  }
}

}  // namespace

namespace {

// The lobby's start-up rows answer, so a new learner's lobby finishes its queue.
TEST_F(ServerTest, LobbyStartUpRowsAnswer) {
  const devtest::Reply room = Call("/ZDContents/getRoomInfo", "user_id=1&c_id=1");
  EXPECT_EQ(room.code(), 0);
  ASSERT_NE(room.data().Find("lobby_menu"), nullptr);
  EXPECT_TRUE(room.data().Find("lobby_menu")->IsArray());
  // The first-visit question answers a signed-in caller only (the accounts' tests ask as one).
  const devtest::Reply first = Call("/asp/User/GetUserFirstLoginInfo", "user_id=1");
  EXPECT_EQ(first.code(), 2000);
}

}  // namespace

namespace {

// The school calls act for the account the token names: joining shows the homework row in room
// info, and a form that names another account changes nothing.
TEST_F(ServerTest, ClassCallsActForTheTokensAccount) {
  const std::string userNo = server.backend().accounts().AddEmailAccount("kim@example.kr", "pw-12345678");
  const std::string other = server.backend().accounts().AddEmailAccount("park@example.kr", "pw-12345678");
  const std::string token = devtest::SignToken(R"({"no":")" + userNo + R"(","pla":2,"exp":)" +
                                               std::to_string(engine::Clock::UnixSeconds() + 600) + "}");
  auto menuRows = [&] { return Call("/ZDContents/getRoomInfo", "", token).data().Find("lobby_menu")->Size(); };
  EXPECT_EQ(menuRows(), 0u);
  EXPECT_NE(Call("/quendle/reg_student", "user_id=" + other + "&reg_code=QN-START", token).code(), 0);
  EXPECT_EQ(menuRows(), 0u);
  EXPECT_EQ(Call("/quendle/reg_student", "reg_code=QN-START", token).code(), 0);
  EXPECT_EQ(menuRows(), 1u);
  const devtest::Reply room = Call("/ZDContents/getRoomInfo", "", token);
  EXPECT_EQ(devtest::Number((*room.data().Find("lobby_menu"))[0].Find("menu_id")), 1);
  EXPECT_EQ(Call("/quest/list_v2", "", token).data().Find("unit")->Size(), 3u);
}

}  // namespace

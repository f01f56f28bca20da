/*
 * Checks the language texts from the smallest parts up to loading over HTTPS. Korean particle
 * choice and placeholder formatting are tested alone first, then lookups through Lt, which answers
 * from an installed table or, before there is one, from the fallback list in PrevLt. The last
 * fixture runs Lt::Load as a routine against a local server and checks the download, the cache
 * file and the fallbacks. Lt keeps its table and language source in static state, so the fixtures
 * reset both before and after each test.
 */
#include "ui/Lt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "engine/testing/EngineTest.h"
#include "engine/web/WebClient.h"
#include "tests/support/HttpsServer.h"
#include "ui/JosaTranslator.h"
#include "ui/PrevLt.h"
#include "ui/TextFormat.h"

using engine::LogType;

namespace {

TEST(JosaTranslatorTest, ChoosesTheParticleThatFitsTheWordBefore) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The syllable before the pair decides: one with a final consonant takes the first option (책
  // gives 을), one ending in a vowel the second (사과 gives 를). For (으로,로) a final ㄹ counts like a
  // vowel, so 서울 gives 로 while 집 gives 으로. Quotes, brackets and spaces in between are skipped;
  // after Latin letters or digits the pair stays as it is.
  const Case cases[] = {
      {"사과(을,를)", "사과를"},
      {"책(을,를)", "책을"},
      {"'나무'(이,가)", "'나무'가"},
      {"ABC(이,가)", "ABC(이,가)"},
      {"3(은,는)", "3(은,는)"},
      {"책(이,가)(을,를)", "책이(을,를)"},  // the second pair follows the first's ")"
      {"서울(으로,로) 가요", "서울로 가요"},
      {"집(으로,로)", "집으로"},
      {"학교(으로,로)", "학교로"},
      {"물(을,를) 마셔요", "물을 마셔요"},  // only (으로,로) treats ㄹ apart
      {"[사람] (과,와)", "[사람] 과"},
      {"말|-\"(이,가)", "말|-\"이"},
      {"(이,가) 처음", "(이,가) 처음"},    // nothing before the pair
      {"' \"(이,가)", "' \"(이,가)"},    // only ignored characters before it
      {"책 (이,가) 나무(은,는) 꽃(은,는)", "책 이 나무는 꽃은"},
      {"사과(을, 를)", "사과(을, 를)"},    // a space inside is no pair
      {"사과(을를,를을을)", "사과(을를,를을을)"},  // options are one or two syllables
      {"사과(을,를", "사과(을,를"},
      {"", ""},
      {"사과(을,를)와 배(이,가)", "사과를와 배가"},
  };
  JosaTranslator josa;
  for (const Case& c : cases) EXPECT_EQ(josa.Translate(c.in), c.out) << c.in;
}

TEST(TextFormatTest, FormatsAndPads) {
  EXPECT_EQ(TextFormat::Format("{0} and {1}, {0}", {"a", "b"}), "a and b, a");
  // Doubled braces stand for literal ones. A positive width pads on the left, a negative one on
  // the right, counted in characters: 가 is three bytes in UTF-8 but still gets three spaces to
  // reach width 4. The N2 format leaves text unchanged.
  EXPECT_EQ(TextFormat::Format("{{0}} {0,4}|{0,-4}|{0:N2}", {"가"}), "{0}    가|가   |가");
  for (const char* bad : {"{1}", "{", "}", "{x}", "{0", "{0,}"}) EXPECT_THROW(TextFormat::Format(bad, {"a"}), TextFormatError) << bad;

  // Counts distinct plain placeholders: 0 and 1 here, with the repeated {0} counted once. Those
  // with a format or a width, {2:N} and {3,2}, are left out.
  EXPECT_EQ(TextFormat::CountPlaceholders("{0} {1} {0} {2:N} {3,2}"), 2);
  engine::testing::LogCapture log;
  auto params = TextFormat::AutoCheckParams("KEY", "{0} {1} {2}", {"a"});
  EXPECT_EQ(params, (std::vector<std::string>{"a", "[# Param #]", "[# Param #]"}));
  // One line for each parameter that had to be filled in.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.Contains("# Lt text_id: [KEY] Not Enough Paramter", LogType::Log));
}

class LtTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Lt::Reset();
    Lt::languageSource = nullptr;
  }
  void TearDown() override {
    Lt::Reset();
    Lt::languageSource = nullptr;
    // The web client is shared by the whole process, so a certificate bundle set by one test must
    // not reach the next.
    engine::WebClient::Get().SetCaBundle({});
    EngineTest::TearDown();
  }
  // The assertion leaves only this helper when it fails; the calling test goes on without the
  // table.
  static void Install(std::string_view json) {
    auto table = JSONObject::Parse(json);
    ASSERT_TRUE(table);
    Lt::SetTextData(*table);
  }
};

// Several rows are deliberately irregular: ONLY_ONE lacks a KO column and starts at index 1, SKIP
// leaves out index 1, EMPTY has no text, and NOTOBJ is not an object at all.
const char* kTable = R"({
  "GREET": {"KO": "{0}(이,가) 왔어요", "EN": "{0}(이,가) came", "CN": "{0}来了", "TW": "{0}來了"},
  "TWO": {"KO": "{0}, {1}", "EN": "{0} and {1}"},
  "ONLY_ONE": {"EN": "{1}"},
  "SKIP": {"EN": "{0} {2}"},
  "BRACES": {"EN": "{not a placeholder} {0}"},
  "LINES": {"EN": "a\nb \"q\""},
  "EMPTY": {"EN": ""},
  "NOTOBJ": "text",
  "ver": "2024-01-01 00:00:00"
})";

TEST_F(LtTest, LooksUpTheTableByLanguage) {
  Install(kTable);
  EXPECT_FALSE(Lt::loadPrevText());
  // The source answers in lower case while the columns are upper case, so the lookup has to bridge
  // the two.
  Lt::languageSource = [] { return std::string("ko"); };
  EXPECT_EQ(Lt::text("GREET", "사과"), "사과가 왔어요");
  EXPECT_EQ(Lt::text("GREET", "책"), "책이 왔어요");
  EXPECT_EQ(Lt::EnText("GREET", "책"), "책(이,가) came") << "only Korean chooses particles";
  EXPECT_EQ(Lt::Get("GREET", "CN", {"책"}), "책来了");
  EXPECT_EQ(Lt::Get("GREET", "TW", {"책"}), "책來了");
  // Numbers are accepted as parameters and written in their short form.
  EXPECT_EQ(Lt::EnText("TWO", 3, 0.5), "3 and 0.5");
  EXPECT_EQ(Lt::EnText("BRACES"), "{not a placeholder} {0}") << "no parameters, no formatting";
  EXPECT_EQ(Lt::EnText("LINES"), "a\nb \"q\"");
  EXPECT_EQ(Lt::EnOriText("GREET"), "{0}(이,가) came");
  EXPECT_EQ(Lt::KoOriText("GREET"), "{0}(이,가) 왔어요");
  EXPECT_EQ(log_->Count(LogType::Warning), 0);
}

TEST_F(LtTest, MissingTextsShowTheKeyInBrackets) {
  Install(kTable);
  // A key that is absent, one whose text is empty and one whose entry is not an object all end the
  // same way: the bracketed key and a warning.
  for (const char* key : {"ABSENT", "EMPTY", "NOTOBJ"}) {
    log_->Clear();
    EXPECT_EQ(Lt::EnText(key), std::string("[ ") + key + " ]");
    EXPECT_TRUE(log_->Contains(std::string("'Lt' undefined string property. text_id: [ ") + key + " ]",
                               LogType::Warning));
  }
  EXPECT_EQ(Lt::KoText("ONLY_ONE"), "[ ONLY_ONE ]") << "a missing column";
}

TEST_F(LtTest, ParameterPaddingAndFailures) {
  Install(kTable);
  log_->Clear();
  // The text needs two parameters and gets one, so the second is filled with the marker and one
  // line is logged.
  EXPECT_EQ(Lt::EnText("TWO", "x"), "x and [# Param #]");
  EXPECT_EQ(log_->Count(LogType::Log), 1);
  for (const char* key : {"ONLY_ONE", "SKIP"}) {
    try {
      Lt::EnText(key, "a", "b");
      // Only SKIP must throw. It has two distinct placeholders and gets two parameters, so nothing
      // is padded and {2} finds no value. ONLY_ONE finds "b" at index 1 and formats normally.
      if (std::string(key) == "SKIP") ADD_FAILURE() << "no failure for " << key;
    } catch (const LtError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Lt Error: ") + key);
    }
  }
  // One placeholder and one parameter match in number, so nothing is padded, yet {1} has no value
  // at that index.
  EXPECT_THROW(Lt::EnText("ONLY_ONE", "a"), LtError);
}

TEST_F(LtTest, FallbackListAnswersUntilATableIsInstalled) {
  // PLACE appears twice on purpose: the lookups below expect the first row to win.
  ASSERT_TRUE(PrevLt::LoadFrom(R"({"rows":[
      {"key":"PLACE","kor":"'{0}'(으로,로) 가요","eng":"Go to {0}","chn":"去{0}"},
      {"key":"PLACE","kor":"second","eng":"second","chn":"second"},
      {"key":"TWO","kor":"{0}{1}","eng":"{0}{1}","chn":"{0}{1}"}]})"));
  EXPECT_TRUE(Lt::loadPrevText());
  // The closing quote between the word and the pair is skipped, so the ㄹ of 서울 still decides for
  // 로.
  EXPECT_EQ(Lt::KoText("PLACE", "서울"), "'서울'로 가요");
  EXPECT_EQ(Lt::KoText("PLACE", "부산"), "'부산'으로 가요");
  EXPECT_EQ(Lt::EnText("PLACE", "Seoul"), "Go to Seoul");
  EXPECT_EQ(Lt::Get("PLACE", "CN", {"首尔"}), "去首尔");
  EXPECT_EQ(Lt::Get("PLACE", "TW", {"Seoul"}), "Go to Seoul") << "traditional Chinese reads English here";
  EXPECT_EQ(Lt::EnText("TWO", "a"), "a[# Param #]");
  EXPECT_EQ(Lt::EnText("NONE"), "[ NONE ]");
  EXPECT_TRUE(log_->Contains("'Lt' undefined string property. text_id: [ NONE ]", LogType::Warning));
  Install(kTable);
  // An installed table replaces the list completely: a key found only in the list no longer
  // resolves.
  EXPECT_EQ(Lt::EnText("PLACE"), "[ PLACE ]");
}

TEST_F(LtTest, ShippedFallbackListHoldsTheStartUpTextsInEveryLanguage) {
  ASSERT_TRUE(PrevLt::Load());
  std::set<std::string> keys;
  for (const PrevLtData& row : PrevLt::rows()) {
    EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
    const int n = TextFormat::CountPlaceholders(row.eng);
    for (const std::string& text : {row.kor, row.eng, row.chn}) {
      EXPECT_FALSE(text.empty()) << row.key;
      EXPECT_EQ(TextFormat::CountPlaceholders(text), n) << row.key << ": " << text;
      // This catches gaps in the numbering. A text with {0} and {2} would count two placeholders,
      // get two values and fail on index 2.
      EXPECT_NO_THROW(TextFormat::Format(text, std::vector<std::string>(n, "x"))) << row.key;
    }
  }
  for (const char* key : {"NOTICE", "OK", "CANCEL", "NOT_CONNECT_NETWORK", "RETRY", "NETWORK_ERROR",
                          "NETWORK_ERROR_HEADER", "APP_CRASH", "APP_CRASH_HEADER", "QUIT_APP", "QUIT_CONFIRM",
                          "POPUP_BTN_YES", "POPUP_BTN_NO", "SESSION_ERROR", "USER_NOT_FOUND"})
    EXPECT_TRUE(keys.count(key)) << key;
  // No table is installed in this test, so the lookup is answered by the list just loaded.
  EXPECT_EQ(Lt::KoText("SEARCH_RESULT_TITLE", "서울"), "'서울'로 검색한 결과");
  EXPECT_EQ(Lt::EnText("NOT_CONNECT_NETWORK").find('\n') != std::string::npos, true);
}

// The language table's loading against a real HTTPS server.
class LtLoadTest : public LtTest {
 protected:
  void SetUp() override {
    LtTest::SetUp();
    server = std::make_unique<testsupport::HttpsServer>(dataDir() / "certs");
    // Points the client at the test server's own CA certificate, so that its HTTPS connections can
    // be verified.
    engine::WebClient::Get().SetCaBundle(server->certificates().caCert);
    folder = (dataDir() / "GameData").string();
    host = engine::GameObject::Create("host")->AddComponent<Host>();
  }
  void TearDown() override {
    engine::WebClient::Get().SetCaBundle({});
    server.reset();
    LtTest::TearDown();
  }

  // An empty component that exists only to run the load routine.
  class Host : public engine::Behaviour {};

  // Starts the load and steps frames until it ends or 20 seconds have passed, so a hanging
  // download fails the test instead of blocking the run.
  void RunLoad(const std::string& version) {
    auto handle = host->StartRoutine(Lt::Load({folder, version, server->Url("/cdn")}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (handle.IsRunning() && std::chrono::steady_clock::now() < deadline) {
      StepFrames(1);
      // The download takes real time, so the loop yields briefly between frames instead of
      // spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(handle.IsRunning()) << "Lt::Load did not finish";
  }
  // Replies that close their connection: the shared client then holds none open when the
  // server stops.
  void Reply(int status, std::string body) {
    // Status and body are captured by value because the handler runs after Reply has returned.
    server->Route("/cdn/language.json", [status, body](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_header("Connection", "close");
      res.set_content(body, "application/json");
    });
  }
  std::size_t Downloads() const {
    std::size_t n = 0;
    for (const auto& r : server->Requests())
      if (r.path == "/cdn/language.json") ++n;
    return n;
  }
  std::string CacheText() const {
    // Binary mode keeps the byte order mark and line ends as stored. A missing file reads as empty
    // text.
    std::ifstream in(Lt::CachePath(folder), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Writes through Lt's own function, so the file lies where Load looks for it.
  void WriteCache(const std::string& json) { ASSERT_TRUE(Lt::MakeLanguageJson(folder, json)); }

  std::unique_ptr<testsupport::HttpsServer> server;
  std::string folder;
  Host* host = nullptr;
};

const char* kDownload = R"({"HELLO":{"KO":"안녕\n하세요","EN":"Hello \"you\""}})";

TEST_F(LtLoadTest, DownloadsCachesAndThenUsesTheCache) {
  Reply(200, kDownload);
  RunLoad("2024-05-01 10:00:00");
  ASSERT_EQ(Downloads(), 1u);
  // The announced version travels as the query, its space encoded as %20 and its colons left
  // alone.
  EXPECT_EQ(server->Requests().back().target, "/cdn/language.json?2024-05-01%2010:00:00");
  EXPECT_FALSE(Lt::loadPrevText());
  EXPECT_EQ(Lt::EnText("HELLO"), "Hello \"you\"");
  // The cache holds the download as it was sent, escapes included, plus the version.
  EXPECT_EQ(CacheText(), "\xEF\xBB\xBF" R"({"HELLO":{"KO":"안녕\n하세요","EN":"Hello \"you\""},"ver":"2024-05-01 10:00:00"})");

  // Drops the table from memory, so the texts checked next can only come from the cache file.
  Lt::Reset();
  RunLoad("2024-05-01 10:00:00");
  EXPECT_EQ(Downloads(), 1u) << "the same version comes from the cache";
  EXPECT_EQ(Lt::KoText("HELLO"), "안녕\n하세요");
  RunLoad("2024-04-01 00:00:00");
  EXPECT_EQ(Downloads(), 1u) << "an older announced version too";
}

TEST_F(LtLoadTest, OldOrUnreadableCacheVersionsDownloadAgain) {
  Reply(200, kDownload);
  struct Case {
    const char* cache;
    const char* version;
  };
  // None of these caches may be used: an older version, a version that is no date, no version, an
  // announced version that is no date, and a file that is not JSON.
  const Case cases[] = {
      {R"({"HELLO":{"EN":"old"},"ver":"2024-01-01 00:00:00"})", "2024-05-01 10:00:00"},
      {R"({"HELLO":{"EN":"old"},"ver":"someday"})", "2024-05-01 10:00:00"},
      {R"({"HELLO":{"EN":"old"}})", "2024-05-01 10:00:00"},
      {R"({"HELLO":{"EN":"old"},"ver":"2024-09-01 00:00:00"})", "not a date"},
      {"not json", "2024-05-01 10:00:00"},
  };
  std::size_t expected = 0;
  for (const Case& c : cases) {
    WriteCache(c.cache);
    Lt::Reset();
    RunLoad(c.version);
    // Exactly one further download for each case; the count runs on because the server keeps its
    // request list.
    EXPECT_EQ(Downloads(), ++expected) << c.cache;
    EXPECT_EQ(Lt::EnText("HELLO"), "Hello \"you\"") << c.cache;
    // The announced version is stored as given, even when it is "not a date".
    EXPECT_NE(CacheText().find(std::string("\"ver\":\"") + c.version + "\""), std::string::npos);
  }
}

TEST_F(LtLoadTest, FailedDownloadFallsBackToTheCacheThenToTheList) {
  struct Case {
    int status;
    const char* body;
  };
  // Two error statuses, then two successful replies whose bodies are not a JSON object. All four
  // have to count as failed downloads.
  const Case cases[] = {{500, "oops"}, {404, ""}, {200, "[1,2]"}, {200, "{broken"}};
  for (const Case& c : cases) {
    Reply(c.status, c.body);
    std::filesystem::remove_all(folder);
    Lt::Reset();
    RunLoad("2024-05-01 10:00:00");
    EXPECT_TRUE(Lt::loadPrevText()) << c.status << " " << c.body;
    // A rejected body must not be saved, or the next start would read it as a cache.
    EXPECT_FALSE(std::filesystem::exists(Lt::CachePath(folder)));

    // This version is older than the announced one, so the download is tried first and the cache
    // serves only after it fails.
    WriteCache(R"({"HELLO":{"EN":"cached"},"ver":"2023-01-01 00:00:00"})");
    Lt::Reset();
    RunLoad("2024-05-01 10:00:00");
    EXPECT_FALSE(Lt::loadPrevText());
    EXPECT_EQ(Lt::EnText("HELLO"), "cached") << "an old cache beats the fallback list";
  }
  EXPECT_EQ(log_->Count(LogType::Error), 0);
}

}  // namespace

/*
 * Checks the addresses and local paths that Address builds from the settings, the chosen server,
 * the locale, the language and the clock. Settings and Address hold static state, so the fixture
 * clears both around every test and then runs Init to fill the addresses again. Tests change one
 * input at a time and compare whole strings, which makes a lost slash or a changed segment show up
 * as a plain difference.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Settings.h"
#include "engine/device/Application.h"
#include "engine/testing/EngineTest.h"
#include "net/Address.h"
#include "net/Protocol.h"
#include "tests/net/NetTestSupport.h"

namespace {

class AddressTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Emptied before Init, because a value left by another test, such as dev.port, would otherwise
    // end up in the addresses.
    Settings::Clear();
    Address::Reset();
    Address::Init();
  }
  void TearDown() override {
    Address::Reset();
    Settings::Clear();
    EngineTest::TearDown();
  }
  // Tests write locale and language here after Init has run, so these must be read when an address
  // is asked for, not stored by Init.
  net_test::ScopedNet net;
};

TEST_F(AddressTest, DevelopmentSettingsPointEveryHostAtTheLocalBackend) {
  const std::string local = "https://127.0.0.1:8443";
  EXPECT_EQ(Address::serverURI, local);
  EXPECT_EQ(Address::cdnURI, local + "/xarrow/orrinvale");
  EXPECT_EQ(Address::appCdnURI, local + "/xarrow/quendle");
  // Ends in an open query parameter, so the caller has to append a value directly, with no
  // separator.
  EXPECT_EQ(Address::constanceUri, local + "/asp/upload/api/json/orrinvale_const.json?v=");
  EXPECT_EQ(Address::forgotPWUri, local + "/quendle/find_pw/");
  EXPECT_EQ(Address::avatarImgUri, local + "/xarrow/quendle/avatar/");
  EXPECT_EQ(Address::itemImgUri, local + "/xarrow/quendle/items/");
  EXPECT_EQ(Address::wordcardUri, local + "/xarrow/orrinvale/word/");
  // The placeholder stays literal in the field; GetNoticeURI returns the same path with B2CF in
  // its place.
  EXPECT_EQ(Address::noticeUri, local + "/app-parents-notice-list/AOS/{0}");
  EXPECT_EQ(Address::assetUri(), local + "/xarrow/quendle/AssetBundles/Android/");
  EXPECT_TRUE(Address::storeURL.starts_with(local));
  EXPECT_TRUE(Address::KakaoPF.starts_with(local));
}

TEST_F(AddressTest, LocalFoldersSitUnderTheDataFolders) {
  std::string data = engine::Application::persistentDataPath();
  EXPECT_EQ(Address::gameDataPath, data + "/GameData");
  EXPECT_EQ(Address::wordDataPath, data + "/GameData/word.txt");
  EXPECT_EQ(Address::trophyDataPath, data + "/GameData/trophy.txt");
  EXPECT_EQ(Address::bookdataDir, data + "/BookData");
  // This path and cacheImgPath end in a slash while bookdataDir does not, so code that joins file
  // names to them must add its own slash only for the latter.
  EXPECT_EQ(Address::assetBundlePath, data + "/AssetBundle/");
  EXPECT_EQ(Address::cacheImgPath, engine::Application::temporaryCachePath() + "/");
}

TEST_F(AddressTest, RequestAddressByKind) {
  struct Case {
    const Protocol* row;
    const char* locale;
    std::string expected;
  };
  const std::string local = "https://127.0.0.1:8443";
  // The CN locale turns /asp into /asp-cn for the community list but leaves the LOGIN path alone.
  // The Google token row is taken whole from the settings, with no host put in front.
  const Case cases[] = {
      {&Protocol::LOGIN, "KR", local + "/ZDUsers/login"},
      {&Protocol::GET_LOCALE_DATA, "KR", local + "/xarrow/orrinvale/"},
      {&Protocol::COMMUNITY_LIST, "KR", local + "/asp/Quendle/CommunityList"},
      {&Protocol::COMMUNITY_LIST, "CN", local + "/asp-cn/Quendle/CommunityList"},
      {&Protocol::USER_WITHDRAWAL, "cn", local + "/asp/User/UserWithdrawProc"},
      {&Protocol::LOGIN, "CN", local + "/ZDUsers/login"},
      {&Protocol::GOOGLE_ACCESS_TOKEN, "CN", Settings::Get("provider.google.tokenUrl")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row->name + " " + c.locale);
    net.state.locale = c.locale;
    EXPECT_EQ(Address::GetURI(*c.row), c.expected);
  }
}

TEST_F(AddressTest, SavedServerWinsOverTheLiveOne) {
  // A second Init without Reset replaces the host, and GetURI joins the path to whatever host is
  // current.
  Address::Init("https://test.local:38880");
  EXPECT_EQ(Address::GetURI(Protocol::LOGIN), "https://test.local:38880/ZDUsers/login");
}

TEST_F(AddressTest, ServerSwitchUsesTheTestHostAndPort) {
  Address::SetServer(ServerType::TEST_38881);
  EXPECT_EQ(Address::serverURI, "https://127.0.0.1:38881");
  Address::SetServer(ServerType::SE_LIBRARY);
  EXPECT_EQ(Address::serverURI, "https://127.0.0.1:443");
  // A value outside the enum is still recorded in serverType, but the address keeps the host and
  // port of the previous switch.
  Address::SetServer(static_cast<ServerType>(12345));
  EXPECT_EQ(Address::serverURI, "https://127.0.0.1:443");
  EXPECT_EQ(static_cast<int>(Address::serverType), 12345);
  Address::SetServer(ServerType::LIVE);
  EXPECT_EQ(Address::serverURI, "https://127.0.0.1:8443");
  // Only the port changes, from 8443 to 40000; scheme and host stay.
  Address::SetPort(40000);
  EXPECT_EQ(Address::serverURI, "https://127.0.0.1:40000");
}

TEST_F(AddressTest, BookPackagePathTakesTheLastSegment) {
  struct Case {
    const char* resUri;
    std::int64_t bookId;
    std::string expected;  // relative to bookdataDir; empty: refused
  };
  // The file name is whatever follows the last slash, or the whole text when there is no slash. An
  // empty name or ".." gives an empty path, so a package can't be written outside its own book
  // folder.
  const Case cases[] = {
      {"https://cdn.example/books/v2/course_12.zip", 12, "/12/course_12.zip"},
      {"course_7.zip", 7, "/7/course_7.zip"},
      {"https://cdn.example/books/..", 3, ""},
      {"https://cdn.example/books/", 3, ""},
      {"", 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resUri);
    std::string path = Address::GetVexmoorPath(c.resUri, c.bookId);
    EXPECT_EQ(path, c.expected.empty() ? "" : Address::bookdataDir + c.expected);
  }
  // A type local to this test, so the overload that takes it has to read resUri and courseId by
  // name. The course id serves as the folder: 44 and b.zip give /44/b.zip.
  struct Cover {
    std::string resUri = "https://cdn.example/a/b.zip";
    std::int64_t courseId = 44;
  } cover;
  EXPECT_EQ(Address::GetVexmoorPath(cover), Address::bookdataDir + "/44/b.zip");
  // The folder comes from the last argument, 5; the leading 1 appears nowhere in the path.
  EXPECT_EQ(Address::GetVexmoorPath(1, "x/c.zip", 5), Address::bookdataDir + "/5/c.zip");
}

TEST_F(AddressTest, WebPagesAndTerms) {
  // The report address ends in the id, the year and the two-digit month: 77, 2027 and 03 give
  // 77202703. The day does not appear.
  clock_->SetLocal(engine::DateTime(2027, 3, 5, 9, 0, 0));
  net.state.language = "ko";
  EXPECT_EQ(Address::GetReportURI(77), "https://127.0.0.1:8443/report/app-parents-report/77202703");
  net.state.language = "en";
  EXPECT_EQ(Address::GetReportURI(77), "https://127.0.0.1:8443/report/app-parents-report-en/77202703");
  EXPECT_EQ(Address::GetNoticeURI(), "https://127.0.0.1:8443/app-parents-notice-list/AOS/B2CF");

  Address::SetTermsURI(TermType::QN_AGREE_PRIVACY, "https://terms/privacy");
  // A kind outside the enum must leave all three terms addresses as they were.
  Address::SetTermsURI(static_cast<TermType>(9), "https://terms/other");
  EXPECT_EQ(Address::termsPrivacyUri, "https://terms/privacy");
  EXPECT_EQ(Address::termsPlayUri, "");
  EXPECT_EQ(Address::termsMarketingUri, "");
}

}  // namespace

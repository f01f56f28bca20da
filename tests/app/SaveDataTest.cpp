/*
 * Pins down how SaveData is kept in PlayerPrefs, from the exact bytes of its encoded objects to
 * the recovery from values that cannot be read. Each test starts on a new in-memory store; most
 * then write raw preferences or save a record, construct a SaveData, whose constructor does the
 * loading, and compare its fields. Two static hooks on SaveData, for the locale and for the
 * learning progress, steer the load and have to be set before the record is constructed.
 */
#include "app/SaveData.h"

#include <gtest/gtest.h>

#include "engine/testing/Bytes.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/StringCompress.h"
#include "engine/codec/Base64.h"
#include "engine/storage/FilePreferenceStore.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"

using engine::LogType;
using engine::PlayerPrefs;

namespace {

using engine::testing::Bytes;
using engine::testing::Cat;
using engine::testing::Hex;
using engine::testing::Text;

// Header (root 1, header -1, version 1.0) and the library record of the app's code library.
const Bytes kHead = Cat({
    Hex("00 01000000 FFFFFFFF 01000000 00000000"),
    Hex("0C 02000000 46"), Text("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"),
});

// Zero-fills a message to the length the encoder gives it. resize would also cut a longer message,
// so the goldens must stay within 256 bytes.
Bytes Padded(Bytes message) {
  message.resize(256, 0);  // the stream buffer's first capacity
  return message;
}

// Encoded objects sit in the preferences as Base64 text, so the byte goldens are compared in that
// form.
std::string Stored(const Bytes& bytes) { return engine::Base64::Encode(bytes); }

// Gives each test an empty store and unset hooks, so no test sees another's preferences.
class SaveDataTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // Taken before the move, since PlayerPrefs owns the store from then on. The pointer is good
    // only while this store stays installed.
    store_ = store.get();
    PlayerPrefs::Install(std::move(store));
    SaveData::connLocaleSource = nullptr;
    SaveData::progressLoader = nullptr;
  }
  void TearDown() override {
    // The hooks are static and may hold lambdas that refer to a test's locals, which are gone by
    // now. Left set, they would be called by the next SaveData that loads.
    SaveData::connLocaleSource = nullptr;
    SaveData::progressLoader = nullptr;
    EngineTest::TearDown();
  }
  static std::string Pref(const char* key) { return PlayerPrefs::GetString(key); }

  engine::MemoryPreferenceStore* store_ = nullptr;
};

TEST_F(SaveDataTest, StoredObjectsMatchTheirGoldenBytes) {
  // The ids tie the records together: object 1 is the root named in kHead, the 02000000 before the
  // values is the library id from there, and the two strings take 3 and 4. Text is prefixed with
  // its length in UTF-8 bytes: the cookie has 14 ASCII characters and one Hangul syllable of three
  // bytes, so 17, or hex 11.
  const Bytes authSession = Padded(Cat({
      kHead,
      Hex("05 01000000 0B"), Text("AuthSession"), Hex("02000000"),
      Hex("03"), Text("key"), Hex("04"), Text("data"),
      Hex("01 01 02000000"),
      Hex("06 03000000 09"), Text("XRSESSION"),
      Hex("06 04000000 11"), Text("abc=; path=/; 세"),  // 17 UTF-8 bytes
      Hex("0B"),
  }));
  // A default AuthSession has the same layout; only the two string records differ.
  const Bytes emptySession = Padded(Cat({
      kHead,
      Hex("05 01000000 0B"), Text("AuthSession"), Hex("02000000"),
      Hex("03"), Text("key"), Hex("04"), Text("data"),
      Hex("01 01 02000000"),
      Hex("06 03000000 00"),  // "" is a string record of its own, not a null
      Hex("06 04000000 00"),
      Hex("0B"),
  }));
  // The type bytes are listed up front, so the values follow in field order with no marks between
  // them: two flags of one byte, then two floats of four. 0000003F is little-endian for 3F000000,
  // which is 0.5.
  const Bytes option = Padded(Cat({
      kHead,
      Hex("05 01000000 06"), Text("Option"), Hex("04000000"),
      Hex("03"), Text("bgm"), Hex("09"), Text("effectSnd"), Hex("08"), Text("bgmScale"), Hex("0B"), Text("effectScale"),
      Hex("00 00 00 00"),         // all primitives
      Hex("01 01 0B 0B"),         // boolean, boolean, single, single
      Hex("02000000"),
      Hex("01 00 0000003F 0000803E"),  // true, false, 0.5, 0.25
      Hex("0B"),
  }));
  // Numbers are little-endian: 39300000 is hex 3039, or 12345. The -1 shows that a negative id
  // keeps its sign.
  const Bytes acti = Padded(Cat({
      kHead,
      Hex("05 01000000 10"), Text("SaveBookActiInfo"), Hex("03000000"),
      Hex("06"), Text("bookId"), Hex("06"), Text("unitId"), Hex("06"), Text("actiId"),
      Hex("00 00 00"), Hex("08 08 08"), Hex("02000000"),
      Hex("39300000 07000000 FFFFFFFF"),  // 12345, 7, -1
      Hex("0B"),
  }));

  AuthSession s{"XRSESSION", "abc=; path=/; 세"};
  Option o;
  o.effectSnd = false;
  o.bgmScale = 0.5f;
  o.effectScale = 0.25f;
  SaveBookActiInfo info(12345, 7, -1);

  // Both directions are held against fixed bytes. A round trip alone would still pass if encoder
  // and decoder changed together, while values already stored became unreadable.
  EXPECT_EQ(SaveData::Encode(s), Stored(authSession));
  EXPECT_EQ(SaveData::Encode(AuthSession()), Stored(emptySession));
  EXPECT_EQ(SaveData::Encode(o), Stored(option));
  EXPECT_EQ(SaveData::Encode(info), Stored(acti));

  std::string why;
  EXPECT_EQ(SaveData::Decode<AuthSession>(Stored(authSession), why), s);
  EXPECT_EQ(SaveData::Decode<Option>(Stored(option), why), o);
  EXPECT_EQ(SaveData::Decode<SaveBookActiInfo>(Stored(acti), why), info);
}

TEST_F(SaveDataTest, FreshInstallGivesTheDefaults) {
  SaveData save;
  EXPECT_TRUE(save.isPushOn);
  EXPECT_EQ(save.loginType, LoginType::None);
  EXPECT_FALSE(save.authSession.isSession());
  EXPECT_EQ(save.option, Option());
  EXPECT_TRUE(save.option.bgm && save.option.effectSnd);
  EXPECT_EQ(save.option.bgmScale, 1.0f);
  EXPECT_EQ(save.option.effectScale, 1.0f);
  EXPECT_EQ(save.bookActiInfo, SaveBookActiInfo());
  EXPECT_EQ(save.cachingData.Count(), 0u);
  EXPECT_EQ(save.tutorialData.Count(), 0u);
  EXPECT_EQ(save.bookProgress, "");
  EXPECT_TRUE(save.lastLogin.empty());
  EXPECT_FALSE(save.isSurvey);
  EXPECT_EQ(save.checkKakaoEventDate, engine::DateTime::MinValue);
  EXPECT_EQ(save.textVer, 0);
  // A missing key is the normal state of a new install and is not worth a warning.
  EXPECT_EQ(log_->Count(LogType::Warning) + log_->Count(LogType::Error), 0);
  EXPECT_EQ(store_->saveCount(), 0) << "loading alone writes nothing";
}

// The two flags have different defaults, push on and survey off, but share one reading rule. The
// match is exact and case-sensitive: "True" and "yes" read as false, so for push an unknown word
// turns it off and does not fall back to the default.
TEST_F(SaveDataTest, FlagsReadTrueOnlyForTrue) {
  struct Case {
    const char* stored;  // nullptr: absent
    bool push;
    bool survey;
  };
  const Case cases[] = {
      {nullptr, true, false}, {"", true, false}, {"true", true, true},
      {"false", false, false}, {"yes", false, false}, {"True", false, false},
  };
  for (const Case& c : cases) {
    // Clears the values of the round before, which the absent case would otherwise read.
    PlayerPrefs::DeleteAll();
    if (c.stored) {
      PlayerPrefs::SetString("PUSH_STATE", c.stored);
      PlayerPrefs::SetString("IS_SURVEY", c.stored);
    }
    SaveData save;
    EXPECT_EQ(save.isPushOn, c.push) << (c.stored ? c.stored : "absent");
    EXPECT_EQ(save.isSurvey, c.survey) << (c.stored ? c.stored : "absent");
  }
}

TEST_F(SaveDataTest, SaveWritesEveryKeyInItsStoredForm) {
  SaveData save;
  save.lastConnServer = "https://api.example";
  save.lastLang = "KO";
  save.isPushOn = false;
  save.authSession = {"XRSESSION", "v"};
  save.cachingData.SetStr("cover.png", "v=3");
  save.tutorialData.SetBool("Main", true);
  save.bookProgress = "packed";
  save.isSurvey = true;
  save.checkKakaoEventDate = engine::DateTime(2024, 3, 5, 14, 7, 9);
  // SetLogin saves the whole record, so the fields assigned above reach the store without a call
  // to Save. Three calls make three saves, and the repeated Kakao adds no second entry to the
  // history.
  save.SetLogin(LoginType::Kakao);
  save.SetLogin(LoginType::Guest);
  save.SetLogin(LoginType::Kakao);
  EXPECT_EQ(store_->saveCount(), 3);

  EXPECT_EQ(Pref("LAST_CONN_SERVER"), "https://api.example");
  EXPECT_EQ(Pref("LAST_LANG"), "KO");
  EXPECT_EQ(Pref("PUSH_STATE"), "false");
  EXPECT_EQ(Pref("AUTH_SESSION"), SaveData::Encode(AuthSession{"XRSESSION", "v"}));
  EXPECT_EQ(Pref("OPTION"), SaveData::Encode(Option()));
  EXPECT_EQ(Pref("BOOK_ACTI_INFO"), SaveData::Encode(SaveBookActiInfo()));
  EXPECT_EQ(Pref("CACHING_DATA"), R"({"cover.png":"v=3"})");
  // The current login is stored as its enum number, while the history below stores names.
  // Renumbering the enum would change the meaning of a stored login.
  EXPECT_EQ(PlayerPrefs::GetInt("LOGIN_TYPE"), 8);
  EXPECT_EQ(Pref("TUTORIAL_DATA"), R"({"Main":true})");
  EXPECT_EQ(Pref("BOOK_PROGRESS"), "packed");
  EXPECT_EQ(Pref("LAST_LOGIN"), "Kakao,Guest");
  EXPECT_EQ(Pref("IS_SURVEY"), "true");
  // Month first: 5 March is written as 03/05.
  EXPECT_EQ(Pref("SHOW_KAKAO_EVENT"), "03/05/2024 14:07:09");
  // Saving the record leaves these two keys alone; they are written through the static setters, as
  // in ObjectAccessors.
  EXPECT_FALSE(PlayerPrefs::HasKey("TEXT_VERSION"));
  EXPECT_FALSE(PlayerPrefs::HasKey("NOTICE_TIME"));

  // A second record loads from the store, so these checks cover reading back what was just
  // written.
  SaveData again;
  EXPECT_EQ(again.lastConnServer, "https://api.example");
  EXPECT_FALSE(again.isPushOn);
  EXPECT_EQ(again.authSession.key, "XRSESSION");
  EXPECT_EQ(again.cachingData.GetStr("cover.png"), "v=3");
  EXPECT_TRUE(again.tutorialData.GetBool("Main"));
  EXPECT_EQ(again.loginType, LoginType::Kakao);
  EXPECT_EQ(again.lastLogin, (std::vector<LoginType>{LoginType::Kakao, LoginType::Guest}));
  EXPECT_TRUE(again.isSurvey);
  EXPECT_EQ(again.checkKakaoEventDate, engine::DateTime(2024, 3, 5, 14, 7, 9));
}

TEST_F(SaveDataTest, SignOutResetsTheSessionAndKeepsTheSignInHistory) {
  SaveData save;
  save.authSession = {"XRSESSION", "v"};
  save.option.bgm = false;
  save.bookProgress = "packed";
  save.isSurvey = true;
  save.SetLogin(LoginType::Naver);
  // SignOut writes the reset record itself: the checks below read the store with no Save in
  // between. The options go back to their defaults along with the session, while the survey flag
  // and the login history stay.
  save.SignOut();
  EXPECT_EQ(save.loginType, LoginType::None);
  EXPECT_EQ(Pref("AUTH_SESSION"), SaveData::Encode(AuthSession()));
  EXPECT_EQ(Pref("OPTION"), SaveData::Encode(Option()));
  EXPECT_EQ(Pref("BOOK_PROGRESS"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("LOGIN_TYPE"), 0);
  EXPECT_EQ(Pref("LAST_LOGIN"), "Naver");
  EXPECT_EQ(Pref("IS_SURVEY"), "true");
}

TEST_F(SaveDataTest, ObjectAccessors) {
  // A null object is ignored, not stored as a null record, so on an absent key it creates nothing.
  SaveData::Set<Option>(SaveDataKey::OPTION, nullptr);
  EXPECT_FALSE(PlayerPrefs::HasKey("OPTION"));
  Option o;
  o.bgm = false;
  SaveData::Set(SaveDataKey::OPTION, o);
  SaveData::Set<Option>(SaveDataKey::OPTION, nullptr);
  EXPECT_EQ(SaveData::GetClass<Option>(SaveDataKey::OPTION), o) << "a null object leaves the stored value";
  SaveData::Set(SaveDataKey::OPTION, "");
  EXPECT_FALSE(SaveData::GetClass<Option>(SaveDataKey::OPTION));
  SaveData::DeleteKey(SaveDataKey::OPTION);
  EXPECT_FALSE(SaveData::HasKey(SaveDataKey::OPTION));
  // A deleted key reads as no object, and the check below shows that none of these reads logs a
  // warning.
  EXPECT_FALSE(SaveData::GetClass<Option>(SaveDataKey::OPTION));
  EXPECT_EQ(log_->Count(LogType::Warning) + log_->Count(LogType::Error), 0);

  // The message alone, without the buffer's padding, reads too.
  const std::string unpadded = engine::Base64::Encode(engine::Nrbf::Write(o.ToNrbf(), engine::Nrbf::Padding::None));
  // The text is encoded already, so it is stored as it is and not through the object form used
  // above.
  SaveData::Set(SaveDataKey::OPTION, std::string_view(unpadded));
  EXPECT_EQ(SaveData::GetClass<Option>(SaveDataKey::OPTION), o);

  SaveData::Set(SaveDataKey::TEXT_VERSION, 7);
  SaveData::Set(SaveDataKey::NOTICE_TIME, 1.5f);
  EXPECT_EQ(SaveData::GetInt(SaveDataKey::TEXT_VERSION), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("NOTICE_TIME"), 1.5f);
  // The load picks the version up from the store even though no record was saved.
  EXPECT_EQ(SaveData().textVer, 7);
}

// One bad value must cost only its own field. Each case breaks one key in its own way: broken
// Base64, a truncated message, a well-formed object of the wrong class, cut-off JSON, JSON of the
// wrong shape, an unknown name, a text that is no date.
TEST_F(SaveDataTest, StoredValuesThatDoNotDecodeGiveDefaultsWithWarnings) {
  const std::string option = SaveData::Encode(Option{false, false, 0.1f, 0.2f});
  struct Case {
    const char* key;
    std::string stored;
  };
  const Case cases[] = {
      {"AUTH_SESSION", "%%not base64%%"},
      {"AUTH_SESSION", option},  // an object of another class
      {"OPTION", engine::Base64::Encode(std::string_view("\x00\x01\x02", 3))},
      {"BOOK_ACTI_INFO", SaveData::Encode(AuthSession{"k", "d"})},
      {"CACHING_DATA", "{\"a\":"},
      {"TUTORIAL_DATA", "[true]"},
      {"LAST_LOGIN", "Kakao,Telegram,,Guest"},
      {"SHOW_KAKAO_EVENT", "next tuesday"},
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    // Each round also has text where the login number belongs, so the load has to get past that as
    // well.
    PlayerPrefs::SetString("LOGIN_TYPE", "x");
    PlayerPrefs::SetString(c.key, c.stored);
    // Cleared after the setup, so only what the load logs is counted.
    log_->Clear();
    SaveData save;
    EXPECT_GE(log_->Count(LogType::Warning), 1) << c.key << " " << c.stored;
    EXPECT_EQ(log_->Count(LogType::Error) + log_->Count(LogType::Exception), 0) << c.key;
    EXPECT_FALSE(save.authSession.isSession());
    EXPECT_EQ(save.option, Option());
    EXPECT_EQ(save.bookActiInfo, SaveBookActiInfo());
    EXPECT_EQ(save.cachingData.Count(), 0u);
    EXPECT_EQ(save.tutorialData.Count(), 0u);
    EXPECT_EQ(save.checkKakaoEventDate, engine::DateTime::MinValue);
    // The history is filtered entry by entry: of four entries the unknown name and the blank one
    // are dropped, and the two known names stay in order.
    if (std::string(c.key) == "LAST_LOGIN") {
      EXPECT_EQ(save.lastLogin, (std::vector<LoginType>{LoginType::Kakao, LoginType::Guest}));
    }
    // Loading removes the unreadable date from the store as well.
    if (std::string(c.key) == "SHOW_KAKAO_EVENT") {
      EXPECT_FALSE(PlayerPrefs::HasKey("SHOW_KAKAO_EVENT"));
    }
  }

  PlayerPrefs::DeleteAll();
  // A proper number that matches no login type falls back to None, with a warning that names the
  // key.
  PlayerPrefs::SetInt("LOGIN_TYPE", 42);
  log_->Clear();
  EXPECT_EQ(SaveData().loginType, LoginType::None);
  EXPECT_TRUE(log_->Contains("LOGIN_TYPE", LogType::Warning));
}

TEST_F(SaveDataTest, BadProgressIsClearedAndSavedAfterTheWholeLoad) {
  SaveData first;
  // The survey flag, the date and the history get values other than their defaults, because they
  // are read after the progress and would show a load that stopped early.
  first.isSurvey = true;
  first.checkKakaoEventDate = engine::DateTime(2025, 1, 2, 3, 4, 5);
  first.bookProgress = "not a packed text";
  first.SetLogin(LoginType::Apple);
  // Baseline for the counts below; SetLogin has saved already.
  const int saves = store_->saveCount();

  std::vector<std::string> seen;
  // The loader has no return value, so it reports a bad text by throwing, which Decompress does
  // for this one.
  SaveData::progressLoader = [&](const std::string& text) {
    seen.push_back(text);
    NCore::StringCompress::Decompress(text);
  };
  SaveData second;
  EXPECT_EQ(seen, (std::vector<std::string>{"not a packed text"}));
  EXPECT_EQ(second.bookProgress, "");
  // Exactly one save, made once the load is complete. Saving as soon as the progress failed would
  // write the fields not yet read as defaults over their stored values.
  EXPECT_EQ(store_->saveCount(), saves + 1);
  EXPECT_EQ(Pref("BOOK_PROGRESS"), "");
  // The fields read after the progress keep their stored values.
  EXPECT_EQ(Pref("IS_SURVEY"), "true");
  EXPECT_EQ(Pref("LAST_LOGIN"), "Apple");
  EXPECT_EQ(Pref("SHOW_KAKAO_EVENT"), "01/02/2025 03:04:05");
  EXPECT_TRUE(second.isSurvey);
  EXPECT_EQ(second.lastLogin, (std::vector<LoginType>{LoginType::Apple}));
  EXPECT_TRUE(log_->Contains("learning progress", LogType::Warning));
  EXPECT_EQ(log_->Count(LogType::Error), 0);

  // A good text loads without a save.
  seen.clear();
  PlayerPrefs::SetString("BOOK_PROGRESS", NCore::StringCompress::Compress("{\"books\":[]}"));
  SaveData third;
  EXPECT_EQ(store_->saveCount(), saves + 1);
  // The loader did run for the good text, so the unchanged save count is not due to a skipped
  // step.
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SaveDataTest, KakaoEventDateIsKeptOnlyOutsideTaiwanAndChina) {
  PlayerPrefs::SetString("SHOW_KAKAO_EVENT", "02/03/2024 10:00:00");
  for (const char* locale : {"TW", "CN"}) {
    // Set before the record is constructed, since the load asks for the locale.
    SaveData::connLocaleSource = [locale] { return std::string(locale); };
    SaveData save;
    EXPECT_EQ(save.checkKakaoEventDate, engine::DateTime::MinValue) << locale;
    // Differs from the stored date, so a write by Save would show. In these locales the key is
    // neither read nor written, and a date stored earlier survives.
    save.checkKakaoEventDate = engine::DateTime(2030, 1, 1);
    save.Save();
    EXPECT_EQ(Pref("SHOW_KAKAO_EVENT"), "02/03/2024 10:00:00") << locale;
  }
  SaveData::connLocaleSource = [] { return std::string("KR"); };
  SaveData save;
  // The date from the start of the test reads back, untouched by the two rounds before.
  EXPECT_EQ(save.checkKakaoEventDate, engine::DateTime(2024, 2, 3, 10, 0, 0));
}

TEST_F(SaveDataTest, RecordSurvivesARealPreferenceFile) {
  const std::string path = (dataDir() / "prefs.dat").string();
  // Replaces the fixture's memory store, so store_ must not be used in this test.
  PlayerPrefs::Install(std::make_unique<engine::FilePreferenceStore>(path));
  {
    SaveData save;
    // The leading blank in the key has to survive, so nothing on the way may trim it.
    save.authSession = {" XRSESSION", "a=b; Path=/"};
    save.option.effectScale = 0.3f;
    save.bookActiInfo = {10, 2, 33};
    save.SetLogin(LoginType::Email);
  }
  // A new store on the same path, so the values come from the file and not from the first store's
  // memory.
  PlayerPrefs::Install(std::make_unique<engine::FilePreferenceStore>(path));
  SaveData back;
  EXPECT_EQ(back.authSession, (AuthSession{" XRSESSION", "a=b; Path=/"}));
  EXPECT_FLOAT_EQ(back.option.effectScale, 0.3f);
  EXPECT_EQ(back.bookActiInfo, SaveBookActiInfo(10, 2, 33));
  EXPECT_EQ(back.loginType, LoginType::Email);
}

}  // namespace

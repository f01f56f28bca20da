/*
 * Checks both halves of the account packets without a server. Requests are built and serialized,
 * and the form text is compared character by character, so field order and empty fields count as
 * well. Replies are made from JSON texts, and their fields, error state and alerts are checked.
 * The signed-in user and character come from ScopedNet's state, while device information comes
 * from a hook. The last tests cover the scene name and the size limit of the error log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"
#include "net/Address.h"
#include "net/FormText.h"
#include "net/NetHooks.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/ShellTest.h"
#include "ui/Lt.h"

namespace {

// Uses the same encoder as the packets, so these parts check which value is sent. The literals
// such as kid%40x.com pin the encoding itself.
std::string Enc(const std::string& plain) { return FormText::Encode(plain); }

// Dereferences the parse result unchecked, so it must be given valid JSON.
JSONObject Json(const std::string& text) { return *JSONObject::Parse(text); }

class AccountPacketsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fixed answer that differs from any deviceInfo set on a request, so the text shows which of
    // the two was sent.
    NetHooks::getDeviceInfo = [] { return Json(R"({"device_name":"fresh"})"); };
  }
  void TearDown() override {
    // The hooks are static and one test's hook refers to a local variable, so they must not
    // outlast the test. The addresses are reset because a server check rewrites them.
    NetHooks::getDeviceInfo = nullptr;
    NetHooks::setSpeechRecognize = nullptr;
    Address::Reset();
    EngineTest::TearDown();
  }
  // Yields the prefix "user_id=100001&c_id=5001" that many requests begin with.
  void SignIn() {
    net.SignIn("100001");
    net.state.curAvatar = NetAvatar{5001, false};
  }
  net_test::ScopedNet net;
};

TEST_F(AccountPacketsTest, EveryRequestWritesItsFormText) {
  const std::string prefix = "user_id=100001&c_id=5001";
  const std::string device = Enc(R"({"os":"x"})");
  const std::string fresh = Enc(R"({"device_name":"fresh"})");
  const std::string terms = Enc(R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1})");
  struct Case {
    const char* name;
    bool signedIn;
    // A function rather than a ready packet, so that the request is built after the row's sign-in
    // state is set.
    std::function<std::shared_ptr<ReqPacket>()> make;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"server check before sign-in", false, [] { return std::make_shared<CS_ServerCheck>(); }, ""},
      {"server check", true, [] { return std::make_shared<CS_ServerCheck>(); }, prefix},
      {"error log", true,
       [] {
         // msg is sent as queryString and the scene name as pathInfo, which is empty as no scene
         // is loaded here.
         auto r = std::make_shared<CS_AddErrorLog>();
         r->msg = "Null & void";
         r->description = "at Start()";
         return r;
       },
       prefix + "&pathInfo=&queryString=Null+%26+void&description=at+Start%28%29"},
      {"usage log", true,
       [] {
         // VIEWCONTENT is sent as 3, and values left unset are still written as empty fields.
         auto r = std::make_shared<CS_SendLog>();
         r->type = SendLogType::VIEWCONTENT;
         r->value01 = "v1";
         r->value04 = "v4";
         return r;
       },
       prefix + "&log_type=3&log_value1=v1&log_value2=&log_value3=&log_value4=v4"},
      {"e-mail sign-in, no prefix even when signed in", true,
       [] {
         // Carries its own user_id, taken from userId, so the signed-in user's prefix is left out.
         auto r = std::make_shared<CS_Login>();
         r->type = LoginType::Email;
         r->userId = "kid@x.com";
         r->udid = "dev-1";
         r->pwd = "pw";
         r->email = "kid@x.com";
         r->phoneNum = "010";
         r->deviceInfo = Json(R"({"os":"x"})");
         r->user_name = "Kim";
         r->channel_yn = "Y";
         r->opt_term_yn = "N";
         return r;
       },
       "p_type=2&user_id=kid%40x.com&pwd=pw&udid=dev-1&email=kid%40x.com&device_info=" + device +
           "&phone_num=010&user_name=Kim&profile_image=&channel_yn=Y&opt_term_yn=N&auid="},
      {"guest before sign-in", false,
       [] {
         // Without a user there is no prefix, and the text starts with the first field rather than
         // with "&".
         auto r = std::make_shared<CS_GuestLogin>();
         r->uid = "dev-1";
         r->deviceInfo = Json(R"({"os":"x"})");
         return r;
       },
       "p_type=1&udid=dev-1&sex=M&device_info=" + device},
      {"guest signed in", true,
       [] {
         // Device information left unset is sent as an empty object, which encodes to %7B%7D. The
         // sex defaults to M.
         auto r = std::make_shared<CS_GuestLogin>();
         r->uid = "dev-1";
         return r;
       },
       prefix + "&p_type=1&udid=dev-1&sex=M&device_info=%7B%7D"},
      {"saved session", true,
       [] {
         // The session value alone identifies the user, so no prefix is written even when signed
         // in.
         auto r = std::make_shared<CS_SessionLogin>();
         r->session = "abc123";
         return r;
       },
       "XRSESSION=abc123&device_info=%7B%7D"},
      {"e-mail registration: the e-mail is the device id", true,
       [] {
         // The text starts with "&" and has no prefix, signed in or not. For the e-mail type the
         // e-mail replaces udid, so "dev-1" is not sent, and the device information comes from the
         // hook.
         auto r = std::make_shared<CS_Register>();
         r->type = LoginType::Email;
         r->uid = "kid@x.com";
         r->udid = "dev-1";
         r->pw = "pw";
         r->email = "kid@x.com";
         r->eventCode = "EV1";
         r->termsJson = Json(R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1})");
         r->name = "Kim";
         r->nickname = "never sent";
         return r;
       },
       "&p_type=2&user_id=kid%40x.com&udid=kid%40x.com&pwd=pw&email=kid%40x.com&phone_num=&event_code=EV1"
       "&device_info=" +
           fresh + "&agree_info=" + terms + "&user_name=Kim&profile_image=&channel_yn=&opt_term_yn=&auid="},
      {"provider registration keeps its device id", false,
       [] {
         // Other types keep their udid. Kakao is sent as 8, and terms that were not set become an
         // empty object.
         auto r = std::make_shared<CS_Register>();
         r->type = LoginType::Kakao;
         r->uid = "k-user";
         r->udid = "dev-1";
         r->auid = "kakao-7";
         return r;
       },
       "&p_type=8&user_id=k-user&udid=dev-1&pwd=&email=&phone_num=&event_code=&device_info=" + fresh +
           "&agree_info=%7B%7D&user_name=&profile_image=&channel_yn=&opt_term_yn=&auid=kakao-7"},
      {"e-mail account update: the e-mail is the user id, no device id", true,
       [] {
         // The prefix stays, so user_id appears twice: first the signed-in user, then the e-mail
         // in place of "old". udid is sent empty, and the hook's device information wins over the
         // field set here.
         auto r = std::make_shared<CS_UpdateAccount>();
         r->type = LoginType::Email;
         r->userId = "old";
         r->udid = "dev-1";
         r->pwd = "pw";
         r->email = "kid@x.com";
         r->phoneNum = "010";
         r->deviceInfo = Json(R"({"os":"x"})");
         r->nickname = "never sent";
         return r;
       },
       prefix + "&p_type=2&user_id=kid%40x.com&pwd=pw&udid=&email=kid%40x.com&device_info=" + fresh +
           "&user_name=&profile_image=&channel_yn=&opt_term_yn=&auid=&phone_num=010"},
      {"provider account update", true,
       [] {
         // A provider account sends userId and udid as they were set, unlike the e-mail type.
         auto r = std::make_shared<CS_UpdateAccount>();
         r->type = LoginType::Google;
         r->userId = "g-1";
         r->udid = "dev-1";
         return r;
       },
       prefix + "&p_type=4&user_id=g-1&pwd=&udid=dev-1&email=&device_info=" + fresh +
           "&user_name=&profile_image=&channel_yn=&opt_term_yn=&auid=&phone_num="},
      {"character list", true,
       [] {
         // The language goes out under the name nation_gb.
         auto r = std::make_shared<CS_GetCharList>();
         r->language = "ko";
         return r;
       },
       prefix + "&device_info=%7B%7D&nation_gb=ko"},
      {"character creation", true,
       [] {
         auto r = std::make_shared<CS_CreateCharacter>();
         r->sex = "M";
         return r;
       },
       prefix + "&sex=M"},
      {"logout", true, [] { return std::make_shared<CS_Logout>(); }, prefix},
      {"room info", true, [] { return std::make_shared<CS_GetRoomInfo>(); }, prefix},
      {"registration kind", true,
       [] {
         // Asked about a device and a provider account, so the signed-in user is not named.
         auto r = std::make_shared<CS_GetUserRegistType>();
         r->udid = "dev-1";
         r->auid = "kakao-7";
         return r;
       },
       "udid=dev-1&auid=kakao-7"},
      {"first login signed in", true, [] { return std::make_shared<CS_GetUserFirstLogin>(); }, "userNo=100001"},
      {"first login before sign-in", false, [] { return std::make_shared<CS_GetUserFirstLogin>(); }, ""},
      {"Kakao unlink", true,
       [] {
         // Names only the Kakao account and the service, while the rollback below also sends the
         // prefix.
         auto r = std::make_shared<CS_KakaoUnLink>();
         r->auid = "kakao-7";
         return r;
       },
       "kakao_auid=kakao-7&service_type=QUENDLE"},
      {"Kakao rollback", true,
       [] {
         auto r = std::make_shared<CS_KakaoRollback>();
         r->auid = "kakao-7";
         return r;
       },
       prefix + "&kakao_auid=kakao-7"},
      {"withdrawal", true, [] { return std::make_shared<CS_WithdrawUser>(); }, "user_id=100001&appType=QUENDLE"},
      {"withdrawal before sign-in", false, [] { return std::make_shared<CS_WithdrawUser>(); }, "&appType=QUENDLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are cleared first, because the rows share one net state and a signed-in row would leak
    // into the next.
    net.state.userInfo.reset();
    net.state.curAvatar.reset();
    if (c.signedIn) SignIn();
    // Compares the whole text. The withdrawal rows show two edges: the user is sent without a
    // character id, and before sign-in the leading "&" remains.
    EXPECT_EQ(c.make()->Serialize(), c.text);
  }
}

TEST_F(AccountPacketsTest, ServerCheckReadsCountryStatusTermsAndThresholds) {
  JSONObject speech;
  // Captures a local by reference, which is valid only until this test ends; TearDown removes the
  // hook.
  NetHooks::setSpeechRecognize = [&speech](const JSONObject& o) { speech = o; };
  // Set beforehand so that a wrongly applied unknown id would show as a changed address.
  Address::SetTermsURI(TermType::QN_AGREE_MARKETING, "https://old/marketing");
  auto reply = ResPacket::Make<SC_ServerCheck>(R"({"result":{"code":0,"message":"","data":{
      "country_code":"kr",
      "service_status":{"code":400,"message":"Maintenance at 3"},
      "agreement":[{"id":0,"link":"https://t/play"},{"id":"QN_AGREE_PRIVACY","link":"https://t/privacy"},
                   {"id":7,"link":"https://t/unknown"},{"id":"BOGUS","link":"https://t/bogus"}],
      "speech_recognize":{"rescore_rate":1.2},
      "last_update":{"language_pack":"2026-12-01 10:00:00.000"}}}})");
  EXPECT_FALSE(reply->isError);
  // The reply says "kr"; the country is turned to upper case.
  EXPECT_EQ(reply->connCountry, "KR");
  EXPECT_EQ(reply->status, ServerStatus::NOTICE);
  EXPECT_EQ(reply->message, "Maintenance at 3");
  EXPECT_EQ(reply->langVer, "2026-12-01 10:00:00.000");
  // An agreement's id may be a number or a name: 0 gives the play terms and "QN_AGREE_PRIVACY" the
  // privacy terms.
  EXPECT_EQ(Address::termsPlayUri, "https://t/play");
  EXPECT_EQ(Address::termsPrivacyUri, "https://t/privacy");
  EXPECT_EQ(Address::termsMarketingUri, "https://old/marketing") << "an unknown id changes no address";
  EXPECT_FLOAT_EQ(speech.GetFloat("rescore_rate"), 1.2f);
  // The unknown ids 7 and "BOGUS" are passed over without an error in the log.
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);

  auto unknownStatus = ResPacket::Make<SC_ServerCheck>(
      R"({"result":{"code":0,"data":{"service_status":{"code":999}}}})");
  // A status number that has no counterpart falls back to None, not to a cast of 999.
  EXPECT_EQ(unknownStatus->status, ServerStatus::None);
}

TEST_F(AccountPacketsTest, SignInRepliesReadTheUserAndErrorsLeaveItEmpty) {
  const std::string user =
      R"({"user_no":"100001","udid":"dev-1","sns_institute_pid":2,"EMAIL":"kid@x.com","server_time":"2026-12-26 10:00:00",)"
      R"("last_login":"2026-12-25 09:00:00","platform_type":2,"PHONE":"010","kakao_auid":"k7","kakao_sync":"Y"})";
  auto login = ResPacket::Make<SC_Login>(R"({"result":{"code":0,"data":{"user":)" + user + "}}}");
  // Key names differ from the field names and their case matters: user_no becomes uid,
  // sns_institute_pid becomes instituteCode, and the e-mail and phone come under "EMAIL" and
  // "PHONE".
  EXPECT_EQ(login->uid, "100001");
  EXPECT_EQ(login->udid, "dev-1");
  EXPECT_EQ(login->instituteCode, 2);
  EXPECT_EQ(login->email, "kid@x.com");
  EXPECT_EQ(login->serverTime, "2026-12-26 10:00:00");
  EXPECT_EQ(login->last_login, "2026-12-25 09:00:00");
  EXPECT_EQ(login->p_type, 2);
  EXPECT_EQ(login->phone, "010");
  EXPECT_EQ(login->kakao_auid, "k7");
  EXPECT_EQ(login->kakao_sync, "Y");

  auto guest = ResPacket::Make<SC_GuestLogin>(R"({"result":{"code":0,"data":{"user":)" + user +
                                              R"(,"create_character":true}}})");
  // Read from create_character, which stands beside "user" in the data and not inside it.
  EXPECT_TRUE(guest->newUser);
  EXPECT_EQ(guest->uid, "100001");

  // Code 50: no such user. No alert, an error for the caller, nothing read.
  auto missing = ResPacket::Make<SC_Login>(R"({"result":{"code":50,"data":{"user":)" + user + "}}}");
  EXPECT_TRUE(missing->isError);
  // The reply does contain a full user record; the error code alone keeps it from being read.
  EXPECT_TRUE(missing->uid.empty());
  EXPECT_TRUE(net.ui.alerts.empty());
  ASSERT_EQ(net.received.size(), 1u) << "a main-API error is handed over at once";
}

TEST_F(AccountPacketsTest, AccountUpdateLeavesTheTakenCodesToItsCaller) {
  struct Case {
    int code;
    bool isError;
    std::size_t alerts;
    bool readsUser;
  };
  // Codes 105 and 107 are not marked as errors and open no alert, yet no user is read. A caller
  // must therefore look at errCode as well as isError. Code 106 takes the ordinary path with one
  // alert.
  const std::vector<Case> cases = {{107, false, 0, false}, {105, false, 0, false}, {106, true, 1, false}, {0, false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // net is shared by all rows here, so the alert of 106 would otherwise be counted again for 0.
    net.ui.alerts.clear();
    auto reply = ResPacket::Make<SC_UpdateAccount>(R"({"result":{"code":)" + std::to_string(c.code) +
                                                   R"(,"message":"m","data":{"user":{"user_no":"9"}}}})");
    EXPECT_EQ(reply->errCode, c.code);
    EXPECT_EQ(reply->isError, c.isError);
    EXPECT_EQ(net.ui.alerts.size(), c.alerts);
    EXPECT_EQ(reply->uid, c.readsUser ? "9" : "");
  }
  auto broken = ResPacket::Make<SC_UpdateAccount>("not json");
  // Leaving some codes to the caller must not hide a reply that cannot be parsed.
  EXPECT_TRUE(broken->malformed);
}

TEST_F(AccountPacketsTest, CharacterListAndCreation) {
  // server_now is a tick count, so the expected time is turned into ticks here and must come back
  // unchanged.
  const std::int64_t ticks = engine::DateTime(2026, 12, 26, 10, 30, 0).Ticks();
  auto list = ResPacket::Make<SC_GetCharList>(R"({"result":{"code":0,"char_count":2,"nation":"KR","char_max_count":3,)"
                                              R"("server_now":)" + std::to_string(ticks) +
                                              R"(,"data":[{"no":"5001","nickname":"A"},{"no":"5002","nickname":"B"}]}})");
  // The counts and the nation stand beside "data", because "data" is itself the array of
  // characters.
  EXPECT_EQ(list->charCount, 2);
  EXPECT_EQ(list->nation, "KR");
  EXPECT_EQ(list->maxCharCount, 3);
  EXPECT_EQ(list->serverTime, engine::DateTime(2026, 12, 26, 10, 30, 0));
  ASSERT_EQ(list->avataList.size(), 2u);
  // The reply has "no" as a string, while the id is a number.
  EXPECT_EQ(list->avataList[0].id, 5001);
  EXPECT_EQ(list->avataList[1].nick, "B");

  auto empty = ResPacket::Make<SC_GetCharList>(R"({"result":{"code":0,"data":[],"server_now":-5}})");
  EXPECT_TRUE(empty->avataList.empty());
  // A negative tick count is no valid time and gives MinValue; the empty array gives an empty
  // list.
  EXPECT_EQ(empty->serverTime, engine::DateTime::MinValue);

  auto created = ResPacket::Make<SC_CreateCharacter>(R"({"result":{"code":0,"data":{"no":"5003","sex":"F"}}})");
  // Here "data" is one character object, not an array. The check must come before the dereferences
  // below.
  ASSERT_TRUE(created->newAvatar);
  EXPECT_EQ(created->newAvatar->id, 5003);
  EXPECT_EQ(created->newAvatar->deco->sex, SexType::F);
}

TEST_F(AccountPacketsTest, RoomInfoKindsAndFirstLogin) {
  auto room = ResPacket::Make<SC_GetRoomInfo>(R"({"result":{"code":0,"data":{"lobby_menu":[
      {"menu_id":1,"menu_name":"Homework","menu_opens_at":"2026-12-01 00:00:00.000","has_tooltip":true,"menu_order":2},
      {"menu_id":0,"menu_opens_at":"yesterday"}]}}})");
  // The second entry has an unreadable date and still counts; only its start time falls back.
  ASSERT_EQ(room->lobbyMenuList.size(), 2u);
  EXPECT_EQ(room->lobbyMenuList[0].type, LobbyMenuType::Homework);
  EXPECT_EQ(room->lobbyMenuList[0].name, "Homework");
  EXPECT_EQ(room->lobbyMenuList[0].startTime, engine::DateTime(2026, 12, 1));
  // Filled from has_tooltip.
  EXPECT_TRUE(room->lobbyMenuList[0].hasEvent);
  EXPECT_EQ(room->lobbyMenuList[0].order, 2);
  EXPECT_EQ(room->lobbyMenuList[1].startTime, engine::DateTime::MinValue) << "a bad date is no fault";

  // This reply and the first-login one below are judged by the second host's rule, where 1000 is
  // success.
  auto registered = ResPacket::Make<SC_GetUserRegistType>(R"({"result":{"code":1000,"data":{"result":"Y"}}})");
  EXPECT_TRUE(registered->alreadyRegist);
  auto failed = ResPacket::Make<SC_GetUserRegistType>(R"({"result":{"code":1002,"data":{"result":"Y"}}})");
  EXPECT_TRUE(failed->isError);
  // The data says "Y", but after an error it is not read and the flag keeps its default.
  EXPECT_FALSE(failed->alreadyRegist);

  auto first = ResPacket::Make<SC_GetUserFirstLogin>(R"({"result":{"code":1000,"data":{"isFirst":"Y","isKakao":"y"}}})");
  EXPECT_TRUE(first->isFirst);
  // Only a capital "Y" counts as yes, so "y" reads as false.
  EXPECT_FALSE(first->isKakao);
}

TEST_F(AccountPacketsTest, UserRecordCopiesTheReplies) {
  auto login = ResPacket::Make<SC_Login>(
      R"({"result":{"code":0,"data":{"user":{"user_no":"100001","sns_institute_pid":3,"server_time":"t"}}}})");
  UserInfo user;
  // The record is filled one reply at a time: first the sign-in, then the character list, which
  // adds to it.
  user.OnSC_Login(*login);
  EXPECT_EQ(user.uid, "100001");
  EXPECT_EQ(user.instituteCode, 3);
  // Derived from institute code 3, not sent by the server as a type.
  EXPECT_EQ(user.academyType, AcademyType::BQT);
  EXPECT_EQ(user.serverTime, "t");
  EXPECT_EQ(user.ToNetUser().uid, "100001");
  // This sign-in reply held no ssid, so it stays unset and is not an empty string.
  EXPECT_FALSE(user.ToNetUser().ssid.has_value());

  auto list = ResPacket::Make<SC_GetCharList>(
      R"({"result":{"code":0,"char_count":1,"nation":"KR","char_max_count":3,"data":[{"no":"5001"}]}})");
  user.OnSC_GetCharList(*list);
  EXPECT_EQ(user.charCount(), 1);
  ASSERT_EQ(user.avataList().size(), 1u);
  // The character from the list is kept in the record with its number parsed.
  EXPECT_EQ(user.avataList()[0].id, 5001);

  EXPECT_FALSE(user.classDatas.has_value()) << "none until the lobby sets them";
}

// The error log names the scene it was written in.
class ErrorLogSceneTest : public shelltest::ShellTest {
 protected:
  // Gives the packet a net state with no user, which is why the expected text has no prefix.
  net_test::ScopedNet net;
};

TEST_F(ErrorLogSceneTest, ErrorLogNamesTheCurrentScene) {
  // A scene must really be running, as its name is what ends up in pathInfo.
  ASSERT_TRUE(StartInLogin());
  CS_AddErrorLog log;
  log.msg = "m";
  EXPECT_EQ(log.Serialize(), "&pathInfo=Login&queryString=m&description=");
}

// Cut by encoded size, whole characters only, with the count of what is left out.
TEST(ErrorLogCutTest, LongTextsAreCutAtWholeCharactersWithTheCutCounted) {
  struct Case {
    std::string text;
    // Counts encoded bytes, not characters, and the note about the cut has to fit in it too.
    std::size_t budget;
    std::string expected;
  } cases[] = {
      {"short", 100, "short"},
      {std::string(100, 'a'), 100, std::string(100, 'a')},
      {std::string(101, 'a'), 40, "aaaaa\n[cut: 96 more characters]"},
      // Each Hangul syllable is nine bytes once encoded; none is split.
      {"가나다라마바사아자차", 66, "가나다\n[cut: 7 more characters]"},
  };
  for (const Case& c : cases) {
    // For the Hangul row, three syllables take 27 bytes. Newline, brackets and colon take three
    // bytes each, so the note takes 33, and the total of 60 fits into 66; a fourth syllable would
    // make 69. The note counts characters: 10 less 3 leaves 7, and 101 less 5 leaves 96.
    const std::string cut = CS_AddErrorLog::CutToFit(c.text, c.budget);
    EXPECT_EQ(cut, c.expected) << c.text;
    // Encodes the result again, so the limit is checked on what would really be sent, note
    // included.
    EXPECT_LE(FormText::Encode(cut).size(), c.budget) << c.text;
  }
}

}  // namespace

/*
 * Drives the development backend's account calls over HTTP and checks reply codes, session cookies
 * and, through server.accounts(), the stored state behind them. The AccountsTest helpers build the
 * forms; a typical test registers or signs in, takes the session from the reply with SessionOf and
 * sends it back as a cookie or a form field. The /ZDUsers calls report success as code 0, while
 * the /asp/User calls answer 1000. The tests near the end stop and restart the server on the same
 * data folder to see what is kept on disk.
 */
#include "devserver/Accounts.h"

#include <gtest/gtest.h>

#include <map>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devserver/Store.h"
#include "engine/testing/Files.h"

#include "tests/devserver/DevServerFixture.h"

using devserver::FormFields;
using devtest::Number;
using devtest::Reply;
using devtest::Text;
using engine::json::Value;

namespace {

// Goes into the forms as raw JSON, so it must stay free of &, + and %, which have a meaning of
// their own in a form.
constexpr const char* kDeviceInfo =
    R"({"os_version":"Linux 6.1","country_code":"EN","language_code":"ko","device_name":"dev","device_model":"pc","platform":"Linux","gcm_id":null,"client_version":"4.1.11","build_version":"4011100","device_token":"dev-device-1"})";

// The session a sign-in handed out, from its Set-Cookie header; empty when none.
std::string SessionOf(const Reply& r) {
  for (const std::string& c : r.setCookies()) {
    // rfind with start 0 can match only at the beginning, which makes this a prefix test.
    if (c.rfind("XRSESSION=", 0) != 0) continue;
    EXPECT_NE(c.find("; path=/"), std::string::npos) << c;
    // "XRSESSION=" is 10 characters long, so the value starts at index 10 and ends before the
    // first semicolon. For "XRSESSION=ab12; path=/" the semicolon is at 14, which gives a length
    // of 4.
    return c.substr(10, c.find(';') - 10);
  }
  return {};
}

// A reply without a user gives a shared default Value, so that callers can chain Find without a
// null check. Otherwise the result refers into the reply: a reference that is kept needs a named
// Reply, while a temporary one lasts only to the end of the full expression.
const Value& User(const Reply& r) {
  static const Value none;
  const Value* u = r.data().Find("user");
  return u ? *u : none;
}

// Adds the account forms to the shared server fixture. Each helper returns the whole Reply and
// checks nothing itself, so the same form serves the good cases and the refused ones.
class AccountsTest : public devtest::DevServerTest {
 protected:
  // The forms as the app writes them: values as they are, only typed texts encoded.
  Reply EmailLogin(const std::string& email, const std::string& pwd) {
    // The address is sent as user_id, udid and email at once. The p_type of 2 comes back as
    // platform_type 2 in the reply's user.
    return Call("/ZDUsers/login", "p_type=2&user_id=" + email + "&pwd=" + pwd + "&udid=" + email + "&email=" + email +
                                      "&device_info=" + kDeviceInfo +
                                      "&phone_num=&user_name=&profile_image=&channel_yn=&opt_term_yn=&auid=");
  }
  Reply EmailRegister(const std::string& email, const std::string& pwd) {
    // The leading & puts an empty field in front of p_type, which the server has to skip.
    return Call("/ZDUsers/register", "&p_type=2&user_id=" + email + "&udid=" + email + "&pwd=" + pwd + "&email=" + email +
                                         "&phone_num=010-0000-0000&event_code=&device_info=" + kDeviceInfo +
                                         R"(&agree_info={"QN_AGREE_PLAY":1,"QN_AGREE_PRIVACY":1,"QN_AGREE_MARKETING":0})" +
                                         "&user_name=&profile_image=&channel_yn=&opt_term_yn=&auid=");
  }
  Reply GuestLogin(const std::string& udid) {
    // The udid alone decides which guest this is: the same one finds the same account again, and a
    // new one makes a new account.
    return Call("/ZDUsers/loginAsGuest", "p_type=1&udid=" + udid + "&sex=M&device_info=" + kDeviceInfo);
  }
  Reply CharList(const std::string& userNo) {
    return Call("/ZDUsers/getCharList", "user_id=" + userNo + "&device_info=" + kDeviceInfo + "&nation_gb=ko");
  }
  Reply CreateCharacter(const std::string& userNo, const std::string& sex = "M") {
    return Call("/ZDUsers/createCharacter", "user_id=" + userNo + "&sex=" + sex);
  }
  Reply SessionLogin(const std::string& session) {
    return Call("/ZDUsers/loginByXRSESSION", "XRSESSION=" + session + "&device_info=" + kDeviceInfo);
  }
  // The backend stops and starts again on its data folder, as when scripts/run is run again.
  void Restart() {
    // Stop has to come first, since a data folder serves one running backend at a time.
    server.Stop();
    server.Start(0);
  }
};

TEST_F(AccountsTest, EmailRegistrationThenSignIn) {
  // Signing in never makes an account by itself: an unknown address gives 50 and no cookie, while
  // a known address with a wrong password gives 300 below.
  const Reply unknown = EmailLogin("kim@example.kr", "pass-word-1");
  EXPECT_EQ(unknown.code(), 50);
  EXPECT_TRUE(unknown.setCookies().empty());

  const Reply registered = EmailRegister("kim@example.kr", "pass-word-1");
  ASSERT_EQ(registered.code(), 0) << registered.body;
  const std::string userNo = Text(User(registered).Find("user_no"));
  EXPECT_FALSE(userNo.empty());
  EXPECT_EQ(Text(User(registered).Find("EMAIL")), "kim@example.kr");
  EXPECT_EQ(Text(User(registered).Find("PHONE")), "010-0000-0000");
  EXPECT_EQ(Number(User(registered).Find("platform_type")), 2);
  EXPECT_FALSE(SessionOf(registered).empty());
  // The address alone makes this a duplicate, 106, although the password differs.
  EXPECT_EQ(EmailRegister("kim@example.kr", "other-pass").code(), 106);

  const Reply wrong = EmailLogin("kim@example.kr", "pass-word-2");
  EXPECT_EQ(wrong.code(), 300);
  EXPECT_FALSE(wrong.message().empty());
  EXPECT_TRUE(wrong.setCookies().empty());

  const Reply good = EmailLogin("kim@example.kr", "pass-word-1");
  ASSERT_EQ(good.code(), 0) << good.body;
  const Value& user = User(good);
  EXPECT_EQ(Text(user.Find("user_no")), userNo);
  // These are checked by type and not by value: a field with nothing to tell, such as kakao_auid
  // for an e-mail account, must still be present as a string.
  for (const char* key : {"udid", "EMAIL", "server_time", "last_login", "PHONE", "kakao_auid", "kakao_sync"})
    EXPECT_TRUE(user.Find(key) && user.Find(key)->IsString()) << key;
  for (const char* key : {"sns_institute_pid", "platform_type"}) EXPECT_TRUE(user.Find(key) && user.Find(key)->IsNumber()) << key;
  EXPECT_FALSE(Text(user.Find("last_login")).empty()) << "the registration was a sign-in too";
  // Each sign-in hands out a session of its own, and the new one must lead to the same user
  // number.
  EXPECT_NE(SessionOf(good), SessionOf(registered));
  EXPECT_EQ(server.accounts().SessionUser(SessionOf(good)), userNo);

  // The password is kept only as a salted hash.
  const auto account = server.accounts().FindByUserNo(userNo);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->password.hash.find("pass-word-1"), std::string::npos);
  EXPECT_EQ(account->password.hash.size(), 64u);
}

TEST_F(AccountsTest, GuestMakesACharacterOnceAndListsIt) {
  const Reply first = GuestLogin("device-7");
  ASSERT_EQ(first.code(), 0) << first.body;
  ASSERT_TRUE(first.data().Find("create_character"));
  // True while the guest has no character yet. The second sign-in with the same udid comes after
  // one was made and must give false.
  EXPECT_TRUE(first.data().Find("create_character")->AsBool());
  const std::string userNo = Text(User(first).Find("user_no"));
  EXPECT_EQ(Number(User(first).Find("platform_type")), 1);

  EXPECT_EQ(CharList(userNo).result().Find("char_count")->AsNumber(), 0);
  const Reply created = CreateCharacter(userNo);
  ASSERT_EQ(created.code(), 0) << created.body;
  const std::string characterNo = Text(created.data().Find("no"));
  EXPECT_FALSE(characterNo.empty());
  EXPECT_EQ(Text(created.data().Find("sex")), "M");

  const Reply again = GuestLogin("device-7");
  EXPECT_EQ(Text(User(again).Find("user_no")), userNo);
  EXPECT_FALSE(again.data().Find("create_character")->AsBool());
  EXPECT_NE(Text(User(GuestLogin("device-8")).Find("user_no")), userNo);

  const Reply list = CharList(userNo);
  ASSERT_EQ(list.code(), 0) << list.body;
  const Value& result = list.result();
  EXPECT_EQ(Number(result.Find("char_count")), 1);
  EXPECT_EQ(Number(result.Find("char_max_count")), 3);
  EXPECT_EQ(Text(result.Find("nation")), "KR");
  // A tick count needs all 18 digits; the reply must not round it into exponent form.
  const std::size_t at = list.body.find("\"server_now\":");
  ASSERT_NE(at, std::string::npos) << list.body;
  // The search text is 13 characters long, so at + 13 is the first digit. The number is read from
  // the raw body because a double holds whole numbers exactly only up to 2^53, about 9e15, which
  // is less than 18 digits.
  const long long ticks = std::stoll(list.body.substr(at + 13));
  // The tolerance is 600 times 1e7 ticks, ten minutes at 100 ns a tick.
  EXPECT_NEAR(static_cast<double>(ticks), static_cast<double>(engine::Clock::Now().Ticks()), 600.0 * 1e7);
  // stoll stops at the first character that is not a digit. For 6.3e17 it would stop at the point,
  // so a closing brace right after the digits proves that the number was written out in full. It
  // also means that server_now has to stay the last field of its object.
  EXPECT_EQ(list.body[at + 13 + std::to_string(ticks).size()], '}') << list.body.substr(at, 40);

  const Value* data = result.Find("data");
  // Must be an ASSERT, as the next line takes the first element through the pointer.
  ASSERT_TRUE(data && data->IsArray() && data->Size() == 1) << list.body;
  const Value& c = (*data)[0];
  EXPECT_EQ(Text(c.Find("no")), characterNo);
  EXPECT_EQ(std::stoi(Text(c.Find("birth_year"))) > 1900, true);
  EXPECT_TRUE(c.Find("inventory") && c.Find("inventory")->IsArray());
  // The first list must be JSON numbers and the second strings. Similar names can differ: sex_type
  // is a number, sex a text.
  for (const char* key : {"p_id", "item_money", "level_by_word", "level_by_cog", "stage_level", "book_level", "level_up_exp",
                          "level_up_exp_max", "ATTEND_COUNT", "sns_institute_pid", "item_bg", "item_hair_current",
                          "item_shirts_current", "item_accessory_current", "sex_type"})
    EXPECT_TRUE(c.Find(key) && c.Find(key)->IsNumber()) << key;
  for (const char* key : {"nickname", "TODAY_ATTEND", "sns_id", "sns_user_id", "sex"})
    EXPECT_TRUE(c.Find(key) && c.Find(key)->IsString()) << key;
  // p_id repeats the owner's user number as a JSON number, while user_no in the sign-in reply is
  // text.
  EXPECT_EQ(Number(c.Find("p_id")), std::stod(userNo));
}

TEST_F(AccountsTest, CharacterRulesAndWhoIsAsking) {
  const std::string userNo = server.accounts().AddEmailAccount("lee@example.kr", "pw-12345678", 0);
  // The refused X uses up no place: F, A and M still fit afterwards and fill the limit of three.
  // The fourth valid request then gets 104, which is a different answer from the 1 for a bad
  // value.
  EXPECT_EQ(CreateCharacter(userNo, "X").code(), 1);
  EXPECT_EQ(CreateCharacter(userNo, "F").code(), 0);
  EXPECT_EQ(CreateCharacter(userNo, "A").code(), 0);
  EXPECT_EQ(CreateCharacter(userNo, "M").code(), 0);
  EXPECT_EQ(CreateCharacter(userNo, "M").code(), 104);
  EXPECT_EQ(CreateCharacter("999999").code(), 3);
  EXPECT_EQ(Call("/ZDUsers/createCharacter", "sex=M").code(), 3) << "nobody signed in";

  // Without a user id in the form, the token's user and then the session cookie say who asks.
  const std::string claims = R"({"no":")" + userNo + R"(","pla":2,"ssid":null,"suid":null,"inst":0,"nat":"KR","exp":)" +
                             std::to_string(engine::Clock::UnixSeconds() + 600) + "}";
  EXPECT_EQ(Number(Call("/ZDUsers/getCharList", "device_info={}", devtest::SignToken(claims)).result().Find("char_count")), 3);
  const std::string session = SessionOf(EmailLogin("lee@example.kr", "pw-12345678"));
  // The semicolon after the session must not be read as part of its value.
  const Reply byCookie = Call("/ZDUsers/getCharList", "", devtest::ValidToken(), {{"Cookie", "XRSESSION=" + session + ";"}});
  EXPECT_EQ(Number(byCookie.result().Find("char_count")), 3) << byCookie.body;

  // The user_id is good and the JSON object is never closed, so the code 1 comes from device_info
  // alone.
  EXPECT_EQ(Call("/ZDUsers/getCharList", "user_id=" + userNo + "&device_info={\"cut").code(), 1)
      << "a device_info cut apart on the way must not pass";
}

TEST_F(AccountsTest, SessionSignInLogoutAndWithdrawal) {
  const Reply registered = EmailRegister("park@example.kr", "secret-1");
  const std::string userNo = Text(User(registered).Find("user_no"));
  const std::string session = SessionOf(registered);

  const Reply resumed = Call("/ZDUsers/loginByXRSESSION", "XRSESSION=" + session + "&device_info=" + kDeviceInfo);
  ASSERT_EQ(resumed.code(), 0) << resumed.body;
  EXPECT_EQ(Text(User(resumed).Find("user_no")), userNo);
  // A session sign-in replaces the session it was given. The old one then gets 3, the same answer
  // as an empty one.
  const std::string renewed = SessionOf(resumed);
  EXPECT_FALSE(renewed.empty());
  EXPECT_NE(renewed, session);
  EXPECT_EQ(Call("/ZDUsers/loginByXRSESSION", "XRSESSION=" + session).code(), 3) << "a used session came back";
  EXPECT_EQ(Call("/ZDUsers/loginByXRSESSION", "XRSESSION=").code(), 3);

  const Reply out = Call("/ZDUsers/logout", "user_id=" + userNo, devtest::ValidToken(), {{"Cookie", "XRSESSION=" + renewed}});
  EXPECT_EQ(out.code(), 0);
  EXPECT_FALSE(server.accounts().SessionUser(renewed));
  EXPECT_EQ(Call("/ZDUsers/loginByXRSESSION", "XRSESSION=" + renewed).code(), 3);

  // Withdrawal takes the caller's own account only, known from its session.
  const std::string withdraw = "/asp/User/UserWithdrawProc";
  // A new sign-in is needed because the logout above ended the renewed session.
  const std::string live = SessionOf(EmailLogin("park@example.kr", "secret-1"));
  const std::string otherNo = Text(User(EmailRegister("kim@example.kr", "secret-2")).Find("user_no"));
  const httplib::Headers cookie = {{"Cookie", "XRSESSION=" + live}};
  // The cookie belongs to one account and the form names the other. The mismatch must be refused
  // with neither account removed, so the session decides and the form only has to agree with it.
  EXPECT_EQ(Call(withdraw, "user_id=" + otherNo + "&appType=QUENDLE", devtest::ValidToken(), cookie).code(), 2000);
  EXPECT_TRUE(server.accounts().FindByUserNo(otherNo)) << "another's account is kept";
  EXPECT_EQ(Call(withdraw, "user_id=" + userNo + "&appType=QUENDLE").code(), 2000) << "no session, no withdrawal";
  EXPECT_TRUE(server.accounts().FindByUserNo(userNo));

  const Reply gone = Call(withdraw, "user_id=" + userNo + "&appType=QUENDLE", devtest::ValidToken(), cookie);
  EXPECT_EQ(gone.code(), 1000) << gone.body;
  EXPECT_FALSE(server.accounts().FindByUserNo(userNo));
  EXPECT_FALSE(server.accounts().SessionUser(live)) << "its sessions end with it";
  // The session ended with the account, so repeating the same call gives 2000. The next call uses
  // the same dead session but leaves out user_id and gets 1001, which shows that the missing field
  // is noticed before the session is judged.
  EXPECT_EQ(Call(withdraw, "user_id=" + userNo + "&appType=QUENDLE", devtest::ValidToken(), cookie).code(), 2000);
  EXPECT_EQ(Call(withdraw, "&appType=QUENDLE", devtest::ValidToken(), cookie).code(), 1001);
  EXPECT_EQ(EmailLogin("park@example.kr", "secret-1").code(), 50);
}

// A withdrawn account's board profile goes with it: its nickname is free for another learner.
TEST_F(AccountsTest, WithdrawalErasesTheBoardProfile) {
  const std::string leaver = server.accounts().AddEmailAccount("leaver@example.com", "pw-123456", 1);
  const std::string other = server.accounts().AddEmailAccount("other@example.com", "pw-123456", 1);
  auto token = [](const std::string& userNo) {
    // Names the user in the no claim, since the calls of this test send no session cookie.
    return devtest::SignToken(R"({"no":")" + userNo + R"(","exp":)" + std::to_string(engine::Clock::UnixSeconds() + 3600) + "}");
  };
  // The board's profile call as the app sends it: multipart without parts, the text in the query.
  auto takeNickname = [&](const std::string& userNo) {
    const httplib::Headers headers = {{"Authorization", "Bearer " + token(userNo)}};
    return From(Client()->Post("/asp/Quendle/SetProfile?code=1&profileName=Mina", headers, httplib::MultipartFormDataItems{}));
  };
  ASSERT_EQ(takeNickname(leaver).code(), 1000);
  // This refusal has to be seen before the withdrawal; otherwise the success at the end would not
  // show that the nickname had been held at all.
  ASSERT_NE(takeNickname(other).code(), 1000) << "the nickname is taken";
  // No cookie is sent here: the token's no claim names the caller and matches the user_id in the
  // form, which is enough for the withdrawal.
  ASSERT_EQ(Call("/asp/User/UserWithdrawProc", "user_id=" + leaver + "&appType=QUENDLE", token(leaver)).code(), 1000);
  EXPECT_EQ(takeNickname(other).code(), 1000) << "the withdrawn account's profile is gone";
}

// The lobby asks once signed in; the caller is known from its session, not from the form.
TEST_F(AccountsTest, FirstLoginInfoTellsTheFirstSignInAndKakaoAccounts) {
  auto first = [this](const std::string& session) {
    return Call("/asp/User/GetUserFirstLoginInfo", "appType=QUENDLE", devtest::ValidToken(),
                {{"Cookie", "XRSESSION=" + session}});
  };
  // Follows the data pointer without a check, so it may be used only after an ASSERT that the
  // reply's code is 1000.
  auto field = [](const Reply& r, const char* key) { return Text(r.result().Find("data")->Find(key)); };

  const Reply registered = EmailRegister("first@example.kr", "secret-3");
  ASSERT_EQ(registered.code(), 0) << registered.body;
  const Reply atFirst = first(SessionOf(registered));
  ASSERT_EQ(atFirst.code(), 1000) << atFirst.body;
  EXPECT_EQ(field(atFirst, "isFirst"), "Y");
  EXPECT_EQ(field(atFirst, "isKakao"), "N");

  // The registration itself was the first sign-in, so the very next one already gives N.
  const Reply later = first(SessionOf(EmailLogin("first@example.kr", "secret-3")));
  ASSERT_EQ(later.code(), 1000);
  EXPECT_EQ(field(later, "isFirst"), "N");

  EXPECT_EQ(first("no-such-session").code(), 2000);
}

TEST_F(AccountsTest, ProviderAccountsAreKnownByTheirIds) {
  // These accounts are found by their udid, with user_id and pwd left empty. As with e-mail,
  // signing in before the registration gives 50 and creates nothing.
  EXPECT_EQ(Call("/ZDUsers/login", "p_type=4&user_id=&pwd=&udid=google-1&email=g@example.com&device_info={}").code(), 50);
  EXPECT_EQ(Call("/asp/Quendle/GetUserRegType", "udid=google-1&auid=").data().Find("result")->StoredText(), "N");
  EXPECT_EQ(Call("/ZDUsers/register", "&p_type=4&user_id=&udid=google-1&pwd=&email=g@example.com&agree_info={}").code(), 0);
  // Each kind of duplicate has its own code: 105 for a udid already registered, and further down
  // 107 for a Kakao id and 106 for an e-mail address in use.
  EXPECT_EQ(Call("/ZDUsers/register", "&p_type=4&user_id=&udid=google-1&pwd=&email=").code(), 105);
  EXPECT_EQ(Call("/ZDUsers/login", "p_type=4&udid=google-1&device_info={}").code(), 0);
  // The id counts only together with its p_type, so a udid registered under 4 is unknown under 5.
  EXPECT_EQ(Call("/ZDUsers/login", "p_type=5&udid=google-1&device_info={}").code(), 50) << "another provider's id";
  EXPECT_EQ(Call("/asp/Quendle/GetUserRegType", "udid=google-1&auid=").data().Find("result")->StoredText(), "Y");

  // The name holds a space and Korean letters, so it is encoded for the form. The stored userName
  // is compared with the plain text below to show that it was decoded again.
  EXPECT_EQ(Call("/ZDUsers/register", "&p_type=8&auid=kakao-77&email=k@example.com&user_name=" + FormFields::Encode("김 민")).code(), 0);
  EXPECT_EQ(Call("/ZDUsers/register", "&p_type=8&auid=kakao-77").code(), 107);
  EXPECT_EQ(Call("/ZDUsers/register", "&p_type=8&auid=kakao-78&email=k@example.com").code(), 106);
  const Reply kakao = Call("/ZDUsers/login", "p_type=8&auid=kakao-77&device_info={}");
  ASSERT_EQ(kakao.code(), 0);
  EXPECT_EQ(Text(User(kakao).Find("kakao_auid")), "kakao-77");
  EXPECT_EQ(server.accounts().FindByUserNo(Text(User(kakao).Find("user_no")))->userName, "김 민");

  // Malformed requests get 1, not the 50 of an unknown account: a type that does not exist, an
  // empty one, a number with text after it and a missing id. In particular 2x must not be read as
  // 2.
  for (const char* bad : {"p_type=9&udid=x", "p_type=&udid=x", "p_type=2x&udid=x", "p_type=4&udid="})
    EXPECT_EQ(Call("/ZDUsers/login", bad).code(), 1) << bad;
}

TEST_F(AccountsTest, GuestIsLinkedToAnEmailAccount) {
  const std::string guest = Text(User(GuestLogin("device-9")).Find("user_no"));
  ASSERT_EQ(CreateCharacter(guest).code(), 0);
  server.accounts().AddEmailAccount("taken@example.kr", "pw-00000000");

  // user_id comes twice in this form. The first names the guest account to be linked, the second
  // is the new sign-in id, which each call appends together with the rest. Whoever reads the form
  // must keep both and their order.
  const std::string link = "user_id=" + guest + "&c_id=5001&p_type=2&user_id=";
  const std::string tail = "&device_info={}&user_name=&profile_image=&channel_yn=&opt_term_yn=&auid=&phone_num=";
  // The refused link must leave the guest as it was, since the next call links the same account to
  // a free address.
  EXPECT_EQ(Call("/ZDUsers/updateAccount", link + "taken@example.kr&pwd=pw-1&udid=&email=taken@example.kr" + tail).code(), 106);

  const Reply linked = Call("/ZDUsers/updateAccount", link + "choi@example.kr&pwd=pw-22222222&udid=&email=choi@example.kr" + tail);
  ASSERT_EQ(linked.code(), 0) << linked.body;
  EXPECT_EQ(Text(User(linked).Find("user_no")), guest);
  EXPECT_EQ(Text(User(linked).Find("EMAIL")), "choi@example.kr");
  // Linking is not a sign-in, so it hands out no new session.
  EXPECT_TRUE(linked.setCookies().empty());

  // The same account now signs in by e-mail, its character kept; it is no guest any more.
  const Reply login = EmailLogin("choi@example.kr", "pw-22222222");
  EXPECT_EQ(Text(User(login).Find("user_no")), guest);
  EXPECT_EQ(Number(CharList(guest).result().Find("char_count")), 1);
  EXPECT_EQ(Call("/ZDUsers/updateAccount", link + "x@example.kr&pwd=p&udid=&email=x@example.kr" + tail).code(), 1);
  EXPECT_NE(Text(User(GuestLogin("device-9")).Find("user_no")), guest) << "the device's guest account should be gone";
}

// A member adds a Kakao id with the account update; unlink and rollback answer only for the
// caller's own id, and the rollback gives the e-mail sign-in back.
TEST_F(AccountsTest, AMemberSyncsKakaoThenUnlinksAndRollsBack) {
  const Reply registered = EmailRegister("sync@example.kr", "pass-word-5");
  ASSERT_EQ(registered.code(), 0) << registered.body;
  const std::string userNo = Text(User(registered).Find("user_no"));
  const httplib::Headers own = {{"Cookie", "XRSESSION=" + SessionOf(registered)}};
  const std::string other = Text(User(EmailRegister("other@example.kr", "pass-word-6")).Find("user_no"));
  const std::string otherSession = SessionOf(EmailLogin("other@example.kr", "pass-word-6"));
  // Gives the caller's kakao_auid and kakao_sync as the book list reports them. A reply without a
  // user gives a pair of question marks, which matches none of the expected values and so fails
  // the comparison instead of following a null pointer.
  auto bookListUser = [this](const httplib::Headers& cookie) {
    const Reply r = Call("/quendle/book_list", "", devtest::ValidToken(), cookie);
    const Value* user = r.data().Find("user");
    return user ? std::make_pair(Text(user->Find("kakao_auid")), Text(user->Find("kakao_sync"))) : std::make_pair(std::string("?"), std::string("?"));
  };
  EXPECT_EQ(bookListUser(own), std::make_pair(std::string(), std::string("n")));
  // The store takes the letter in upper case and the book list reports it in lower case, so Y
  // comes back as y. A letter it does not know, such as Q, is refused with false.
  ASSERT_TRUE(server.accounts().SetKakaoSync(userNo, "Y"));
  EXPECT_EQ(bookListUser(own).second, "y") << "the sync type set for the account";
  EXPECT_FALSE(server.accounts().SetKakaoSync(userNo, "Q"));

  // Ends in "auid=" so that each call can append its own Kakao id. As in the guest link, user_id
  // comes twice: first the account to change, then an empty sign-in id.
  const std::string update = "user_id=" + userNo + "&c_id=5001&p_type=8&user_id=&pwd=&udid=&email=k@kakao.kr"
                             "&device_info={}&user_name=Kim&profile_image=&channel_yn=Y&opt_term_yn=N&auid=";
  const Reply synced = Call("/ZDUsers/updateAccount", update + "kakao-501&phone_num=", devtest::ValidToken(), own);
  ASSERT_EQ(synced.code(), 0) << synced.body;
  // The update turns the account into a Kakao one. Its sync state becomes o, Kakao signs in, and
  // the e-mail sign-in gets the 50 of an unknown account even though the address is still stored.
  EXPECT_EQ(Number(User(synced).Find("platform_type")), 8);
  EXPECT_EQ(bookListUser(own), std::make_pair(std::string("kakao-501"), std::string("o")));
  EXPECT_EQ(Call("/ZDUsers/login", "p_type=8&auid=kakao-501&device_info={}").code(), 0) << "Kakao signs in now";
  EXPECT_EQ(EmailLogin("sync@example.kr", "pass-word-5").code(), 50) << "the e-mail sign-in waits for the rollback";
  // The account already has a Kakao id, so a second one is refused with 107 instead of replacing
  // the first.
  EXPECT_EQ(Call("/ZDUsers/updateAccount", update + "kakao-502&phone_num=", devtest::ValidToken(), own).code(), 107);
  // The update form carried a different address, which must not overwrite the one the member
  // registered with.
  EXPECT_EQ(server.accounts().FindByUserNo(userNo)->email, "sync@example.kr") << "the member keeps its e-mail";

  struct Case {
    const char* who;
    std::string form;
    httplib::Headers cookie;
    int code;
  };
  // Each row has something wrong with either the caller or the id, and both calls must give the
  // same code for it. An id that is not the caller's own gets 2000, while a missing id gets 1001
  // even for the right caller.
  auto callers = [&](const std::string& auid) {
    return std::vector<Case>{
        {"nobody signed in", "kakao_auid=" + auid, {}, 2000},
        {"another account", "kakao_auid=" + auid, {{"Cookie", "XRSESSION=" + otherSession}}, 2000},
        {"another id", "kakao_auid=kakao-999", own, 2000},
        {"no id", "kakao_auid=", own, 1001},
    };
  };
  for (const Case& c : callers("kakao-501")) {
    EXPECT_EQ(Call("/asp/User/UserKaKaoUnLink", c.form + "&service_type=QUENDLE", devtest::ValidToken(), c.cookie).code(), c.code) << c.who;
    // user_id names the other account here. In the row with that account's session, form and
    // cookie therefore agree, and the Kakao id alone is the reason to refuse.
    EXPECT_EQ(Call("/asp/User/RollbackAccount", "user_id=" + other + "&" + c.form, devtest::ValidToken(), c.cookie).code(), c.code) << c.who;
  }
  EXPECT_EQ(server.accounts().FindByUserNo(userNo)->kind, devserver::LoginKind::Kakao) << "nothing changed";

  // The unlink ends the Kakao sign-in and sets the sync state to n, and a second unlink gets 1001.
  // The rollback below still accepts the same id, so the unlink must leave enough on the account
  // for the rollback to recognise it.
  ASSERT_EQ(Call("/asp/User/UserKaKaoUnLink", "kakao_auid=kakao-501&service_type=QUENDLE", devtest::ValidToken(), own).code(), 1000);
  EXPECT_EQ(Call("/ZDUsers/login", "p_type=8&auid=kakao-501&device_info={}").code(), 50) << "unlinked on the Kakao side";
  EXPECT_EQ(bookListUser(own).second, "n");
  EXPECT_EQ(Call("/asp/User/UserKaKaoUnLink", "kakao_auid=kakao-501&service_type=QUENDLE", devtest::ValidToken(), own).code(), 1001);

  // The session outlives the unlink and is ended by the rollback, which also returns the account
  // to the Email kind and empties its auid. The member then signs in again with the old password.
  ASSERT_EQ(Call("/asp/User/RollbackAccount", "user_id=" + userNo + "&kakao_auid=kakao-501", devtest::ValidToken(), own).code(), 1000);
  EXPECT_FALSE(server.accounts().SessionUser(SessionOf(registered))) << "the rollback ends the sessions";
  const auto back = server.accounts().FindByUserNo(userNo);
  EXPECT_EQ(back->kind, devserver::LoginKind::Email);
  EXPECT_EQ(back->auid, "");
  EXPECT_EQ(EmailLogin("sync@example.kr", "pass-word-5").code(), 0);
  EXPECT_EQ(Call("/asp/Quendle/GetUserRegType", "udid=&auid=kakao-501").data().Find("result")->StoredText(), "N");
}

// The controls the end-to-end tests use for the Kakao sync state and the event period.
TEST_F(AccountsTest, KakaoControlsSetTheSyncStateAndTheEventPeriod) {
  const std::string userNo = server.accounts().AddEmailAccount("ctl@example.kr", "pw-1");
  EXPECT_EQ(Get("/__control/kakao_sync?user_no=" + userNo + "&type=Y").status, 200);
  EXPECT_EQ(server.accounts().FindByUserNo(userNo)->kakaoSync, "Y");
  // Case matters in this control: y is refused, though it is the form in which the book list
  // reports the state. An unknown user number is refused in the same way.
  EXPECT_EQ(Get("/__control/kakao_sync?user_no=" + userNo + "&type=y").status, 400);
  EXPECT_EQ(Get("/__control/kakao_sync?user_no=999999&type=O").status, 400);
  // %20 is the space between date and time. The end given here must then appear in the constants
  // file, and a call with only a start is refused below.
  EXPECT_EQ(Get("/__control/kakao_event?start=2026-12-01%2000:00:00.000&end=2027-01-31%2000:00:00.000").status, 200);
  const Reply constants = Get("/asp/upload/api/json/orrinvale_const.json");
  EXPECT_NE(constants.body.find("2027-01-31 00:00:00.000"), std::string::npos) << constants.body;
  EXPECT_EQ(Get("/__control/kakao_event?start=2026-12-01").status, 400);
}

TEST_F(AccountsTest, AccountsAreListedAndClearedOverHttp) {
  // A plain + in a query would be read as a space, so the address is encoded. The listing below
  // must show the + again.
  const Reply made = Get("/__control/account?email=" + FormFields::Encode("ko+tag@example.kr") + "&pwd=pw&characters=2");
  ASSERT_EQ(made.status, 200) << made.body;
  const std::string userNo = Text(made.json.Find("user_no"));
  EXPECT_EQ(Number(CharList(userNo).result().Find("char_count")), 2);
  // The address is already taken, and the next call asks for four characters where three is the
  // limit. Both are refused with 400, and the listing below still holds one account.
  EXPECT_EQ(Get("/__control/account?email=" + FormFields::Encode("ko+tag@example.kr") + "&pwd=pw").status, 400);
  EXPECT_EQ(Get("/__control/account?email=a%40b.kr&pwd=pw&characters=4").status, 400);

  const Reply listed = Get("/__control/accounts");
  const Value* list = listed.json.Find("accounts");
  ASSERT_TRUE(list && list->Size() == 1) << listed.body;
  EXPECT_EQ(Text((*list)[0].Find("email")), "ko+tag@example.kr");
  // Searches the whole body for the password's text, so no field name in the listing may contain
  // the letters pw either.
  EXPECT_EQ(listed.body.find("pw"), std::string::npos) << "a password or its hash was listed";

  Get("/__control/reset");
  EXPECT_EQ(server.accounts().count(), 0u);
}

// --- Kept across restarts.

TEST_F(AccountsTest, AccountsSessionsAndCharactersOutliveARestart) {
  const Reply registered = EmailRegister("park@example.kr", "pass-word-1");
  ASSERT_EQ(registered.code(), 0) << registered.body;
  const std::string userNo = Text(User(registered).Find("user_no"));
  ASSERT_EQ(CreateCharacter(userNo, "F").code(), 0);
  const Reply guest = GuestLogin("device-7");
  ASSERT_EQ(guest.code(), 0);
  const std::string guestNo = Text(User(guest).Find("user_no"));

  // From here on the replies come from the restarted server, while registered and guest still hold
  // what the first run answered.
  Restart();

  const Reply resumed = SessionLogin(SessionOf(registered));
  ASSERT_EQ(resumed.code(), 0) << "the saved session re-logs in: " << resumed.body;
  EXPECT_EQ(Text(User(resumed).Find("user_no")), userNo);
  EXPECT_EQ(Text(User(resumed).Find("PHONE")), "010-0000-0000");
  EXPECT_EQ(EmailLogin("park@example.kr", "pass-word-1").code(), 0);
  // The wrong password must still give 300: together with the good sign-in above, this shows that
  // the salted hash came back usable and is still compared.
  EXPECT_EQ(EmailLogin("park@example.kr", "pass-word-2").code(), 300);
  EXPECT_EQ(EmailRegister("park@example.kr", "pass-word-1").code(), 106) << "the e-mail is still taken";

  const Reply list = CharList(userNo);
  ASSERT_EQ(Number(list.result().Find("char_count")), 1) << list.body;
  EXPECT_EQ(Text(list.data()[0].Find("sex")), "F");
  // The same device finds the same guest, and new numbers follow on from the old ones.
  EXPECT_EQ(Text(User(GuestLogin("device-7")).Find("user_no")), guestNo);
  const std::string newNo = Text(User(GuestLogin("device-8")).Find("user_no"));
  // Compared as numbers, because as text "9" would sort after "10".
  EXPECT_GT(std::stoll(newNo), std::stoll(guestNo));
}

TEST_F(AccountsTest, EndedSessionsStayEndedAfterARestart) {
  // end finishes the session in one of the ways the backend knows, and accountKept tells whether
  // the account itself must still be there afterwards.
  struct Case {
    const char* name;
    std::function<void(const std::string& userNo, const std::string& session)> end;
    bool accountKept;
  };
  const Case cases[] = {
      {"signed out",
       [this](const std::string& userNo, const std::string& session) {
         EXPECT_EQ(Call("/ZDUsers/logout", "user_id=" + userNo, devtest::ValidToken(), {{"Cookie", "XRSESSION=" + session}}).code(), 0);
       },
       true},
      {"replaced by a session sign-in",
       [this](const std::string&, const std::string& session) { EXPECT_EQ(SessionLogin(session).code(), 0); },
       true},
      {"withdrawn",
       [this](const std::string& userNo, const std::string& session) {
         EXPECT_EQ(Call("/asp/User/UserWithdrawProc", "user_id=" + userNo + "&appType=QUENDLE", devtest::ValidToken(),
                        {{"Cookie", "XRSESSION=" + session}})
                       .code(),
                   1000);
       },
       false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one data folder and their accounts stay in it across the restarts, so each
    // case needs an address of its own to avoid the 106 of a taken one.
    const std::string email = "ended" + std::to_string(++n) + "@example.kr";
    const Reply registered = EmailRegister(email, "pass-word-1");
    ASSERT_EQ(registered.code(), 0) << registered.body;
    const std::string userNo = Text(User(registered).Find("user_no"));
    const std::string session = SessionOf(registered);
    c.end(userNo, session);

    // The checks wait until after the restart: an ending held only in memory would let the session
    // come back from disk.
    Restart();

    EXPECT_EQ(SessionLogin(session).code(), 3);
    EXPECT_EQ(server.accounts().SessionUser(session), std::nullopt);
    // A kept account signs in by e-mail as before, 0, while a withdrawn one is unknown, 50. This
    // tells an ended session apart from a lost account.
    EXPECT_EQ(EmailLogin(email, "pass-word-1").code(), c.accountKept ? 0 : 50);
    EXPECT_EQ(server.accounts().FindByUserNo(userNo).has_value(), c.accountKept);
  }
}

// The store's files are read as bytes: no password and no session id in them, while the backend
// runs (the newest pages are in the write-ahead log) and after it stops.
TEST_F(AccountsTest, TheStoreKeepsNoPasswordAndNoSessionId) {
  // Long enough that it will not turn up in the store's bytes by chance, as a short password
  // might.
  const std::string password = "Secret-Pass-Word-93";
  const Reply registered = EmailRegister("choi@example.kr", password);
  ASSERT_EQ(registered.code(), 0);
  const Reply guest = GuestLogin("device-guest-1");
  // One session each from a registration, a guest sign-in and an e-mail sign-in, so every one of
  // these paths is searched for.
  std::vector<std::string> sessions = {SessionOf(registered), SessionOf(guest), SessionOf(EmailLogin("choi@example.kr", password))};
  // The control call is a second way to make an account, so its password has to stay out of the
  // files too.
  ASSERT_EQ(Get("/__control/account?email=made%40example.kr&pwd=" + password).status, 200);

  auto storeBytes = [&] {
    std::string all;
    // The name is matched as a prefix, so files that add a suffix to the store's name, such as the
    // write-ahead log, are read as well.
    for (const auto& entry : std::filesystem::directory_iterator(server.dataFolder()))
      if (entry.path().filename().string().rfind(std::string(devserver::Store::kFileName), 0) == 0)
        all += engine::testing::ReadBytes(entry.path().string());
    return all;
  };
  for (const char* when : {"running", "stopped"}) {
    SCOPED_TRACE(when);
    // The order of the rounds matters: the files are first read with the server running, and it is
    // stopped only for the second round.
    if (std::string(when) == "stopped") server.Stop();
    const std::string bytes = storeBytes();
    // Shows that the search can find something known to be stored. Without it, an empty or wrong
    // folder would pass all the checks below.
    ASSERT_NE(bytes.find("choi@example.kr"), std::string::npos) << "these are not the store's files";
    EXPECT_EQ(bytes.find(password), std::string::npos);
    for (const std::string& session : sessions) {
      // find reports an empty string at position 0 of any text, so a missing cookie has to be
      // caught here, before the search.
      ASSERT_FALSE(session.empty());
      EXPECT_EQ(bytes.find(session), std::string::npos) << session;
    }
  }
}

TEST_F(AccountsTest, ASecondBackendOnTheDataFolderRefusesToStart) {
  devserver::Server second(TestOptions());
  // The message is checked as well as the type: it has to tell the user what holds the folder and
  // which folder it is. Any other exception escapes and fails the test.
  try {
    second.Start(0);
    ADD_FAILURE() << "a second backend started on the same data folder";
  } catch (const devserver::StoreBusy& e) {
    EXPECT_NE(std::string(e.what()).find("in use by another development backend"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(server.dataFolder().string()), std::string::npos) << e.what();
  }
  // The refused Start must leave no half-started backend behind, and the first one must go on
  // answering calls. The same second object is started again below.
  EXPECT_FALSE(second.running());
  EXPECT_TRUE(server.running());
  EXPECT_EQ(GuestLogin("still-served").code(), 0);

  // Once the first has stopped, the folder is free.
  server.Stop();
  second.Start(0);
  EXPECT_TRUE(second.running());
  // The one account is the guest made through the first backend, now read from the shared folder
  // by the second.
  EXPECT_EQ(second.accounts().count(), 1u);
}

}  // namespace

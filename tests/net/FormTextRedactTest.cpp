/*
 * Checks what remains of requests and replies once FormText has blanked their secrets for the log.
 * Form text goes through RedactForLog, which returns a new string, while parsed JSON goes through
 * RedactJsonForLog, which changes the value in place. Both keep field names and order and empty
 * just the values, so a log still shows which fields were sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "net/FormText.h"

namespace {

TEST(FormTextRedactTest, EverySecretFieldLosesItsValue) {
  struct Case {
    std::string text;
    std::string logged;
  };
  // Names match whole and in any letter case, and an empty value or a name without "=" passes
  // through unchanged. With p_type=8 the e-mail, user name, picture and phone number are blanked
  // too; with p_type=2 the e-mail stays. The p_type_note row proves that a field which merely
  // starts with p_type doesn't switch this on.
  const std::vector<Case> cases = {
      {"p_type=2&user_id=a&pwd=se%26cret&udid=d", "p_type=2&user_id=a&pwd=&udid=d"},
      {"&p_type=2&user_id=a&udid=d&pwd=x", "&p_type=2&user_id=a&udid=d&pwd="},
      {"XRSESSION=abc123&device_info=%7B%7D", "XRSESSION=&device_info=%7B%7D"},
      {"client_id=id&client_secret=s&grant_type=authorization_code&state=st&code=c0de",
       "client_id=id&client_secret=&grant_type=authorization_code&state=st&code="},
      {"access_token=fb-token&fields=email,id,name", "access_token=&fields=email,id,name"},
      {"refresh_token=r&id_token=i&password=p&new_pwd=n", "refresh_token=&id_token=&password=&new_pwd="},
      {"PWD=upper&Pwd=mixed", "PWD=&Pwd="},
      {"p_type=8&email=k@x&user_name=Kim&profile_image=http%3A%2F%2Fp&channel_yn=Y&auid=k-1&phone_num=010",
       "p_type=8&email=&user_name=&profile_image=&channel_yn=Y&auid=&phone_num="},
      {"p_type=2&email=k@x&p_type_note=8", "p_type=2&email=k@x&p_type_note=8"},
      {"udid=&auid=kakao-77", "udid=&auid="},
      {"kakao_auid=kakao-77&service_type=QUENDLE", "kakao_auid=&service_type=QUENDLE"},
      {"a=1&b=2", "a=1&b=2"},
      {"pwd", "pwd"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormText::RedactForLog(c.text), c.logged) << c.text;
}

TEST(FormTextRedactTest, TheDeviceInformationKeepsItsValueWithoutThePushToken) {
  // The device information is percent-encoded JSON inside one form field, so the redaction has to
  // look into the encoded value rather than blank the field.
  const std::string deviceInfo = FormText::Encode(R"({"os_version":"Linux","gcm_id":"push-123","platform":"Android"})");
  std::string logged = FormText::RedactForLog("p_type=1&device_info=" + deviceInfo + "&udid=u");
  EXPECT_EQ(logged.find("push-123"), std::string::npos) << logged;
  // Decoding the logged text shows that gcm_id keeps its place with an empty value and that the
  // fields around it are intact.
  EXPECT_EQ(FormText::Decode(logged),
            R"(p_type=1&device_info={"os_version":"Linux","gcm_id":"","platform":"Android"}&udid=u)");
}

TEST(FormTextRedactTest, RepliesLoseTokensAtAnyDepthButKeepTheirResultCode) {
  // The id_token here is an object, to show that a secret with a nested value is replaced as a
  // whole by an empty string. The field named code keeps its value in replies, though the same
  // name is blanked in form text.
  engine::json::ParseResult parsed = engine::json::Parse(
      R"({"result":{"code":0,"data":{"access_token":"a","list":[{"refresh_token":"r","id":1}]}},"id_token":{"x":1}})");
  ASSERT_TRUE(parsed.Ok());
  FormText::RedactJsonForLog(parsed.value);
  EXPECT_EQ(engine::json::Write(parsed.value),
            R"({"result":{"code":0,"data":{"access_token":"","list":[{"refresh_token":"","id":1}]}},"id_token":""})");

  parsed = engine::json::Parse(R"({"result":{"code":0,"data":{"user":{"user_no":"7","kakao_auid":"kakao-77"}}}})");
  ASSERT_TRUE(parsed.Ok());
  FormText::RedactJsonForLog(parsed.value);
  EXPECT_EQ(engine::json::Write(parsed.value), R"({"result":{"code":0,"data":{"user":{"user_no":"7","kakao_auid":""}}}})");
}

// A Kakao account's user record carries its Kakao e-mail and phone number; other kinds keep theirs.
TEST(FormTextRedactTest, AKakaoAccountsRecordLosesItsProfileTexts) {
  // The platform type counts as a number or as text, and may stand before or after the fields it
  // affects. It applies to its own object: in the last case it sits beside the user record instead
  // of inside it, so the e-mail stays.
  const struct {
    const char* reply;
    const char* logged;
  } cases[] = {
      {R"({"user":{"EMAIL":"bora@kakao.example","platform_type":8,"PHONE":"010-1"}})",
       R"({"user":{"EMAIL":"","platform_type":8,"PHONE":""}})"},
      {R"({"user":{"platform_type":"8","email":"bora@kakao.example","phone":"010-1"}})",
       R"({"user":{"platform_type":"8","email":"","phone":""}})"},
      {R"({"user":{"EMAIL":"kid@example.com","platform_type":2,"PHONE":"010-1"}})",
       R"({"user":{"EMAIL":"kid@example.com","platform_type":2,"PHONE":"010-1"}})"},
      {R"({"user":{"EMAIL":"kid@example.com"},"platform_type":8})", R"({"user":{"EMAIL":"kid@example.com"},"platform_type":8})"},
  };
  for (const auto& c : cases) {
    engine::json::ParseResult parsed = engine::json::Parse(c.reply);
    ASSERT_TRUE(parsed.Ok()) << c.reply;
    FormText::RedactJsonForLog(parsed.value);
    EXPECT_EQ(engine::json::Write(parsed.value), c.logged) << c.reply;
  }
}

}  // namespace

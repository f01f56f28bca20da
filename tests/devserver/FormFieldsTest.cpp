#include "devserver/FormFields.h"

#include <gtest/gtest.h>

#include "tests/devserver/DevServerFixture.h"

using devserver::FormFields;

namespace {

struct DecodeCase {
  const char* name;
  const char* wire;
  const char* decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class FormDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(FormDecodeTest, ValueDecodes) {
  const DecodeCase& c = GetParam();
  const FormFields f = FormFields::Parse(std::string("k=") + c.wire);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f.Get("k"), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormDecodeTest,
    ::testing::Values(DecodeCase{"Plain", "abc", "abc"}, DecodeCase{"PlusIsSpace", "a+b", "a b"},
                      DecodeCase{"EncodedPlus", "a%2Bb", "a+b"}, DecodeCase{"EncodedAmpersand", "tom%26jerry", "tom&jerry"},
                      DecodeCase{"EncodedEquals", "x%3Dy", "x=y"}, DecodeCase{"EncodedPercent", "100%25", "100%"},
                      DecodeCase{"LowerCaseHex", "%e2%82%ac", "\xE2\x82\xAC"},
                      // A "%" that starts no escape is kept, not dropped or misread.
                      DecodeCase{"LonePercent", "50%", "50%"}, DecodeCase{"PercentThenOneHex", "%4", "%4"},
                      DecodeCase{"PercentThenNonHex", "%zz1", "%zz1"},
                      DecodeCase{"EncodedKorean", "%EA%B9%80%EB%AF%BC%EC%88%98", "김민수"},
                      DecodeCase{"RawKorean", "책을+읽어요", "책을 읽어요"},
                      DecodeCase{"JsonText", "{\"os\":\"Linux\",\"n\":1}", "{\"os\":\"Linux\",\"n\":1}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormFieldsTest, SplitsKeepsOrderAndRepeatedKeys) {
  const FormFields f = FormFields::Parse("&user_id=1&&c_id=9&p_type=2&user_id=a%40b.kr&flag&empty=");
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f.fields()[0], (FormFields::Field{"user_id", "1"}));
  EXPECT_EQ(f.fields()[3], (FormFields::Field{"user_id", "a@b.kr"}));
  EXPECT_EQ(f.Get("user_id"), "1");
  EXPECT_EQ(f.GetAll("user_id"), (std::vector<std::string>{"1", "a@b.kr"}));
  EXPECT_TRUE(f.Has("flag"));
  EXPECT_EQ(f.Get("flag"), "");
  EXPECT_TRUE(f.Has("empty"));
  EXPECT_FALSE(f.Has("missing"));
  // Only the first "=" splits: the rest belongs to the value.
  EXPECT_EQ(FormFields::Parse("q=a=b").Get("q"), "a=b");
}

TEST(FormFieldsTest, EncodeThenParseGivesBackAwkwardValues) {
  const std::vector<std::string> values = {"a&b=c", "1+1 = 2", "100% sure", "사과(을,를) 먹어요!", "line\nbreak", ""};
  std::string form;
  for (std::size_t i = 0; i < values.size(); ++i)
    form += (i ? "&v" : "v") + std::to_string(i) + "=" + FormFields::Encode(values[i]);
  EXPECT_EQ(form.find(' '), std::string::npos);
  const FormFields f = FormFields::Parse(form);
  ASSERT_EQ(f.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(f.Get("v" + std::to_string(i)), values[i]) << i;
}

TEST(FormFieldsTest, SecretKeysAreKnown) {
  for (const char* key : {"pwd", "pw", "PWD", "password", "XRSESSION", "access_token", "client_secret"})
    EXPECT_TRUE(FormFields::IsSecretKey(key)) << key;
  for (const char* key : {"user_id", "email", "udid", "device_info"}) EXPECT_FALSE(FormFields::IsSecretKey(key)) << key;
}

// --- The same rules on the wire: what the server records of a real request.

using FormOverTheWireTest = devtest::DevServerTest;

TEST_F(FormOverTheWireTest, MainApiBodyIsDecoded) {
  const std::string nick = "김민수 & 친구 + 100%";
  const std::string form = "user_id=100001&c_id=5001&log_type=3&log_value1=" + FormFields::Encode(nick) +
                           "&log_value2=a+b&log_value3=%26%3D&log_value4=%EC%B1%85";
  const devtest::Reply r = Call("/ZDConfig/send_log", form);
  ASSERT_EQ(r.status, 200) << r.body;
  auto seen = server.LastRequest("/ZDConfig/send_log");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->fields.Get("log_value1"), nick);
  EXPECT_EQ(seen->fields.Get("log_value2"), "a b");
  EXPECT_EQ(seen->fields.Get("log_value3"), "&=");
  EXPECT_EQ(seen->fields.Get("log_value4"), "책");

  const auto logs = server.backend().UsageLogs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].userId, "100001");
  EXPECT_EQ(logs[0].logType, "3");
  EXPECT_EQ(logs[0].values.at(0), nick);
}

TEST_F(FormOverTheWireTest, SecondApiFormIsReadFromTheQueryWhenThereIsNoBody) {
  auto client = Client();
  httplib::Headers h{{"Authorization", "Bearer " + devtest::ValidToken()}};
  const std::string query = "user_id=7&pathInfo=Login&queryString=" + FormFields::Encode("x < y & z") + "&description=";
  auto res = client->Post(("/asp/User/AddErrorLog?" + query).c_str(), h, "", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const auto logs = server.ErrorLogs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].queryString, "x < y & z");
  EXPECT_EQ(logs[0].pathInfo, "Login");
}

}  // namespace

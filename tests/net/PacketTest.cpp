#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "net/FormText.h"
#include "net/ReqPacket.h"
#include "tests/net/NetTestSupport.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A sign-in request in the shape of the real ones: the common prefix, then its own fields.
class CS_TestLogin : public ReqPacket {
 public:
  CS_TestLogin() : ReqPacket(Protocol::LOGIN) {}
  std::string email;
  std::string pwd;
  std::string deviceInfo;
  int p_type = 2;

  std::string Serialize() override {
    std::string text = ReqPacket::Serialize();
    AppendField(text, "email", email);
    AppendField(text, "pwd", pwd);
    AppendField(text, "p_type", p_type);
    AppendField(text, "device_info", deviceInfo);
    return text;
  }
};

class CS_PrefixOnly : public ReqPacket {
 public:
  CS_PrefixOnly() : ReqPacket(Protocol::QN_BOOK_LIST) {}
};

TEST(PacketTest, CommonPrefixFollowsTheSignedInState) {
  struct Case {
    const char* label;
    bool user;
    bool avatar;
    const char* expected;
  };
  const Case cases[] = {
      {"before sign-in", false, false, ""},
      {"user only", true, false, "user_id=u-17"},
      {"user and character", true, true, "user_id=u-17&c_id=9001"},
      {"character without user", false, true, "&c_id=9001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    net_test::ScopedNet net;
    if (c.user) net.SignIn("u-17");
    if (c.avatar) net.state.curAvatar = NetAvatar{9001, false};
    CS_PrefixOnly req;
    EXPECT_EQ(req.Serialize(), c.expected);
  }
}

TEST(PacketTest, PacketNameAndIdComeFromTheRow) {
  CS_PrefixOnly req;
  EXPECT_EQ(req.packetName(), "QN_BOOK_LIST");
  EXPECT_EQ(req.packetId(), "quendle/book_list");
}

TEST(PacketTest, EveryValueStaysOneFieldAndDecodesBack) {
  struct Case {
    const char* label;
    std::string email;
    std::string pwd;
    std::string deviceInfo;
  };
  const Case cases[] = {
      {"plain", "kid@example.com", "secret1", "{}"},
      {"ampersand and equals", "a&b=c@example.com", "p&w=d", R"({"os":"A&B=C"})"},
      {"plus and percent", "a+b@example.com", "100%+sure", R"({"name":"50% off + more"})"},
      {"already encoded looking", "x%40y.com", "%26%3D", "%zz"},
      {"korean and spaces", "어린이@예시.kr", "비밀 번호 123", R"({"model":"갤럭시 탭"})"},
      {"empty values", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    net_test::ScopedNet net;
    net.SignIn("u-1");
    CS_TestLogin req;
    req.email = c.email;
    req.pwd = c.pwd;
    req.deviceInfo = c.deviceInfo;
    std::string text = req.Serialize();
    EXPECT_EQ(text.find(' '), std::string::npos);
    Fields expected = {{"user_id", "u-1"}, {"email", c.email}, {"pwd", c.pwd}, {"p_type", "2"}, {"device_info", c.deviceInfo}};
    EXPECT_EQ(FormText::Parse(text), expected) << text;
  }
}

TEST(PacketTest, EncodingUsesTheFormRules) {
  EXPECT_EQ(FormText::Encode("AZaz09*-._"), "AZaz09*-._");
  EXPECT_EQ(FormText::Encode("a b&c=d+e%f"), "a+b%26c%3Dd%2Be%25f");
  EXPECT_EQ(FormText::Encode("한"), "%ED%95%9C");
  EXPECT_EQ(FormText::Decode("a+b%26%zz%4"), "a b&%zz%4");
}

TEST(PacketTest, NumbersAreWrittenInDecimal) {
  std::string text;
  ReqPacket::AppendField(text, "score", 85);
  ReqPacket::AppendField(text, "big", std::int64_t{1234567890123});
  ReqPacket::AppendField(text, "rate", 0.5);
  ReqPacket::AppendField(text, "neg", -3);
  EXPECT_EQ(text, "&score=85&big=1234567890123&rate=0.5&neg=-3");
}

TEST(PacketTest, LogTextLeavesOutSecretValues) {
  net_test::ScopedNet net;
  CS_TestLogin req;
  req.email = "kid@example.com";
  req.pwd = "p&w=d";
  std::string logged = FormText::RedactForLog(req.Serialize());
  EXPECT_EQ(logged, "&email=kid%40example.com&pwd=&p_type=2&device_info=");
  EXPECT_EQ(FormText::RedactForLog("XRSESSION=abc&client_secret=s&a=1"), "XRSESSION=&client_secret=&a=1");
}

}  // namespace

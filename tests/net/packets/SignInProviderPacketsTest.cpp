/*
 * Checks what the Naver sign-in packets send and how the Google token reply turns an identity
 * token into a user id and email. Settings are global, so they are cleared around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Settings.h"
#include "engine/codec/Base64.h"
#include "net/packets/SignInProviderPackets.h"

namespace {

class SignInProviderPacketsTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Clear(); }
  void TearDown() override { Settings::Clear(); }
};

TEST_F(SignInProviderPacketsTest, NaverRequestsEncodeValuesAndTheProfileHasOnlyTheHeader) {
  auto signIn = JSONObject::Parse(R"({"result_data":{"state":"a&b","code":"c=d+e"}})");
  CS_NaverAccessTokenPacket token(*signIn);
  // The identifiers are read from Settings, so the test follows the configured values. State and
  // code come from result_data and are encoded: a&b becomes a%26b.
  EXPECT_EQ(token.Serialize(), "client_id=" + Settings::Get("provider.naver.clientId") +
                                   "&client_secret=" + Settings::Get("secret.naverClientSecret") +
                                   "&grant_type=authorization_code&state=a%26b&code=c%3Dd%2Be");

  CS_NaverUserProfile profile(*JSONObject::Parse(R"({"access_token":"AT","token_type":"bearer"})"));
  EXPECT_EQ(profile.Serialize(), "");
  ASSERT_TRUE(profile.customHeader.has_value());
  // The profile request has an empty body, so this single header carries everything it says.
  EXPECT_EQ(profile.customHeader->size(), 1u);
  EXPECT_EQ(profile.customHeader->at("Authorization"), "bearer AT");
}

TEST_F(SignInProviderPacketsTest, GoogleIdentityTokenIsReadAndBrokenOrMissingTokensGiveEmptyIds) {
  // Only the middle of the three dot-separated parts is read, as URL-safe Base64 holding JSON; its
  // sub becomes the uid.
  const std::string payload = engine::Base64::EncodeUrl(std::string_view(R"({"sub":"1077","email":"g@example.com"})"));
  struct Case {
    std::string reply;
    std::string uid;
    std::string email;
  };
  const Case cases[] = {
      {R"({"id_token":"h.)" + payload + R"(.s"})", "1077", "g@example.com"},
      {R"({"error":"invalid_grant"})", "", ""},
      {R"({"id_token":"h.@@not-base64@@.s"})", "", ""},
      {R"({"id_token":"only-one-part"})", "", ""},
      {"not json", "", ""},
  };
  for (const Case& c : cases) {
    auto reply = ResPacket::Make<SC_GoogleAccessToken>(c.reply);
    EXPECT_EQ(reply->uid, c.uid) << c.reply;
    EXPECT_EQ(reply->email, c.email) << c.reply;
    // Even text that is not JSON leaves isError false, so an empty uid is the sign that the token
    // gave nothing.
    EXPECT_FALSE(reply->isError) << c.reply;
  }
}

}  // namespace

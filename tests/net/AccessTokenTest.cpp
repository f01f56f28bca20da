/*
 * Checks the signed token that goes with requests: which claims it carries before and after
 * sign-in, its signature against OpenSSL, and when it is kept, rebuilt or dropped. The fixture
 * pins the device facts, app state and clock, so claims and expiry can be compared exactly. Tests
 * build a token with `MakeAccessToken` or `ForRequest`, then take its `jwt` apart with `Split` and
 * `Claims`. Settings are cleared around each test so that a signing key set in one does not reach
 * the next.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>
#include <vector>

#include "app/Settings.h"
#include "engine/codec/Base64.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/testing/EngineTest.h"
#include "net/AccessToken.h"
#include "tests/net/NetTestSupport.h"
#include "ui/JSONObject.h"

namespace {

// `header` and `claims` are decoded JSON; `signingInput` and `signature` stay encoded as they were
// sent, because the signature covers the encoded text.
struct Token {
  std::string header;
  std::string claims;
  std::string signingInput;
  std::string signature;
};

// On bad input the failure is recorded and an empty string returned, so the value of a failed
// result is never read.
std::string DecodeUrl(const std::string& part) {
  auto bytes = engine::Base64::DecodeUrl(part);
  EXPECT_TRUE(bytes.IsOk()) << part;
  if (!bytes.IsOk()) return {};
  return std::string(bytes.Value().begin(), bytes.Value().end());
}

// Requires exactly two dots and no padding. For "aa.bb.cc" the dots are at 2 and 5: the parts are
// "aa", "bb" and "cc", and the signing input is "aa.bb".
Token Split(const std::string& jwt) {
  auto a = jwt.find('.');
  auto b = jwt.find('.', a + 1);
  EXPECT_NE(a, std::string::npos);
  EXPECT_NE(b, std::string::npos);
  EXPECT_EQ(jwt.find('.', b + 1), std::string::npos);
  EXPECT_EQ(jwt.find('='), std::string::npos);
  return {DecodeUrl(jwt.substr(0, a)), DecodeUrl(jwt.substr(a + 1, b - a - 1)), jwt.substr(0, b), jwt.substr(b + 1)};
}

// HMAC-SHA256 computed by OpenSSL directly, base64url without padding.
std::string OpenSslSignature(const std::string& key, const std::string& input) {
  // The buffer fits the largest digest OpenSSL has; `len` comes back as 32 for SHA-256, and only
  // those bytes are encoded.
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(input.data()),
       input.size(), mac, &len);
  return engine::Base64::EncodeUrl(std::string_view(reinterpret_cast<const char*>(mac), len));
}

std::vector<std::string> Keys(const JSONObject& o) { return o.Keys(); }

class AccessTokenTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Settings::Clear();
    engine::SystemInfo::SetFacts(engine::SystemInfo::Facts{"Linux 6.1 test", "kid-tablet", "Model Q"});
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    net.state.locale = "KR";
    net.state.language = "ko";
    net.state.version = "4.2.1";
    net.state.bundle = 57;
    // The 900 ms past noon are there for the expiry test, which expects the fraction to be cut
    // off.
    clock_->SetUtc(engine::DateTime(2026, 12, 26, 12, 0, 0).AddMilliseconds(900));
  }
  void TearDown() override {
    Settings::Clear();
    EngineTest::TearDown();
  }
  // Reads the claims without checking the signature. The text must be valid JSON, as the parse
  // result is dereferenced directly.
  JSONObject Claims(const AccessToken& token) { return *JSONObject::Parse(Split(token.jwt).claims); }

  net_test::ScopedNet net;
};

// Compared as a whole list, so an extra, missing or reordered claim fails.
const std::vector<std::string> kAlwaysClaims = {"nat", "lang", "app", "ver", "build", "os", "dname", "dmodel", "pf", "exp"};

TEST_F(AccessTokenTest, BeforeSignInOnlyTheDeviceClaims) {
  AccessToken token;
  token.MakeAccessToken();
  JSONObject claims = Claims(token);
  EXPECT_EQ(Keys(claims), kAlwaysClaims);
  EXPECT_EQ(claims.GetStr("nat"), "KR");
  EXPECT_EQ(claims.GetStr("lang"), "ko");
  EXPECT_EQ(claims.GetStr("app"), "Quendle");
  EXPECT_EQ(claims.GetStr("ver"), "4.2.1");
  EXPECT_EQ(claims.GetLong("build"), 57);
  EXPECT_EQ(claims.GetStr("os"), "Linux 6.1 test");
  EXPECT_EQ(claims.GetStr("dname"), "kid-tablet");
  EXPECT_EQ(claims.GetStr("dmodel"), "Model Q");
  EXPECT_EQ(claims.GetStr("pf"), "Android");
}

TEST_F(AccessTokenTest, SignedInClaimsWithAndWithoutCharacter) {
  net.SignIn("u-5", 31);
  net.state.loginTypeNumber = 8;
  AccessToken token;
  token.MakeAccessToken();
  JSONObject claims = Claims(token);
  std::vector<std::string> expected = {"no", "pla", "ssid", "suid", "inst"};
  expected.insert(expected.end(), kAlwaysClaims.begin(), kAlwaysClaims.end());
  EXPECT_EQ(Keys(claims), expected);
  EXPECT_EQ(claims.GetStr("no"), "u-5");
  EXPECT_EQ(claims.GetInt("pla"), 8);
  // Both claims are present with a null value, not left out; the key list above includes them.
  EXPECT_TRUE(claims.Get("ssid").IsNull());
  EXPECT_TRUE(claims.Get("suid").IsNull());
  EXPECT_EQ(claims.GetInt("inst"), 31);

  net.state.curAvatar = NetAvatar{424242, true};
  token.MakeAccessToken();
  claims = Claims(token);
  // `cid` appears only once a character is chosen, and comes second, straight after `no`.
  expected.insert(expected.begin() + 1, "cid");
  EXPECT_EQ(Keys(claims), expected);
  EXPECT_EQ(claims.Get("cid").kind(), engine::json::Kind::Number);
  EXPECT_EQ(claims.GetLong("cid"), 424242);
}

TEST_F(AccessTokenTest, SignatureMatchesAnIndependentHmac) {
  // The key's 32 characters are used as they are, not decoded from hex into 16 bytes; the OpenSSL
  // side does the same.
  Settings::Set("secret.tokenSigningKey", "00112233445566778899aabbccddeeff");
  for (const char* uid : {"u-1", "유저&=+%"}) {
    SCOPED_TRACE(uid);
    net.SignIn(uid);
    AccessToken token;
    token.MakeAccessToken();
    Token parts = Split(token.jwt);
    EXPECT_EQ(parts.header, R"({"alg":"HS256","typ":"JWT"})");
    EXPECT_EQ(parts.signature, OpenSslSignature("00112233445566778899aabbccddeeff", parts.signingInput));
    // A key that differs only in its last character must give another signature, so the whole key
    // counts.
    EXPECT_NE(parts.signature, OpenSslSignature("00112233445566778899aabbccddeefe", parts.signingInput));
    EXPECT_EQ(JSONObject::Parse(parts.claims)->GetStr("no"), uid);
  }
}

TEST_F(AccessTokenTest, ExpiryIsWholeSecondsPlusAnHour) {
  AccessToken token;
  // Despite its name, this returns true while the token is still usable, and false when there is
  // none or it has run out.
  EXPECT_FALSE(token.CheckExpiredJWT());
  token.MakeAccessToken();
  std::int64_t noon = (engine::DateTime(2026, 12, 26, 12, 0, 0).Ticks() - engine::Clock::UnixEpochTicks) /
                      engine::TimeSpan::TicksPerSecond;
  // Made at 12:00:00.900, the token expires at 13:00:00 exactly.
  EXPECT_EQ(token.jwtExp, noon + 3600);
  EXPECT_EQ(Claims(token).GetLong("exp"), noon + 3600);

  // The last millisecond before expiry: the token still counts as valid and `ForRequest` keeps it
  // unchanged.
  clock_->SetUtc(engine::DateTime(2026, 12, 26, 12, 59, 59).AddMilliseconds(999));
  EXPECT_TRUE(token.CheckExpiredJWT());
  std::string before = token.ForRequest();
  EXPECT_EQ(before, token.jwt);
  EXPECT_EQ(token.jwtExp, noon + 3600);

  // The moment of expiry itself is already too late, so the next request builds a new token that
  // lasts until 14:00.
  clock_->SetUtc(engine::DateTime(2026, 12, 26, 13, 0, 0));
  EXPECT_FALSE(token.CheckExpiredJWT());
  token.ForRequest();
  EXPECT_NE(token.jwt, before);
  EXPECT_EQ(token.jwtExp, noon + 7200);
}

TEST_F(AccessTokenTest, FirstRequestAfterSignInCarriesTheSignedInUser) {
  AccessToken token;
  token.ForRequest();  // the sign-in request itself goes out before sign-in
  EXPECT_FALSE(Claims(token).ContainsKey("no"));

  // The old token has most of its hour left and would be reused without the user. Nothing can be
  // rebuilt at this point, as the user is not set yet, so the rebuild falls to the next
  // `ForRequest`.
  token.OnSignInReply();  // the reply arrives; the caller sets the user only afterwards
  net.SignIn("u-new");
  net.state.loginTypeNumber = 2;

  token.ForRequest();
  EXPECT_EQ(Claims(token).GetStr("no"), "u-new");
  EXPECT_EQ(Claims(token).GetInt("pla"), 2);
}

TEST_F(AccessTokenTest, LogoutDropsTheToken) {
  AccessToken token;
  token.MakeAccessToken();
  token.Drop();
  EXPECT_TRUE(token.jwt.empty());
  // The expiry goes back to 0 with the text, so no trace of the old hour can make the dropped
  // token look usable.
  EXPECT_EQ(token.jwtExp, 0);
  EXPECT_FALSE(token.CheckExpiredJWT());
}

TEST_F(AccessTokenTest, MalformedKeyIsRefusedWithoutShowingIt) {
  // One key is too short, one has upper-case hex digits, and one has the right length but ends in
  // a letter outside hex.
  for (const char* key : {"short", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg"}) {
    SCOPED_TRACE(key);
    Settings::Set("secret.tokenSigningKey", key);
    AccessToken token;
    try {
      token.MakeAccessToken();
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& e) {
      // The error text may end up in a log, so it must not repeat the key.
      EXPECT_EQ(std::string(e.what()).find(key), std::string::npos);
    }
    // A refused key leaves no partly built token behind.
    EXPECT_TRUE(token.jwt.empty());
  }
}

}  // namespace

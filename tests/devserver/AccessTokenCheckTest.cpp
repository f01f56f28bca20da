/*
 * Tests the check of access tokens, which are JWTs signed with HS256. AccessTokenCheck is first
 * called directly with a fixed time, where each refused header in a parameterised table has one
 * expected Outcome. The last test then sends tokens to the running development server, where a
 * refusal becomes status 401 with a code that depends on the API host.
 */
#include "devserver/AccessTokenCheck.h"

#include <gtest/gtest.h>

#include "tests/devserver/DevServerFixture.h"

using devserver::AccessTokenCheck;
using Outcome = devserver::AccessTokenCheck::Outcome;

namespace {

// Passed in as the current time, so the expiry cases are exact and do not depend on the machine's
// clock.
constexpr std::int64_t kNow = 1'700'000'000;

// fromEnd counts back from the last character, which is 0. An A becomes B and anything else
// becomes A, so the character is sure to change and stays within the Base64 alphabet.
std::string Flip(std::string token, std::size_t fromEnd) {
  char& c = token[token.size() - 1 - fromEnd];
  c = c == 'A' ? 'B' : 'A';
  return token;
}

TEST(AccessTokenCheckTest, KnownTokenSignatureIsAccepted) {
  // A widely published HS256 example (secret "your-256-bit-secret"); it has no expiry, so the
  // check gets past the signature and stops there.
  const std::string token =
      "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIyfQ."
      "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";
  const AccessTokenCheck check("your-256-bit-secret");
  EXPECT_EQ(check.Check(token, kNow).outcome, Outcome::Malformed);
  // Two from the end turns the w of w5c into A. The last of the 43 characters would be a poor
  // choice: they carry 258 bits for a 256-bit signature, so a change there might touch only the
  // two spare bits.
  EXPECT_EQ(check.Check(Flip(token, 2), kNow).outcome, Outcome::BadSignature);
  EXPECT_EQ(AccessTokenCheck("another-secret").Check(token, kNow).outcome, Outcome::BadSignature);
}

TEST(AccessTokenCheckTest, ValidTokenGivesItsClaims) {
  const std::string claims = R"({"no":"100001","cid":5001,"pla":2,"ssid":null,"suid":null,"inst":0,"nat":"KR","exp":)" +
                             std::to_string(kNow + 3600) + "}";
  // CheckHeader takes the whole Authorization value with its "Bearer " prefix, while Check takes
  // the bare token.
  const auto r = AccessTokenCheck(std::string(devtest::kTokenKey)).CheckHeader("Bearer " + devtest::SignToken(claims), kNow);
  ASSERT_TRUE(r.ok()) << r.reason;
  EXPECT_EQ(devtest::Text(r.claims.Find("no")), "100001");
  EXPECT_EQ(devtest::Number(r.claims.Find("cid")), 5001);
  EXPECT_TRUE(r.reason.empty());
}

struct RefusedCase {
  const char* name;
  std::string header;  // the Authorization value
  Outcome outcome;
};

// gtest finds this function by argument-dependent lookup and prints the case's name in its
// messages; without it, the struct would be shown as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class AccessTokenRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(AccessTokenRefusedTest, IsRefusedForItsReason) {
  const RefusedCase& c = GetParam();
  const auto r = AccessTokenCheck(std::string(devtest::kTokenKey)).CheckHeader(c.header, kNow);
  EXPECT_EQ(r.outcome, c.outcome) << AccessTokenCheck::OutcomeName(r.outcome) << ": " << r.reason;
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.reason.empty());
  // The reason may be logged: it never carries the token.
  if (c.header.size() > 20) {
    // Skips the seven characters of "Bearer " and looks for the token's first twelve. The size
    // test above is needed: on an empty header substr would throw, and on "Bearer " alone it would
    // give an empty string, which find locates in any text.
    EXPECT_EQ(r.reason.find(c.header.substr(7, 12)), std::string::npos);
  }
}

std::string Bearer(const std::string& token) { return "Bearer " + token; }

// The lambda at the end turns each name into part of the test's name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccessTokenRefusedTest,
    ::testing::Values(
        RefusedCase{"NoHeader", "", Outcome::Missing},
        RefusedCase{"EmptyToken", "Bearer ", Outcome::Missing},
        RefusedCase{"NotBearer", "Basic dXNlcjpwYXNz", Outcome::Malformed},
        RefusedCase{"TwoParts", Bearer("eyJhbGciOiJIUzI1NiJ9.e30"), Outcome::Malformed},
        RefusedCase{"FourParts", Bearer(devtest::SignToken(devtest::DeviceClaims(kNow + 60)) + ".x"), Outcome::Malformed},
        RefusedCase{"HeaderNotJson", Bearer("bm90IGpzb24.e30.AAAA"), Outcome::Malformed},
        RefusedCase{"AlgorithmNone",
                    Bearer(devtest::SignToken(devtest::DeviceClaims(kNow + 60), devtest::kTokenKey, R"({"alg":"none"})")),
                    Outcome::WrongAlgorithm},
        RefusedCase{"OtherKey", Bearer(devtest::SignToken(devtest::DeviceClaims(kNow + 60), "ffeeddccbbaa99887766554433221100")),
                    Outcome::BadSignature},
        RefusedCase{"ClaimsChangedAfterSigning",
                    [] {
                      // The signed header and signature stay and only the claims between the two
                      // dots are replaced, by ones that expire later. substr(d2) starts at the
                      // second dot, so that separator is kept.
                      std::string t = devtest::SignToken(devtest::DeviceClaims(kNow + 60));
                      const std::size_t d1 = t.find('.'), d2 = t.find('.', d1 + 1);
                      return Bearer(t.substr(0, d1 + 1) + engine::Base64::EncodeUrl(devtest::DeviceClaims(kNow + 99999)) +
                                    t.substr(d2));
                    }(),
                    Outcome::BadSignature},
        RefusedCase{"ExpiredNow", Bearer(devtest::SignToken(devtest::DeviceClaims(kNow))), Outcome::Expired},
        RefusedCase{"ExpiredLongAgo", Bearer(devtest::SignToken(devtest::DeviceClaims(kNow - 7200))), Outcome::Expired},
        RefusedCase{"NoExpiry", Bearer(devtest::SignToken(R"({"nat":"EN"})")), Outcome::Malformed},
        RefusedCase{"ExpiryAsText", Bearer(devtest::SignToken(R"({"exp":"9999999999"})")), Outcome::Malformed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AccessTokenCheckTest, ExpiryIsExclusive) {
  const AccessTokenCheck check{std::string(devtest::kTokenKey)};
  // With exp at kNow + 1 the token is good at kNow and expired at kNow + 1 itself.
  const std::string token = devtest::SignToken(devtest::DeviceClaims(kNow + 1));
  EXPECT_TRUE(check.Check(token, kNow).ok());
  EXPECT_EQ(check.Check(token, kNow + 1).outcome, Outcome::Expired);
}

// --- The server refuses calls without a good token, and serves files without one.

using TokenOverTheWireTest = devtest::DevServerTest;

TEST_F(TokenOverTheWireTest, CallsNeedAValidToken) {
  // The server compares with real time, so these expiries start from the clock and not from kNow.
  const std::int64_t now = engine::Clock::UnixSeconds();
  EXPECT_EQ(Call("/ZDConfig/quendle_info", "", devtest::ValidToken()).status, 200);

  const devtest::Reply none = Call("/ZDConfig/quendle_info", "", "");
  EXPECT_EQ(none.status, 401);
  EXPECT_EQ(none.code(), 255);

  const devtest::Reply badSignature =
      Call("/ZDConfig/quendle_info", "", devtest::SignToken(devtest::DeviceClaims(now + 3600), "ffffffffffffffffffffffffffffffff"));
  EXPECT_EQ(badSignature.status, 401);
  EXPECT_NE(badSignature.message().find("signature"), std::string::npos) << badSignature.message();

  const devtest::Reply expired = Call("/ZDConfig/quendle_info", "", devtest::SignToken(devtest::DeviceClaims(now - 1)));
  EXPECT_EQ(expired.status, 401);
  EXPECT_NE(expired.message().find("expired"), std::string::npos) << expired.message();

  // The second API host answers in its own codes.
  const devtest::Reply second = Call("/asp/User/AddErrorLog", "pathInfo=Login", "");
  EXPECT_EQ(second.status, 401);
  EXPECT_EQ(second.code(), 2000);
  // The refused call must not reach its handler, which would have added an entry here.
  EXPECT_TRUE(server.ErrorLogs().empty());

  EXPECT_EQ(Get("/xarrow/quendle/language.json").status, 200);
}

}  // namespace

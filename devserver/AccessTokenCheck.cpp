/*
 * Decides whether an access token may be accepted, and names the reason when it may not.
 * CheckHeader strips the bearer prefix and hands the rest to Check, which splits the token, fixes
 * the algorithm, verifies the signature and then looks at the expiry. The claims are decoded after
 * the signature has matched, so nothing in them is acted on before that. The checks change no
 * member, and the time is passed in by the caller.
 */
#include "devserver/AccessTokenCheck.h"

#include <cmath>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Sha256.h"
#include "engine/json/Reader.h"

namespace devserver {
namespace {

// The claims of a refused result stay at their default, so callers test the outcome before they
// read them.
AccessTokenCheck::Result Refuse(AccessTokenCheck::Outcome outcome, std::string reason) {
  AccessTokenCheck::Result r;
  r.outcome = outcome;
  r.reason = std::move(reason);
  return r;
}

// A token part as JSON: base64url, then a JSON object.
bool DecodePart(std::string_view part, engine::json::Value& out) {
  auto bytes = engine::Base64::DecodeUrl(part);
  if (!bytes) return false;
  const std::vector<uint8_t>& b = bytes.Value();
  auto parsed = engine::json::Parse(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  if (!parsed || !parsed.value.IsObject()) return false;
  out = std::move(parsed.value);
  return true;
}

// Compares without stopping at the first difference, so the time taken says nothing about
// how much of a forged signature was right.
bool SameBytes(const std::vector<uint8_t>& a, const engine::Sha256::Digest& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // OR keeps any bit that ever differed, so diff ends at 0 just when all bytes match.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

AccessTokenCheck::Result AccessTokenCheck::CheckHeader(std::string_view authorization,
                                                       std::int64_t nowUnixSeconds) const {
  if (authorization.empty()) return Refuse(Outcome::Missing, "no Authorization header");
  constexpr std::string_view kBearer = "Bearer ";
  // The match is exact: "bearer x" in lower case is refused.
  if (!authorization.starts_with(kBearer)) return Refuse(Outcome::Malformed, "Authorization is not a bearer token");
  return Check(authorization.substr(kBearer.size()), nowUnixSeconds);
}

AccessTokenCheck::Result AccessTokenCheck::Check(std::string_view token, std::int64_t nowUnixSeconds) const {
  if (token.empty()) return Refuse(Outcome::Missing, "empty access token");
  const std::size_t dot1 = token.find('.');
  // Without a first dot dot2 is npos too, so one test below covers both. For "a.b.c" dot1 is 1 and
  // dot2 is 3, and a further dot from 4 on is refused.
  const std::size_t dot2 = dot1 == std::string_view::npos ? dot1 : token.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos || token.find('.', dot2 + 1) != std::string_view::npos)
    return Refuse(Outcome::Malformed, "the access token does not have three parts");

  engine::json::Value header;
  if (!DecodePart(token.substr(0, dot1), header))
    return Refuse(Outcome::Malformed, "the access token's header does not read");
  const engine::json::Value* alg = header.Find("alg");
  if (!alg || !alg->IsString() || alg->StoredText() != "HS256")
    return Refuse(Outcome::WrongAlgorithm, "the access token is not signed with HS256");

  auto signature = engine::Base64::DecodeUrl(token.substr(dot2 + 1));
  if (!signature) return Refuse(Outcome::Malformed, "the access token's signature does not read");
  // The HMAC covers the encoded text with its inner dot, "a.b" in "a.b.c", not the decoded JSON.
  const engine::Sha256::Digest expected = engine::Sha256::Hmac(key_, token.substr(0, dot2));
  if (!SameBytes(signature.Value(), expected)) return Refuse(Outcome::BadSignature, "the access token's signature is wrong");

  Result r;
  if (!DecodePart(token.substr(dot1 + 1, dot2 - dot1 - 1), r.claims))
    return Refuse(Outcome::Malformed, "the access token's claims do not read");
  const engine::json::Value* exp = r.claims.Find("exp");
  // NaN compares false with everything, so without the isfinite test it would pass the expiry
  // check below.
  if (!exp || !exp->IsNumber() || !std::isfinite(exp->AsNumber()))
    return Refuse(Outcome::Malformed, "the access token has no expiry");
  // The expiry second itself is too late: with exp 1000, a clock at 999 passes and one at 1000 is
  // refused.
  if (exp->AsNumber() <= static_cast<double>(nowUnixSeconds))
    return Refuse(Outcome::Expired, "the access token has expired");
  r.outcome = Outcome::Valid;
  return r;
}

const char* AccessTokenCheck::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Valid: return "valid";
    case Outcome::Missing: return "missing";
    case Outcome::Malformed: return "malformed";
    case Outcome::WrongAlgorithm: return "wrong algorithm";
    case Outcome::BadSignature: return "bad signature";
    case Outcome::Expired: return "expired";
  }
  return "unknown";
}

}  // namespace devserver

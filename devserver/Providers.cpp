#include "devserver/Providers.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/codec/Base64.h"
#include "engine/codec/Sha256.h"
#include "engine/json/Value.h"
#include "engine/json/Writer.h"
#include "engine/web/FormEncoding.h"

namespace devserver {

namespace {

using engine::json::Value;

Providers::Reply Json(int status, const Value& value) {
  Providers::Reply r;
  r.status = status;
  r.body = engine::json::Write(value);
  return r;
}

Providers::Reply OAuthError(std::string_view error, std::string_view description) {
  Value v = Value::NewObject();
  v.Set("error", Value::Text(error));
  v.Set("error_description", Value::Text(description));
  return Json(400, v);
}

std::string Hex(const std::uint8_t* bytes, std::size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return engine::FormEncoding::EqualsIgnoreCase(a, b); }

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Providers::Providers(Clients clients) : clients_(std::move(clients)) {}

bool Providers::Handles(std::string_view path) { return path.substr(0, kPrefix.size()) == kPrefix; }

std::string Providers::NewSecret(std::string_view prefix) {
  std::uint8_t bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a provider secret");
  return std::string(prefix) + std::to_string(++counter_) + "-" + Hex(bytes, sizeof bytes);
}

Providers::NaverGrant Providers::NaverSignIn(const Member& member) {
  std::lock_guard lock(mutex_);
  NaverGrant grant{NewSecret("nc"), NewSecret("ns")};
  naverCodes_[grant.code] = {grant.state, member};
  return grant;
}

std::string Providers::FacebookSignIn(const Member& member) {
  std::lock_guard lock(mutex_);
  std::string token = NewSecret("fb");
  facebookTokens_[token] = member;
  return token;
}

std::string Providers::GoogleSignIn(const Member& member) {
  std::lock_guard lock(mutex_);
  std::string code = NewSecret("4/g");
  googleCodes_[code] = member;
  return code;
}

std::optional<Providers::Reply> Providers::Answer(const RequestRecord& request) {
  if (!Handles(request.path)) return std::nullopt;
  const std::string_view rest = std::string_view(request.path).substr(kPrefix.size());
  std::lock_guard lock(mutex_);
  if (rest == "naver/oauth2.0/token") return NaverToken(request);
  if (rest == "naver/v1/nid/me") return NaverProfile(request);
  if (rest == "facebook/me") return FacebookProfile(request);
  if (rest == "google/token") return GoogleToken(request);
  Reply r;
  r.status = 404;
  r.body = R"({"error":"not_found"})";
  return r;
}

Providers::Reply Providers::NaverToken(const RequestRecord& request) {
  const FormFields& f = request.fields;
  if (f.Get("client_id") != clients_.naverClientId || f.Get("client_secret") != clients_.naverClientSecret)
    return OAuthError("invalid_client", "client authentication failed");
  if (f.Get("grant_type") != "authorization_code") return OAuthError("unsupported_grant_type", "unknown grant");
  auto it = naverCodes_.find(f.Get("code"));
  if (it == naverCodes_.end() || it->second.first != f.Get("state"))
    return OAuthError("invalid_request", "no such code for this state");
  Member member = it->second.second;
  naverCodes_.erase(it);  // a code is good once
  std::string token = NewSecret("nat");
  naverTokens_[token] = member;
  Value v = Value::NewObject();
  v.Set("access_token", Value::Text(token));
  v.Set("refresh_token", Value::Text(NewSecret("nrt")));
  v.Set("token_type", Value::Text("bearer"));
  v.Set("expires_in", Value::Text("3600"));
  return Json(200, v);
}

Providers::Reply Providers::NaverProfile(const RequestRecord& request) {
  const std::string auth = request.Header("Authorization");
  const std::size_t space = auth.find(' ');
  const Member* member = nullptr;
  if (space != std::string::npos && EqualsIgnoreCase(std::string_view(auth).substr(0, space), "bearer")) {
    auto it = naverTokens_.find(auth.substr(space + 1));
    if (it != naverTokens_.end()) member = &it->second;
  }
  Value v = Value::NewObject();
  if (!member) {
    v.Set("resultcode", Value::Text("024"));
    v.Set("message", Value::Text("Authentication failed"));
    return Json(200, v);
  }
  Value response = Value::NewObject();
  response.Set("id", Value::Text(member->id));
  response.Set("email", Value::Text(member->email));
  response.Set("name", Value::Text(member->name));
  v.Set("resultcode", Value::Text("00"));
  v.Set("message", Value::Text("success"));
  v.Set("response", std::move(response));
  return Json(200, v);
}

Providers::Reply Providers::FacebookProfile(const RequestRecord& request) {
  auto it = facebookTokens_.find(request.fields.Get("access_token"));
  Value v = Value::NewObject();
  if (it == facebookTokens_.end()) {
    Value error = Value::NewObject();
    error.Set("message", Value::Text("Invalid OAuth access token."));
    error.Set("type", Value::Text("OAuthException"));
    error.Set("code", Value::Number(190));
    v.Set("error", std::move(error));
    return Json(200, v);
  }
  // Only the fields asked for.
  const std::string fields = request.fields.Get("fields");
  auto wants = [&fields](std::string_view name) {
    std::size_t start = 0;
    while (start <= fields.size()) {
      std::size_t comma = fields.find(',', start);
      if (comma == std::string::npos) comma = fields.size();
      if (std::string_view(fields).substr(start, comma - start) == name) return true;
      start = comma + 1;
    }
    return false;
  };
  if (wants("email")) v.Set("email", Value::Text(it->second.email));
  if (wants("id")) v.Set("id", Value::Text(it->second.id));
  if (wants("name")) v.Set("name", Value::Text(it->second.name));
  return Json(200, v);
}

Providers::Reply Providers::GoogleToken(const RequestRecord& request) {
  const FormFields& f = request.fields;
  if (f.Get("client_id") != clients_.googleClientId || f.Get("client_secret") != clients_.googleClientSecret)
    return OAuthError("invalid_client", "The OAuth client was not found.");
  if (f.Get("grant_type") != "authorization_code") return OAuthError("unsupported_grant_type", "Invalid grant_type");
  if (f.Get("redirect_uri") != clients_.googleRedirectUri) return OAuthError("redirect_uri_mismatch", "Bad Request");
  auto it = googleCodes_.find(f.Get("code"));
  if (it == googleCodes_.end()) return OAuthError("invalid_grant", "Malformed auth code.");
  Member member = it->second;
  googleCodes_.erase(it);
  Value v = Value::NewObject();
  v.Set("access_token", Value::Text(NewSecret("ya29.")));
  v.Set("expires_in", Value::Number(3599));
  v.Set("scope", Value::Text("openid email"));
  v.Set("token_type", Value::Text("Bearer"));
  v.Set("id_token", Value::Text(IdToken(member)));
  return Json(200, v);
}

std::string Providers::IdToken(const Member& member) const {
  const std::int64_t now = UnixNow();
  Value claims = Value::NewObject();
  claims.Set("iss", Value::Text("https://accounts.google.com"));
  claims.Set("aud", Value::Text(clients_.googleClientId));
  claims.Set("sub", Value::Text(member.id));
  claims.Set("email", Value::Text(member.email));
  claims.Set("email_verified", Value::Bool(true));
  claims.Set("iat", Value::Number(static_cast<double>(now)));
  claims.Set("exp", Value::Number(static_cast<double>(now + 3600)));
  const std::string signingInput = engine::Base64::EncodeUrl(std::string_view(R"({"alg":"HS256","typ":"JWT"})")) +
                                   "." + engine::Base64::EncodeUrl(engine::json::Write(claims));
  const engine::Sha256::Digest mac = engine::Sha256::Hmac(clients_.googleSigningKey, signingInput);
  return signingInput + "." + engine::Base64::EncodeUrl(std::span<const std::uint8_t>(mac.data(), mac.size()));
}

}  // namespace devserver

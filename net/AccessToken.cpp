/*
 * Makes the device-signed token on demand and keeps it until it expires or is dropped. ForRequest
 * asks CheckExpiredJWT and, when that says no, has MakeAccessToken chain ClaimsJson, SigningKey
 * and Sign. jwt and jwtExp describe one token and change together.
 */
#include "net/AccessToken.h"

#include <span>

#include "app/Settings.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Sha256.h"
#include "engine/device/Application.h"
#include "engine/device/SystemInfo.h"
#include "engine/json/Json.h"
#include "engine/runtime/Clock.h"
#include "net/NetContext.h"

namespace {

// Names the algorithm that Sign uses; the two have to change together.
constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";

// A double holds whole numbers exactly up to 2^53, far above any expiry in seconds.
engine::json::Value Num(std::int64_t n) { return engine::json::Value::Number(static_cast<double>(n)); }

}  // namespace

std::string AccessToken::ClaimsJson(const INetState& state, std::int64_t exp) {
  using engine::json::Value;
  Value claims = Value::NewObject();
  // With nobody signed in, the claims about the user and avatar are left out altogether, while a
  // signed-in user without an ssid or suid gets an explicit null.
  if (const NetUser* user = state.user()) {
    claims.Set("no", Value::Text(user->uid));
    if (auto avatar = state.avatar()) claims.Set("cid", Num(avatar->id));
    claims.Set("pla", Num(state.loginType()));
    claims.Set("ssid", user->ssid ? Value::Text(*user->ssid) : Value::Null());
    claims.Set("suid", user->suid ? Value::Text(*user->suid) : Value::Null());
    claims.Set("inst", Num(user->instituteCode));
  }
  claims.Set("nat", Value::Text(state.connLocale()));
  claims.Set("lang", Value::Text(state.systemLan()));
  claims.Set("app", Value::Text("Quendle"));
  claims.Set("ver", Value::Text(state.clientVersion()));
  claims.Set("build", Num(state.bundleNumber()));
  claims.Set("os", Value::Text(engine::SystemInfo::operatingSystem()));
  claims.Set("dname", Value::Text(engine::SystemInfo::deviceName()));
  claims.Set("dmodel", Value::Text(engine::SystemInfo::deviceModel()));
  claims.Set("pf", Value::Text(engine::RuntimePlatformName(engine::Application::platform())));
  claims.Set("exp", Num(exp));
  return engine::json::Write(claims);
}

std::string AccessToken::Sign(std::string_view claimsJson, std::string_view key) {
  // The signature covers this exact encoded text, so the same string is both signed and sent.
  std::string input = engine::Base64::EncodeUrl(kHeader) + "." + engine::Base64::EncodeUrl(claimsJson);
  engine::Sha256::Digest mac = engine::Sha256::Hmac(key, input);
  return input + "." + engine::Base64::EncodeUrl(std::span<const uint8_t>(mac.data(), mac.size()));
}

std::string AccessToken::SigningKey() {
  std::string key = Settings::Get("secret.tokenSigningKey");
  // The length test also turns away an empty setting, which the character loop alone would let
  // pass.
  bool ok = key.size() == 32;
  for (char c : key) ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  if (!ok) throw SettingsError("setting \"secret.tokenSigningKey\" must be 32 lowercase hexadecimal characters");
  return key;
}

void AccessToken::MakeAccessToken() {
  std::int64_t exp = engine::Clock::UnixSeconds() + kLifetimeSeconds;
  std::string signedToken = Sign(ClaimsJson(NetContext::State(), exp), SigningKey());
  // Assigned only after signing has succeeded: if SigningKey throws, the previous token and its
  // expiry stay as a pair.
  jwt = std::move(signedToken);
  jwtExp = exp;
}

bool AccessToken::CheckExpiredJWT() const {
  if (jwt.empty()) return false;
  std::int64_t expTicks = engine::Clock::UnixEpochTicks + jwtExp * engine::TimeSpan::TicksPerSecond;
  // Strictly later, so a token whose expiry equals the current tick already counts as expired. One
  // made at second 1000 expires at 4600.
  return expTicks > engine::Clock::UtcNow().Ticks();
}

const std::string& AccessToken::ForRequest() {
  if (!CheckExpiredJWT()) MakeAccessToken();
  return jwt;
}

void AccessToken::Drop() {
  jwt.clear();
  jwtExp = 0;
}

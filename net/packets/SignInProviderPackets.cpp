/*
 * Builds the requests to the sign-in providers and reads their replies. For Naver the data moves
 * in a chain: the native sign-in result fills the token request, and the token reply, kept in
 * resultJson, has the fields the profile request is constructed from. The profile replies keep the
 * raw text, while the Google reply goes one step further and takes the account's claims out of the
 * identity token. A reply that is not a JSON object becomes an empty one with a warning, so later
 * reads find empty values. RegisterSignInProviderHandlers has to run before replies can reach
 * these classes through the queue.
 */
#include "net/packets/SignInProviderPackets.h"

#include <stdexcept>

#include "app/HardCode.h"
#include "app/Settings.h"
#include "engine/runtime/Debug.h"
#include "net/CallbackQeue.h"
#include "ui/Utils.h"

namespace {

// Never returns nothing, so callers can read fields without a check. The warning names only the
// kind of reply through what; the text itself stays out of the log because it may hold tokens or
// personal data.
JSONObject ParsedOrEmpty(std::string_view text, const char* what) {
  std::optional<JSONObject> parsed = JSONObject::Parse(text);
  if (!parsed) {
    engine::Debug::LogWarning(std::string(what) + " reply is not a JSON object");
    return JSONObject();
  }
  return std::move(*parsed);
}

}  // namespace

// Delegates to the default constructor first, which sets the Protocol row; the body then only
// fills the fields.
CS_NaverAccessTokenPacket::CS_NaverAccessTokenPacket(const JSONObject& signInResult) : CS_NaverAccessTokenPacket() {
  // A result without "result_data" is read as an empty object, so both fields come from a lookup
  // that finds nothing and construction still succeeds.
  JSONObject data = signInResult.GetObject("result_data").value_or(JSONObject());
  stateToken = data.GetStr("state");
  authCode = data.GetStr("code");
}

std::string CS_NaverAccessTokenPacket::Serialize() {
  std::string text;
  // AppendFirstField starts the text and AppendField continues it, so a field put ahead of this
  // one has to take over the first call.
  AppendFirstField(text, "client_id", HardCode::NAVER_CLIENT_ID());
  AppendField(text, "client_secret", HardCode::NAVER_CLIENT_SECRET());
  AppendField(text, "grant_type", "authorization_code");
  AppendField(text, "state", stateToken);
  AppendField(text, "code", authCode);
  return text;
}

CS_NaverUserProfile::CS_NaverUserProfile(const JSONObject& tokenReply) : CS_NaverUserProfile() {
  accessToken = tokenReply.GetStr("access_token");
  tokenType = tokenReply.GetStr("token_type");
}

std::string CS_NaverUserProfile::Serialize() {
  // The token travels in the header, not in the body: type "bearer" and token "abc" give
  // "Authorization: bearer abc". The assignment replaces the whole map, so headers set earlier are
  // lost, and customHeader is complete only after Serialize has run.
  customHeader = std::map<std::string, std::string>{{"Authorization", tokenType + " " + accessToken}};
  return {};
}

CS_FBUserProfile::CS_FBUserProfile(const JSONObject& accessData) : CS_FBUserProfile() {
  accessToken = accessData.GetStr("access_token");
}

std::string CS_FBUserProfile::Serialize() {
  std::string text;
  AppendFirstField(text, "access_token", accessToken);
  AppendField(text, "fields", "email,id,name");
  return text;
}

CS_GoogleAccecssToken::CS_GoogleAccecssToken()
    : ReqPacket(Protocol::GOOGLE_ACCESS_TOKEN),
      clientId(HardCode::GOOGLE_CLIENT_ID()),
      clientSecret(Settings::Get("secret.googleClientSecret")),
      redirectURI(Settings::Get("provider.google.redirectUri")) {}

std::string CS_GoogleAccecssToken::Serialize() {
  std::string text;
  AppendFirstField(text, "code", code);
  AppendField(text, "client_id", clientId);
  AppendField(text, "client_secret", clientSecret);
  AppendField(text, "redirect_uri", redirectURI);
  AppendField(text, "grant_type", "authorization_code");
  return text;
}

std::optional<JSONObject> SC_NaverAccessTokenPacket::Deserialize(std::string_view text) {
  // Kept as a member because the next step, CS_NaverUserProfile, is constructed from this object.
  resultJson = ParsedOrEmpty(text, "Naver token");
  return resultJson;
}

void SC_NaverAccessTokenPacket::OnSC_AccessTokenPacket(const std::string& text) {
  ResPacket::Deliver<SC_NaverAccessTokenPacket>(text);
}

std::optional<JSONObject> SC_NaverUserProfile::Deserialize(std::string_view text) {
  // The text is stored before it is parsed, so jsonProfile holds what arrived even when it is not
  // JSON.
  jsonProfile = std::string(text);
  // The profile is the learner's personal data: only its arrival is logged.
  engine::Debug::Log("Naver user profile received");
  return ParsedOrEmpty(text, "Naver profile");
}

void SC_NaverUserProfile::OnSC_NaverUserProfile(const std::string& text) { ResPacket::Deliver<SC_NaverUserProfile>(text); }

std::optional<JSONObject> SC_FBUserProfile::Deserialize(std::string_view text) {
  jsonProfile = std::string(text);
  engine::Debug::Log("Facebook user profile received");
  return ParsedOrEmpty(text, "Facebook profile");
}

void SC_FBUserProfile::OnSC_FBUserProfile(const std::string& text) { ResPacket::Deliver<SC_FBUserProfile>(text); }

std::optional<JSONObject> SC_GoogleAccessToken::Deserialize(std::string_view text) {
  JSONObject reply = ParsedOrEmpty(text, "Google token");
  const std::string idToken = reply.GetStr("id_token");
  // Each early return hands back the reply and leaves uid and email untouched, so on a fresh
  // packet they are empty.
  if (idToken.empty()) return reply;
  std::string payload;
  try {
    // Only std::invalid_argument counts as an undecodable token here; any other exception passes
    // on to the caller.
    payload = Utils::DecodeJWT(idToken);
  } catch (const std::invalid_argument&) {
    engine::Debug::LogWarning("Google identity token cannot be decoded");
    return reply;
  }
  std::optional<JSONObject> claims = JSONObject::Parse(payload);
  if (!claims) {
    engine::Debug::LogWarning("Google identity token holds no JSON object");
    return reply;
  }
  // "sub" is the OpenID Connect claim that identifies the account. It is the stable key, whereas
  // an email address can change.
  uid = claims->GetStr("sub");
  email = claims->GetStr("email");
  return reply;
}

void SC_GoogleAccessToken::OnSC_GoogleAccessToken(const std::string& text) {
  ResPacket::Deliver<SC_GoogleAccessToken>(text);
}

void RegisterSignInProviderHandlers(CallbackQeue& q) {
  auto add = [&q](const Protocol& row, CallbackQeue::Handler handler) {
    // Makes registration repeatable: a second call finds the names present and adds nothing.
    if (!q.HasDispatch(row.name)) q.AddDispatch(row.name, std::move(handler));
  };
  add(Protocol::NAVER_ACCESS_TOKEN, &SC_NaverAccessTokenPacket::OnSC_AccessTokenPacket);
  add(Protocol::NAVER_USER_PROFILE, &SC_NaverUserProfile::OnSC_NaverUserProfile);
  add(Protocol::FBOOK_USER_PROFILE, &SC_FBUserProfile::OnSC_FBUserProfile);
  add(Protocol::GOOGLE_ACCESS_TOKEN, &SC_GoogleAccessToken::OnSC_GoogleAccessToken);
}

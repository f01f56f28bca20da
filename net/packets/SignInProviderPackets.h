#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "net/ReqPacket.h"
#include "net/ResPacket.h"
#include "ui/JSONObject.h"

class CallbackQeue;

// The providers' own web endpoints, called after the native sign-in has answered. Their replies
// are the providers' JSON without the backend's envelope, so no result code is judged: isError
// stays false and the sign-in driver decides what empty values mean.
//
// Tokens, codes, secrets and profiles are never written to the log by these classes.

// Naver: the authorisation code exchanged for an access token.
class CS_NaverAccessTokenPacket : public ReqPacket {
 public:
  CS_NaverAccessTokenPacket() : ReqPacket(Protocol::NAVER_ACCESS_TOKEN) {}
  // The native sign-in's answer: "result_data"."state" and "result_data"."code".
  explicit CS_NaverAccessTokenPacket(const JSONObject& signInResult);
  std::string stateToken;
  std::string authCode;
  std::string Serialize() override;
};

// Naver: the member profile, read with the access token.
class CS_NaverUserProfile : public ReqPacket {
 public:
  CS_NaverUserProfile() : ReqPacket(Protocol::NAVER_USER_PROFILE) {}
  // The token reply: "access_token" and "token_type".
  explicit CS_NaverUserProfile(const JSONObject& tokenReply);
  std::string accessToken;
  std::string tokenType;
  // No body; sets the one "Authorization" header.
  std::string Serialize() override;
};

// Facebook: the profile, read with the access token the native sign-in gave.
class CS_FBUserProfile : public ReqPacket {
 public:
  CS_FBUserProfile() : ReqPacket(Protocol::FBOOK_USER_PROFILE) {}
  explicit CS_FBUserProfile(const JSONObject& accessData);
  std::string accessToken;
  std::string Serialize() override;
};

// Google: the server authorisation code exchanged for tokens.
class CS_GoogleAccecssToken : public ReqPacket {
 public:
  // Takes the client id, the client secret and the redirect address from the settings.
  CS_GoogleAccecssToken();
  std::string clientId;
  std::string clientSecret;
  std::string redirectURI;
  std::string code;
  std::string Serialize() override;
};

class SC_NaverAccessTokenPacket : public ResPacket {
 public:
  SC_NaverAccessTokenPacket() : ResPacket(Protocol::NAVER_ACCESS_TOKEN) {}
  JSONObject resultJson;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_AccessTokenPacket(const std::string& text);
};

class SC_NaverUserProfile : public ResPacket {
 public:
  SC_NaverUserProfile() : ResPacket(Protocol::NAVER_USER_PROFILE) {}
  std::string jsonProfile;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_NaverUserProfile(const std::string& text);
};

class SC_FBUserProfile : public ResPacket {
 public:
  SC_FBUserProfile() : ResPacket(Protocol::FBOOK_USER_PROFILE) {}
  std::string jsonProfile;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_FBUserProfile(const std::string& text);
};

// Reads "sub" and "email" of the identity token. The token's signature is not checked here:
// what the app reads is only a claim, and the backend must verify the token before it trusts
// the account.
class SC_GoogleAccessToken : public ResPacket {
 public:
  SC_GoogleAccessToken() : ResPacket(Protocol::GOOGLE_ACCESS_TOKEN) {}
  std::string uid;
  std::string email;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GoogleAccessToken(const std::string& text);
};

// Registers the four reply handlers with the connection's dispatch; rows that already have a
// handler are left as they are.
void RegisterSignInProviderHandlers(CallbackQeue& q);

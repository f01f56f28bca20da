#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class INetState;

// The access token the app makes and signs on the device (a JWT, HS256) for the requests to its
// own hosts. The signing key is the setting "secret.tokenSigningKey", 32 lowercase hexadecimal
// characters whose bytes are the HMAC key; it is shared with the backend.
class AccessToken {
 public:
  static constexpr std::int64_t kLifetimeSeconds = 3600;

  std::string jwt;          // compact form; empty when there is none
  std::int64_t jwtExp = 0;  // expiry, whole seconds since 1970-01-01 UTC; 0 when there is none

  // Builds and signs a token from the current state (NetContext) and the device facts.
  void MakeAccessToken();
  // True while the token is still valid: its expiry lies after the current UTC time.
  bool CheckExpiredJWT() const;
  // The token a request to the app's own hosts carries; made anew first when not valid.
  const std::string& ForRequest();

  // A sign-in reply has arrived. The signed-in user is set by the caller only after the reply
  // has been handed over, so a token made now would still carry the old claims: the token is
  // dropped instead, and the next request makes one for the user then signed in. The sign-in
  // path may also call MakeAccessToken itself right after setting the user.
  void OnSignInReply() { Drop(); }
  // The logout reply: no token until the next request makes one.
  void Drop();

  // The claims in their fixed order as JSON text.
  static std::string ClaimsJson(const INetState& state, std::int64_t exp);
  // header.claims.signature, each part base64url without padding.
  static std::string Sign(std::string_view claimsJson, std::string_view key);
  // The signing key from the settings, checked for its form (the value never reaches a message).
  static std::string SigningKey();
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/json/Value.h"

namespace devserver {

// Checks the access token the app signs on the device: a JWT in compact form, HS256 over the
// shared signing key, with an "exp" claim in whole seconds since 1970 UTC.
class AccessTokenCheck {
 public:
  enum class Outcome { Valid, Missing, Malformed, WrongAlgorithm, BadSignature, Expired };

  struct Result {
    Outcome outcome = Outcome::Missing;
    engine::json::Value claims;  // the claims object when Valid
    std::string reason;          // why it was refused; never holds the token

    bool ok() const { return outcome == Outcome::Valid; }
  };

  // key: the signing key's text, whose bytes are the HMAC key.
  explicit AccessTokenCheck(std::string key) : key_(std::move(key)) {}

  // Checks the value of an "Authorization" header ("Bearer " and the token).
  Result CheckHeader(std::string_view authorization, std::int64_t nowUnixSeconds) const;
  Result Check(std::string_view token, std::int64_t nowUnixSeconds) const;

  static const char* OutcomeName(Outcome outcome);

 private:
  std::string key_;
};

}  // namespace devserver

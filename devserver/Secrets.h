#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devserver {

// Current guidance for PBKDF2-HMAC-SHA256; tests lower it through the backend's options.
inline constexpr int kDefaultPasswordIterations = 600000;

// Lower-case hexadecimal of n random bytes from OpenSSL's generator; throws std::runtime_error
// when it has none to give.
std::string RandomHex(std::size_t bytes);

// A password as the store keeps it: PBKDF2-HMAC-SHA256 over a random salt. The iteration count
// travels with the hash, so changing the setting leaves earlier passwords usable.
struct PasswordHash {
  std::string salt;  // hex
  std::string hash;  // hex
  int iterations = 0;

  // Throws std::invalid_argument for fewer than one iteration.
  static PasswordHash Make(std::string_view password, int iterations);
  // Compares in constant time; false for a hash with no iterations.
  bool Matches(std::string_view password) const;
};

// What the store keeps of a session id: its SHA-256 digest (hex). The ids are 128 random bits, so
// the digest needs no salt and cannot be turned back into a usable id.
std::string SessionDigest(std::string_view session);

}  // namespace devserver

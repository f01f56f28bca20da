#include "devserver/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

#include "engine/codec/Sha256.h"

namespace devserver {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string Hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xF];
  }
  return out;
}

std::string Derive(std::string_view password, std::string_view salt, int iterations) {
  unsigned char out[kHashBytes];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), sizeof out, out) != 1)
    throw std::runtime_error("the password hash cannot be made");
  return Hex(out, sizeof out);
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
    throw std::runtime_error("the random number generator failed");
  return Hex(buf.data(), buf.size());
}

PasswordHash PasswordHash::Make(std::string_view password, int iterations) {
  if (iterations < 1) throw std::invalid_argument("a password hash needs at least one iteration");
  PasswordHash h;
  h.salt = RandomHex(kSaltBytes);
  h.iterations = iterations;
  h.hash = Derive(password, h.salt, iterations);
  return h;
}

bool PasswordHash::Matches(std::string_view password) const {
  if (iterations < 1 || salt.empty()) return false;
  const std::string candidate = Derive(password, salt, iterations);
  return candidate.size() == hash.size() && CRYPTO_memcmp(candidate.data(), hash.data(), hash.size()) == 0;
}

std::string SessionDigest(std::string_view session) {
  const engine::Sha256::Digest d = engine::Sha256::Hash(session);
  return Hex(d.data(), d.size());
}

}  // namespace devserver

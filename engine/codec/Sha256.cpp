#include "engine/codec/Sha256.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace engine {

namespace {

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

Sha256::Digest Sha256::Hash(std::span<const uint8_t> data) {
  Digest out{};
  SHA256(data.data(), data.size(), out.data());
  return out;
}

Sha256::Digest Sha256::Hash(std::string_view data) { return Hash(Bytes(data)); }

Sha256::Digest Sha256::Hmac(std::span<const uint8_t> key, std::span<const uint8_t> data) {
  Digest out{};
  unsigned int length = 0;
  // HMAC wants a non-null key pointer even for an empty key.
  static const uint8_t kEmpty = 0;
  const uint8_t* keyData = key.empty() ? &kEmpty : key.data();
  if (!HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), data.data(), data.size(), out.data(),
            &length) ||
      length != out.size())
    throw std::runtime_error("HMAC-SHA256 failed");
  return out;
}

Sha256::Digest Sha256::Hmac(std::string_view key, std::string_view data) {
  return Hmac(Bytes(key), Bytes(data));
}

}  // namespace engine

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

// SHA-256 digests and HMAC-SHA256 message authentication codes, as raw 32-byte values.
class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  static Digest Hash(std::span<const uint8_t> data);
  static Digest Hash(std::string_view data);

  static Digest Hmac(std::span<const uint8_t> key, std::span<const uint8_t> data);
  static Digest Hmac(std::string_view key, std::string_view data);
};

}  // namespace engine

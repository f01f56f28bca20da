#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/CodecResult.h"

namespace engine {

// Base64 of RFC 4648: the standard alphabet with '=' padding, and the URL-safe alphabet without
// padding that signed tokens use. Decoding is strict, so each byte string has one spelling: any
// character outside the alphabet (whitespace included), padding other than what the length needs,
// non-zero bits after the last byte or an impossible length is an error.
class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> data);
  static std::string Encode(std::string_view data);
  static CodecResult<std::vector<uint8_t>> Decode(std::string_view text);

  static std::string EncodeUrl(std::span<const uint8_t> data);
  static std::string EncodeUrl(std::string_view data);
  // No padding: a token part that carries '=' is refused.
  static CodecResult<std::vector<uint8_t>> DecodeUrl(std::string_view text);
};

}  // namespace engine

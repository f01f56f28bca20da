#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/CodecResult.h"

namespace engine {

// Base64 of RFC 4648: the standard alphabet with '=' padding, and the URL-safe alphabet without
// padding that signed tokens use. Decoding is strict: any character outside the alphabet
// (whitespace included), misplaced padding or an impossible length is an error.
class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> data);
  static std::string Encode(std::string_view data);
  static CodecResult<std::vector<uint8_t>> Decode(std::string_view text);

  static std::string EncodeUrl(std::span<const uint8_t> data);
  static std::string EncodeUrl(std::string_view data);
  // Padding is optional here: a token part may or may not carry it.
  static CodecResult<std::vector<uint8_t>> DecodeUrl(std::string_view text);
};

}  // namespace engine

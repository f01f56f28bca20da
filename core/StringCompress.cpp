/*
 * Packs a text into one printable string and back. Compress puts a length field before the gzip
 * body and encodes both together as Base64; Decompress undoes the steps in reverse and checks each
 * one, so a damaged text ends in an exception that names the failed step.
 */
#include "core/StringCompress.h"

#include <cstdint>
#include <span>
#include <vector>

#include "engine/codec/Base64.h"
#include "engine/codec/Gzip.h"

namespace NCore {

std::string StringCompress::Compress(std::string_view text) {
  // Decompress reads the field as a signed 32-bit number, so a larger size would come back
  // negative and be refused there.
  if (text.size() > static_cast<std::size_t>(INT32_MAX))
    throw std::length_error("StringCompress: text longer than its 4-byte length field");
  const auto n = static_cast<std::uint32_t>(text.size());
  // Lowest byte first: a text of 300 bytes starts with 44, 1, 0, 0, since 1 * 256 + 44 = 300.
  std::vector<std::uint8_t> packed = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                      static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
  std::vector<std::uint8_t> body = engine::Gzip::Compress(text);
  packed.insert(packed.end(), body.begin(), body.end());
  return engine::Base64::Encode(packed);
}

std::string StringCompress::Decompress(std::string_view text) {
  auto bytes = engine::Base64::Decode(text);
  if (!bytes) throw DecompressError("StringCompress: " + bytes.Error());
  const std::vector<std::uint8_t>& b = bytes.Value();
  if (b.size() < 4) throw DecompressError("StringCompress: no length field");
  const std::int32_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                                   static_cast<std::uint32_t>(b[2]) << 16 |
                                                   static_cast<std::uint32_t>(b[3]) << 24);
  if (n < 0) throw DecompressError("StringCompress: negative length " + std::to_string(n));
  auto body = engine::Gzip::Decompress(std::span<const std::uint8_t>(b).subspan(4));
  if (!body) throw DecompressError("StringCompress: " + body.Error());
  const std::vector<std::uint8_t>& out = body.Value();
  // The copy below takes n bytes from the body, so a shorter body must stop here; of a longer one
  // only the first n are returned.
  if (out.size() < static_cast<std::size_t>(n))
    throw DecompressError("StringCompress: body holds " + std::to_string(out.size()) + " bytes, length field says " +
                          std::to_string(n));
  return std::string(out.begin(), out.begin() + n);
}

}  // namespace NCore

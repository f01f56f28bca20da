#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace NCore {

// A packed text that cannot be unpacked: not Base64, too short, or a body that is not gzip data
// of the length it announces.
class DecompressError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Texts packed for the save record: Base64 of the UTF-8 byte count (4 bytes, little-endian)
// followed by one gzip member of the UTF-8 bytes.
class StringCompress {
 public:
  static std::string Compress(std::string_view text);
  // Throws DecompressError; the caller decides what a bad record means.
  static std::string Decompress(std::string_view text);
};

}  // namespace NCore

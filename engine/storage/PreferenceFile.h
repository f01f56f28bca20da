#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/PreferenceStore.h"

namespace engine {

// The on-disk form of the preferences. Little-endian:
//   "QPRF", u16 version (1), u16 zero, u32 entry count, u32 body length,
//   body: per entry u8 type (1 text, 2 int, 3 float), u32 key length, key bytes, then for a text
//         u32 length and bytes, for an int its 4 bytes, for a float its IEEE-754 bits,
//   u32 CRC-32 of everything before it.
// The length and the checksum let a reader tell a torn or damaged file from a good one.
class PreferenceFile {
 public:
  static constexpr std::uint16_t FormatVersion = 1;
  static constexpr std::size_t HeaderBytes = 16;
  static constexpr std::size_t TrailerBytes = 4;
  static constexpr std::size_t MaxFileBytes = 64u << 20;

  // Throws std::length_error when the preferences would not fit in MaxFileBytes.
  static std::string Encode(const PreferenceMap& values);

  struct Decoded {
    bool ok = false;
    PreferenceMap values;
    std::string error;  // what is wrong with the bytes
  };
  static Decoded Decode(std::string_view bytes);

  static std::uint32_t Checksum(std::string_view bytes);
};

}  // namespace engine

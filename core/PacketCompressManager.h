#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace NCore {

// Gzip of whole packet bodies.
class PacketCompressManager {
 public:
  static void CompressData(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);
  // Gunzips and reads the bytes as UTF-8. False (out emptied) when the bytes are not gzip data.
  static bool DecompressData(std::span<const std::uint8_t> bytes, std::string& out);
};

}  // namespace NCore

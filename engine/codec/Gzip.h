#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/codec/CodecResult.h"

namespace engine {

// Whole-buffer gzip (RFC 1952) compression and decompression.
class Gzip {
 public:
  static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

  // level: 0 (store) to 9 (smallest); -1 is zlib's default.
  static std::vector<uint8_t> Compress(std::span<const uint8_t> data, int level = -1);
  static std::vector<uint8_t> Compress(std::string_view data, int level = -1);

  // Decompresses one gzip member or several concatenated ones. Truncated or corrupt data,
  // bytes after the last member that are not another member, and output beyond maxOutput are
  // errors.
  static CodecResult<std::vector<uint8_t>> Decompress(std::span<const uint8_t> data,
                                                      size_t maxOutput = kNoLimit);
  static CodecResult<std::vector<uint8_t>> Decompress(std::string_view data, size_t maxOutput = kNoLimit);
};

}  // namespace engine

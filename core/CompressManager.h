#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// zlib streams of byte arrays.
class CompressManager {
 public:
  static constexpr std::size_t MAX_STREAM_SIZE = 1024;

  // Deflates the input into a zlib stream at the default level. False only when zlib fails.
  static bool CompressData(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);
  // Inflates one zlib stream. False (out emptied) for data that is not a whole zlib stream.
  static bool DecompressData(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out);

 private:
  enum class Direction { Deflate, Inflate };
  // Streams the input through zlib in MAX_STREAM_SIZE blocks and flushes at the end.
  static bool CopyStream(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output, Direction direction);
};

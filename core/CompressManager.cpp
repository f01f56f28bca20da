/*
 * Runs a byte buffer through zlib in either direction with one shared loop. The outer loop feeds
 * the input block by block; the inner one drains output until zlib leaves room in its block. The
 * result stands only if zlib reports the end of the stream, otherwise the output is emptied.
 */
#include "core/CompressManager.h"

#include <algorithm>
#include <zlib.h>

bool CompressManager::CompressData(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
  return CopyStream(in, out, Direction::Deflate);
}

bool CompressManager::DecompressData(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
  return CopyStream(in, out, Direction::Inflate);
}

bool CompressManager::CopyStream(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                                 Direction direction) {
  output.clear();
  z_stream z{};
  const bool deflating = direction == Direction::Deflate;
  if ((deflating ? deflateInit(&z, Z_DEFAULT_COMPRESSION) : inflateInit(&z)) != Z_OK) return false;

  std::uint8_t block[MAX_STREAM_SIZE];
  std::size_t offset = 0;
  int status = Z_OK;
  bool ended = false;
  while (!ended) {
    const std::size_t take = std::min(MAX_STREAM_SIZE, input.size() - offset);
    z.next_in = const_cast<Bytef*>(input.data() + offset);
    z.avail_in = static_cast<uInt>(take);
    offset += take;
    // 2500 input bytes go in as 1024, 1024 and 452, and only the third pass is last. Empty input
    // is last at once, so deflating it still yields a complete stream.
    const bool last = offset == input.size();
    // inflate answers Z_FINISH with an error whenever one block of output is not enough.
    const int flush = deflating && last ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = block;
      z.avail_out = sizeof block;
      status = deflating ? deflate(&z, flush) : inflate(&z, flush);
      // Z_BUF_ERROR is not fatal here: it also comes back when the previous call filled the block
      // exactly and nothing was left to write.
      if (status == Z_STREAM_ERROR || status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR) {
        ended = true;
        break;
      }
      output.insert(output.end(), block, block + (sizeof block - z.avail_out));
      if (status == Z_STREAM_END) {
        ended = true;
        break;
      }
    } while (z.avail_out == 0);
    if (last && !ended) {
      ended = true;
      if (status != Z_STREAM_END) status = Z_BUF_ERROR;
    }
  }
  // Bytes after the end of an inflated stream are not part of it.
  const bool whole = status == Z_STREAM_END && (deflating || (z.avail_in == 0 && offset == input.size()));
  if (deflating)
    deflateEnd(&z);
  else
    inflateEnd(&z);
  if (!whole) output.clear();
  return whole;
}

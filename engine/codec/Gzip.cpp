#include "engine/codec/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr int kGzipWindowBits = 15 + 16;
// zlib counts in uInt; feed it in slices so buffers beyond 4 GiB still work.
constexpr size_t kSlice = 1u << 30;

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

std::vector<uint8_t> Gzip::Compress(std::span<const uint8_t> data, int level) {
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::invalid_argument("gzip: bad compression level " + std::to_string(level));

  std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(std::min(data.size(), kSlice))) + 64);
  size_t inPos = 0, outPos = 0;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    if (outPos == out.size()) out.resize(out.size() * 2);
    size_t inChunk = std::min(data.size() - inPos, kSlice);
    zs.next_in = const_cast<Bytef*>(data.data() + inPos);
    zs.avail_in = static_cast<uInt>(inChunk);
    zs.next_out = out.data() + outPos;
    zs.avail_out = static_cast<uInt>(std::min(out.size() - outPos, kSlice));
    const uInt availOut = zs.avail_out;
    bool last = inPos + inChunk == data.size();
    rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) {
      deflateEnd(&zs);
      throw std::runtime_error("gzip: deflate failed");
    }
    inPos += inChunk - zs.avail_in;
    outPos += availOut - zs.avail_out;
  }
  deflateEnd(&zs);
  out.resize(outPos);
  return out;
}

std::vector<uint8_t> Gzip::Compress(std::string_view data, int level) { return Compress(Bytes(data), level); }

CodecResult<std::vector<uint8_t>> Gzip::Decompress(std::span<const uint8_t> data, size_t maxOutput) {
  using Result = CodecResult<std::vector<uint8_t>>;
  if (data.empty()) return Result::Fail("gzip: no data");

  z_stream zs{};
  if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) return Result::Fail("gzip: cannot start inflate");

  std::vector<uint8_t> out(std::min(std::max<size_t>(data.size() * 4, 4096), maxOutput));
  size_t inPos = 0, outPos = 0;
  std::string error;
  while (error.empty()) {
    if (outPos == out.size() && out.size() < maxOutput)
      out.resize(out.size() > maxOutput / 2 ? maxOutput : out.size() * 2);
    // With the output at its limit, inflate into a one-byte probe: any byte there is one too many.
    uint8_t probe = 0;
    const bool atLimit = outPos == out.size();
    zs.next_in = const_cast<Bytef*>(data.data() + inPos);
    zs.avail_in = static_cast<uInt>(std::min(data.size() - inPos, kSlice));
    zs.next_out = atLimit ? &probe : out.data() + outPos;
    zs.avail_out = atLimit ? 1 : static_cast<uInt>(std::min(out.size() - outPos, kSlice));
    const uInt availIn = zs.avail_in, availOut = zs.avail_out;
    const int rc = inflate(&zs, Z_NO_FLUSH);
    inPos += availIn - zs.avail_in;
    const size_t produced = availOut - zs.avail_out;
    if (atLimit && produced > 0) {
      error = "gzip: output larger than " + std::to_string(maxOutput) + " bytes";
    } else if (rc == Z_STREAM_END) {
      outPos += produced;
      if (inPos == data.size()) break;
      // Concatenated members form one gzip file, as the gzip tool reads them.
      if (data.size() - inPos >= 2 && data[inPos] == 0x1f && data[inPos + 1] == 0x8b)
        inflateReset(&zs);
      else
        error = "gzip: unexpected bytes after the end of the data";
    } else if (rc == Z_OK || rc == Z_BUF_ERROR) {
      outPos += produced;
      if (inPos == data.size() && zs.avail_out != 0) error = "gzip: data is truncated";
    } else {
      error = std::string("gzip: corrupt data") + (zs.msg ? std::string(" (") + zs.msg + ")" : "");
    }
  }
  inflateEnd(&zs);
  if (!error.empty()) return Result::Fail(error);
  out.resize(outPos);
  return Result::Ok(std::move(out));
}

CodecResult<std::vector<uint8_t>> Gzip::Decompress(std::string_view data, size_t maxOutput) {
  return Decompress(Bytes(data), maxOutput);
}

}  // namespace engine

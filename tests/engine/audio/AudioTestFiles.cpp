/*
 * Builds WAV files in memory as byte vectors, with header fields that may contradict the samples.
 * MakeWav prepares the format chunk, collects a body that starts with the WAVE id, and adds the
 * RIFF header last, because its size field counts the finished body. The Put helpers append
 * little-endian bytes to the caller's vector, so the order of calls is the order in the file.
 */
#include "AudioTestFiles.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace engine::testing {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

}  // namespace

// The 8-bit form is unsigned around 128, so 0.5 gives 192; wider ones are signed, so 0.5 at 16
// bits gives 16384, stored as 00 40. A value of 1.0 would wrap: 32768 at 16 bits reads back as
// -32768.
void PutPcm(std::vector<std::uint8_t>& out, int bits, double value) {
  if (bits == 8) {
    out.push_back(static_cast<std::uint8_t>(std::lround(value * 128.0) + 128));
    return;
  }
  auto scaled = static_cast<std::int64_t>(std::llround(value * std::ldexp(1.0, bits - 1)));
  auto u = static_cast<std::uint64_t>(scaled);
  for (int i = 0; i < bits / 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void PutFloat32(std::vector<std::uint8_t>& out, float value) {
  std::uint32_t u;
  std::memcpy(&u, &value, sizeof u);
  Put32(out, u);
}

std::vector<std::uint8_t> MakeWav(const WavFields& fields, const std::vector<std::uint8_t>& sampleBytes) {
  std::vector<std::uint8_t> fmt;
  int blockAlign = fields.blockAlign >= 0 ? fields.blockAlign : fields.channels * fields.bits / 8;
  Put16(fmt, fields.tag);
  Put16(fmt, static_cast<std::uint32_t>(fields.channels));
  Put32(fmt, static_cast<std::uint32_t>(fields.frequency));
  Put32(fmt, static_cast<std::uint32_t>(fields.frequency * blockAlign));
  Put16(fmt, static_cast<std::uint32_t>(blockAlign));
  Put16(fmt, static_cast<std::uint32_t>(fields.bits));
  // The extension is a size word and 22 bytes, which takes the chunk from 16 to 40 bytes. The
  // sub-format tag forms the first two bytes of a 16-byte GUID, guidTail the other 14.
  if (fields.tag == 0xFFFE) {
    Put16(fmt, 22);
    Put16(fmt, static_cast<std::uint32_t>(fields.bits));
    Put32(fmt, fields.channels == 1 ? 0x4 : 0x3);
    Put16(fmt, fields.subTag);
    static const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guidTail, guidTail + 14);
  }
  std::vector<std::uint8_t> body;
  PutId(body, "WAVE");
  if (fields.junkChunk) {
    PutId(body, "LIST");
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // 3 bytes and a pad byte
  }
  auto putFmt = [&] {
    PutId(body, "fmt ");
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
  };
  auto putData = [&] {
    PutId(body, "data");
    // A forced size changes only this field: the sample bytes still follow in full, and the RIFF
    // size still counts them.
    Put32(body, fields.dataSizeField >= 0 ? static_cast<std::uint32_t>(fields.dataSizeField)
                                        : static_cast<std::uint32_t>(sampleBytes.size()));
    body.insert(body.end(), sampleBytes.begin(), sampleBytes.end());
    // Chunks start at even offsets, so the pad byte is written but left out of the chunk's size.
    if (sampleBytes.size() & 1) body.push_back(0);
  };
  if (fields.fmtFirst) {
    putFmt();
    putData();
  } else {
    putData();
    putFmt();
  }
  std::vector<std::uint8_t> out;
  PutId(out, "RIFF");
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}


}  // namespace engine::testing

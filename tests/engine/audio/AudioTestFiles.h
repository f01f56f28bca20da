#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ToneFiles.h"

namespace engine::testing {

// Builds sound files byte by byte so decoding tests control every field.
struct WavFields {
  std::uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  std::uint16_t subTag = 1;  // the extensible sub-format
  int channels = 1;
  int frequency = 8000;
  int bits = 16;
  int blockAlign = -1;  // -1: channels × bits / 8
  bool fmtFirst = true;
  bool junkChunk = false;  // an odd-sized chunk before the others, padded to even
  std::int64_t dataSizeField = -1;  // -1: the real size
};

std::vector<std::uint8_t> MakeWav(const WavFields& fields, const std::vector<std::uint8_t>& sampleBytes);

// Little-endian encoders of one sample.
void PutPcm(std::vector<std::uint8_t>& out, int bits, double value);  // value in [-1, 1)
void PutFloat32(std::vector<std::uint8_t>& out, float value);


}  // namespace engine::testing

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// PCM decoded from a sound file: interleaved float samples in [-1, 1].
struct DecodedAudio {
  std::vector<float> samples;
  int channels = 0;
  int frequency = 0;
};

// Turns the bytes of a sound file into PCM. Bad input gives nullopt and a reason in `error`,
// never a crash, however the bytes are damaged.
class AudioDecoder {
 public:
  enum class Format { Unknown, Wav, OggVorbis };

  // Decoding refuses more interleaved samples than this (about 1 GiB of floats), so a tiny
  // file that claims or expands to hours of sound cannot exhaust memory.
  static constexpr std::size_t kMaxTotalSamples = std::size_t{1} << 28;
  static constexpr int kMaxChannels = 8;
  static constexpr int kMaxFrequency = 384000;

  // Recognises a format by its leading bytes, not by a file name.
  static Format Detect(std::span<const std::uint8_t> bytes);

  // RIFF/WAVE: integer PCM of 8, 16, 24 or 32 bits, float of 32 or 64 bits, plain or
  // WAVE_FORMAT_EXTENSIBLE; chunks may come in any order and unknown chunks are skipped.
  static std::optional<DecodedAudio> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error);
  static std::optional<DecodedAudio> DecodeOgg(std::span<const std::uint8_t> bytes, std::string& error);
  static std::optional<DecodedAudio> Decode(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace engine

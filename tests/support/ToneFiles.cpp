/*
 * Generates a mono sine tone and delivers it as an in-memory clip, as Ogg Vorbis bytes or as a
 * file. All three forms start from the same sample generator, and the file is the encoded bytes
 * written out.
 */
#include "tests/support/ToneFiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggEncoder.h"

namespace engine::testing {
namespace {

std::vector<float> Tone(double seconds, int frequency) {
  // Half a second at 8000 Hz gives 4000 samples; a fraction of a sample is cut off.
  std::vector<float> samples(static_cast<std::size_t>(seconds * frequency));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / frequency));
  return samples;
}

}  // namespace

std::shared_ptr<AudioClip> ToneClip(const std::string& name, double seconds, int frequency) {
  return AudioClip::FromSamples(name, Tone(seconds, frequency), 1, frequency);
}

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int channels, int frequency) {
  return EncodeOggVorbis(interleaved, channels, frequency, 0.6f, 1234);
}

std::vector<std::uint8_t> ToneOgg(double seconds, int frequency) { return EncodeOgg(Tone(seconds, frequency), 1, frequency); }

void WriteToneOgg(const std::string& path, double seconds, int frequency) {
  const std::vector<std::uint8_t> bytes = ToneOgg(seconds, frequency);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Also catches a file that could not be opened, because the stream then stays in its failed
  // state.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace engine::testing

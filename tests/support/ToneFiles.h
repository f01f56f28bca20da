#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace engine::testing {

// A 440 Hz sine tone of the given length as a clip held in memory.
std::shared_ptr<AudioClip> ToneClip(const std::string& name, double seconds, int frequency = 8000);
// The same tone as the bytes of an Ogg Vorbis file (encoded with libvorbisenc).
// Ogg Vorbis bytes of interleaved samples, made with libvorbisenc.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& interleaved, int channels, int frequency);
std::vector<std::uint8_t> ToneOgg(double seconds, int frequency = 8000);
// Writes those bytes to path.
void WriteToneOgg(const std::string& path, double seconds, int frequency = 8000);

}  // namespace engine::testing

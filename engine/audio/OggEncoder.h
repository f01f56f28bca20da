#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Ogg Vorbis bytes of interleaved float samples (-1..1), made with libvorbisenc at a variable
// bit rate of the given quality (-0.1..1). The same input, quality and serial give the same
// bytes. Throws std::runtime_error when the encoder refuses the settings.
std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate, float quality,
                                          int serial);

}  // namespace engine

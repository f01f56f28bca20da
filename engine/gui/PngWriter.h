#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// PNG file bytes of 8-bit pixels, top row first, rows packed: channels 3 (RGB) or 4 (RGBA).
// Empty, with an error logged under who's name, when encoding fails.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, int channels,
                                    std::string_view who);

}  // namespace engine

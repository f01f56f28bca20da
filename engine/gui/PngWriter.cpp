/*
 * Encodes a pixel buffer as PNG in memory through libpng's simplified API, which is called twice:
 * once to learn the size, once to write.
 */
#include "engine/gui/PngWriter.h"

#include <png.h>

#include <cstring>
#include <string>

#include "engine/runtime/Debug.h"

namespace engine {

std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, int channels,
                                    std::string_view who) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  // Bytes per row, as each channel is one byte: 100 RGB pixels give 300.
  const png_int_32 stride = width * channels;
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> out;
  // A null buffer makes libpng only report the size needed.
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr) != 0;
  if (ok) {
    out.resize(size);
    ok = png_image_write_to_memory(&image, out.data(), &size, 0, pixels, stride, nullptr) != 0;
  }
  if (!ok) {
    Debug::LogError(std::string(who) + ": " + image.message);
    png_image_free(&image);
    return {};
  }
  // Trims to the byte count the second call reported.
  out.resize(size);
  return out;
}

}  // namespace engine

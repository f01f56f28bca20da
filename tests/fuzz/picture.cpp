// Picture decoding on any bytes: whatever decodes stays within the size bound it was given, and
// anything else is the placeholder.
#include <cstdint>

#include "engine/gui/Texture2D.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  constexpr int kBound = 512;
  engine::Texture2D texture;
  const bool decoded = texture.LoadImage(fuzz::Bytes(data, size), kBound);
  FUZZ_CHECK(decoded != texture.isPlaceholder());
  FUZZ_CHECK(texture.width() >= 1 && texture.width() <= kBound);
  FUZZ_CHECK(texture.height() >= 1 && texture.height() <= kBound);
  FUZZ_CHECK(texture.GetRawData().size() == static_cast<std::size_t>(texture.width()) * texture.height() * 4);
  return 0;
}

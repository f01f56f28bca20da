// The preference file reader on any bytes; what it accepts encodes and reads back the same.
#include <cstdint>
#include <string>

#include "engine/storage/PreferenceFile.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::PreferenceFile::Decoded first = engine::PreferenceFile::Decode(fuzz::Text(data, size));
  if (!first.ok) {
    FUZZ_CHECK(!first.error.empty());
    return 0;
  }
  // Compared as bytes: a float may be a NaN, which equals nothing.
  const std::string encoded = engine::PreferenceFile::Encode(first.values);
  const engine::PreferenceFile::Decoded second = engine::PreferenceFile::Decode(encoded);
  FUZZ_CHECK(second.ok);
  FUZZ_CHECK(second.values.size() == first.values.size());
  FUZZ_CHECK(engine::PreferenceFile::Encode(second.values) == encoded);
  return 0;
}

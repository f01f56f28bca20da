// Base64 (both alphabets) and gzip on any bytes. Decoding is strict, so whatever decodes is the
// one spelling of its bytes: encoding it again gives the input back.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/codec/Base64.h"
#include "engine/codec/Gzip.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  if (auto standard = engine::Base64::Decode(text)) FUZZ_CHECK(engine::Base64::Encode(standard.Value()) == text);
  if (auto url = engine::Base64::DecodeUrl(text)) FUZZ_CHECK(engine::Base64::EncodeUrl(url.Value()) == text);

  constexpr std::size_t kMaxOutput = 1 << 20;
  if (auto unpacked = engine::Gzip::Decompress(fuzz::Bytes(data, size), kMaxOutput)) {
    FUZZ_CHECK(unpacked.Value().size() <= kMaxOutput);
    auto again = engine::Gzip::Decompress(engine::Gzip::Compress(unpacked.Value()));
    FUZZ_CHECK(again && again.Value() == unpacked.Value());
  }
  return 0;
}

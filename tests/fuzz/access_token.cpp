// The backend's access-token check on any text. A token it accepts carries its signature in the
// one spelling the signer writes: no respelled signature passes.
#include <cstdint>
#include <string>

#include "devserver/AccessTokenCheck.h"
#include "engine/codec/Base64.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  // The key the seed tokens were signed with.
  static const devserver::AccessTokenCheck check("fuzz-signing-key-0123456789abcdef");
  constexpr std::int64_t kNow = 1800000000;
  const std::string_view text = fuzz::Text(data, size);
  const auto result = check.Check(text, kNow);
  FUZZ_CHECK(check.CheckHeader("Bearer " + std::string(text), kNow).outcome == result.outcome);
  if (result.ok()) {
    FUZZ_CHECK(result.claims.IsObject());
    const std::string_view signature = text.substr(text.rfind('.') + 1);
    auto bytes = engine::Base64::DecodeUrl(signature);
    FUZZ_CHECK(bytes && engine::Base64::EncodeUrl(bytes.Value()) == signature);
  }
  return 0;
}

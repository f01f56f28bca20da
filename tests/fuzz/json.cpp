// The JSON reader on any bytes; a document it accepts is written and read again to a fixpoint.
#include <cstdint>
#include <string>

#include "engine/json/Json.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::json::ParseResult first = engine::json::Parse(fuzz::Text(data, size));
  if (!first) {
    FUZZ_CHECK(first.value.IsNull());
    return 0;
  }
  const std::string written = engine::json::Write(first.value);
  const engine::json::ParseResult second = engine::json::Parse(written);
  FUZZ_CHECK(second.Ok());
  FUZZ_CHECK(second.value == first.value);
  FUZZ_CHECK(engine::json::Write(second.value) == written);
  return 0;
}

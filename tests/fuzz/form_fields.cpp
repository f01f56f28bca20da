// The backend's form field reader on any text; fields it reads, encoded again, read the same.
#include <cstdint>
#include <string>

#include "devserver/FormFields.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const devserver::FormFields fields = devserver::FormFields::Parse(fuzz::Text(data, size));
  std::string encoded;
  for (const auto& [key, value] : fields.fields()) {
    if (key.empty()) continue;  // a field without a name cannot be sent again
    if (!encoded.empty()) encoded += '&';
    encoded += devserver::FormFields::Encode(key) + "=" + devserver::FormFields::Encode(value);
  }
  const devserver::FormFields again = devserver::FormFields::Parse(encoded);
  std::size_t named = 0;
  for (const auto& field : fields.fields()) {
    if (field.first.empty()) continue;
    FUZZ_CHECK(named < again.size() && again.fields()[named] == field);
    ++named;
  }
  FUZZ_CHECK(named == again.size());
  return 0;
}

// The binary object reader (the save record's format) on any bytes; an object it reads writes
// and reads back to the same bytes.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/codec/Nrbf.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto first = engine::Nrbf::Read(fuzz::Bytes(data, size));
  if (!first) return 0;
  std::vector<std::uint8_t> written;
  try {
    written = engine::Nrbf::Write(first.Value());
  } catch (const std::invalid_argument&) {
    return 0;  // read, but not an object the writer may produce (an empty class name)
  }
  auto second = engine::Nrbf::Read(written);
  FUZZ_CHECK(second);
  FUZZ_CHECK(engine::Nrbf::Write(second.Value()) == written);
  return 0;
}

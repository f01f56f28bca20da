// Zip listing and extraction on any bytes, in a folder of its own: every entry can be listed and
// read within its declared size, and nothing is written outside the target folder, nor any link.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/codec/ZipArchive.h"
#include "engine/codec/ZipExtractor.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Sandbox() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("quendle-fuzz-zip-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path archive = Sandbox() / "input.zip";
  const fs::path target = Sandbox() / "out" / "book";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (auto listed = engine::ZipArchive::Open(archive)) {
    for (std::size_t i = 0; i < listed->Entries().size(); ++i) {
      auto reader = listed->OpenEntry(i);
      if (!reader) continue;
      char buffer[4096];
      while (true) {
        auto got = reader->Read(buffer, sizeof buffer);
        if (!got || got.Value() == 0) break;
      }
      FUZZ_CHECK(reader->BytesRead() <= listed->Entries()[i].size);
    }
  }
  engine::ZipLimits limits;
  limits.maxTotalSize = 1 << 20;
  limits.maxEntries = 2000;
  (void)engine::ZipExtractor::ExtractAll(archive, target, limits);

  // Only the archive and the target's own folders may exist; nothing may be a link.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(Sandbox(), ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    FUZZ_CHECK(!fs::is_symlink(it->symlink_status()));
    const bool inTarget = p.lexically_relative(target).native().rfind("..", 0) != 0;
    FUZZ_CHECK(p == archive || p == Sandbox() / "out" || p == target || inTarget);
  }
  fs::remove_all(Sandbox() / "out");
  return 0;
}

// Zip listing and extraction on any bytes, in a folder of its own: every entry can be listed and
// read within its declared size, nothing is written outside the target folder, nor any link, and
// no folder made for an entry that was then skipped is left behind.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "engine/codec/ZipArchive.h"
#include "engine/codec/ZipExtractor.h"
#include "engine/testing/Files.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own, gone when the process ends.
const fs::path& Sandbox() {
  static const engine::testing::TempFolder folder("quendle-fuzz-zip");
  return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path archive = Sandbox() / "input.zip";
  const fs::path target = Sandbox() / "out" / "book";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::set<fs::path> folderEntries;
  if (auto listed = engine::ZipArchive::Open(archive)) {
    for (const engine::ZipEntry& entry : listed->Entries())
      if (entry.isDirectory) folderEntries.insert(fs::path(entry.name).lexically_normal().native() + "/");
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
    const fs::path rel = p.lexically_relative(target);
    const bool inTarget = rel.native().rfind("..", 0) != 0;
    FUZZ_CHECK(p == archive || p == Sandbox() / "out" || p == target || inTarget);
    // An empty folder is one the archive names; folders made for a skipped file are gone.
    if (inTarget && p != target && it->is_directory() && fs::is_empty(p))
      FUZZ_CHECK(folderEntries.count(rel.lexically_normal().native() + "/") == 1);
  }
  fs::remove_all(Sandbox() / "out");
  return 0;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/CodecResult.h"
#include "engine/codec/ZipArchive.h"

namespace engine {

// Caps that keep a hostile package from filling the disk.
struct ZipLimits {
  uint64_t maxTotalSize = uint64_t{2} << 30;  // unpacked bytes of the whole archive
  size_t maxEntries = 20000;
  size_t bufferSize = 256 * 1024;  // copy buffer
};

// An entry that was not written, and why.
struct ZipSkipped {
  size_t position = 0;  // index into ZipArchive::Entries()
  std::string name;
  std::string reason;
  // The entry would have led outside the target folder (an unsafe name, a link entry, a link in
  // its way). Any other skip means the package is damaged or could not be written in full.
  bool leadsOutside = false;
};

// Unpacks an archive into a target folder. Every entry name goes through SafePath: names that
// would lead outside the folder ("..", absolute, backslashes, drive letters), symbolic-link
// entries and paths that would pass through an existing link are skipped and reported, as are
// entries whose data is damaged or larger than declared. Declared sizes are checked against the
// limits before anything is written, and the bytes actually written are counted as well.
//
// It can run one file at a time (the app unpacks a file per frame) or all at once.
class ZipExtractor {
 public:
  enum class State { Running, Done, Failed };

  struct Progress {
    State state = State::Running;
    size_t entriesDone = 0;  // entries handled: written, created (directories) or skipped
    size_t entryCount = 0;
    size_t filesWritten = 0;
    uint64_t bytesWritten = 0;
  };

  struct Report {
    size_t entryCount = 0;
    size_t filesWritten = 0;
    size_t directoriesCreated = 0;
    uint64_t bytesWritten = 0;
    std::vector<ZipSkipped> skipped;
  };

  // Opens the archive and checks its entry count and declared total size against the limits.
  // The target folder is created if missing; it is trusted as given.
  static CodecResult<ZipExtractor> Open(const std::filesystem::path& archive, const std::filesystem::path& target,
                                        ZipLimits limits = {});

  // Extracts the whole archive; fails on the first archive-level error (a limit, a write error).
  static CodecResult<Report> ExtractAll(const std::filesystem::path& archive, const std::filesystem::path& target,
                                        ZipLimits limits = {});

  ZipExtractor(ZipExtractor&&) noexcept;
  ZipExtractor& operator=(ZipExtractor&&) noexcept;
  ~ZipExtractor();

  // Handles entries up to and including the next file entry that is written; directory entries
  // and skipped entries on the way are handled in the same call. Once Done or Failed it does
  // nothing more.
  Progress ExtractNext();
  // ExtractNext until Done or Failed.
  Progress ExtractRemaining();

  Progress CurrentProgress() const;
  const Report& Summary() const { return report_; }
  const std::vector<ZipSkipped>& Skipped() const { return report_.skipped; }
  // Why the extraction failed; empty unless the state is Failed. Files written before the
  // failure stay in the target folder.
  const std::string& Error() const { return error_; }
  const ZipArchive& Archive() const { return archive_; }
  const std::filesystem::path& Target() const { return target_; }

 private:
  ZipExtractor(ZipArchive archive, std::filesystem::path target, ZipLimits limits);

  enum class EntryOutcome { Written, Directory, Skipped, Failed };
  EntryOutcome HandleEntry(size_t position);
  EntryOutcome WriteFile(size_t position, const std::filesystem::path& path);
  // Creates the missing folders of dir, adding each one it made to made.
  bool MakeDirectories(const std::filesystem::path& dir, std::string& reason, std::vector<std::filesystem::path>& made,
                       bool& leadsOutside);
  static void RemoveMade(const std::vector<std::filesystem::path>& made);
  void Skip(size_t position, std::string reason, bool leadsOutside = false);

  ZipArchive archive_;
  std::filesystem::path target_;
  ZipLimits limits_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t next_ = 0;
  State state_ = State::Running;
  Report report_;
  std::string error_;
};

}  // namespace engine

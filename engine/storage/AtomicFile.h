#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine {

// Whole-file reads and crash-safe whole-file replacement for small files the app owns.
class AtomicFile {
 public:
  enum class ReadStatus { Ok, Missing, TooLarge, Failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string data;
    std::string error;  // why it failed, for the log
  };

  // Reads the regular file at path, refusing one larger than maxBytes.
  static ReadResult Read(const std::string& path, std::size_t maxBytes);

  // Replaces the file at path with data so that a crash leaves either the old or the new
  // contents: the bytes go to a temporary file in the same folder, which is flushed to disk and
  // renamed over the target, and the folder is flushed too. Missing folders are created (mode
  // 0700). The file gets the given mode whatever the umask. On failure the temporary file is
  // removed, the target is untouched and error says why.
  static bool Write(const std::string& path, std::string_view data, mode_t mode, std::string* error);

  // Creates the folder and its missing parents with mode 0700.
  static bool EnsureFolder(const std::string& path, std::string* error);
};

}  // namespace engine

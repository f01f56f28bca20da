#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/DateTime.h"

// When a book folder's package was fully unpacked and when the book was last used, kept in a
// small file inside the folder. Folders have no creation time that can be relied on here, and
// their access times are not updated by reading the files inside, so the downloader writes this
// record when unpacking finishes and the book page marks the book used when it opens it. A
// folder without a record holds no complete book. Times are local, from the engine clock, like
// the resource dates they are compared with.
class BookStamp {
 public:
  static constexpr std::string_view kFileName = ".bookstamp";

  engine::DateTime madeAt;
  engine::DateTime usedAt;

  // None when the folder has no record, or (with a warning) when the record is unreadable.
  static std::optional<BookStamp> Read(const std::filesystem::path& folder);
  // Replaces the folder's record; false, with the reason in error, when it cannot be written.
  static bool Write(const std::filesystem::path& folder, const BookStamp& stamp, std::string* error = nullptr);

  // When the folder's book was unpacked; none when the folder holds no complete book.
  static std::optional<engine::DateTime> MadeAt(const std::filesystem::path& folder);
  // The book was opened now. False when the folder holds no complete book or the record cannot
  // be written.
  static bool MarkUsed(const std::filesystem::path& folder);
  // The last use, for choosing which book to remove first; the minimum date for a folder
  // without a complete book, which goes before every book.
  static engine::DateTime LastUsed(const std::filesystem::path& folder);

  static std::filesystem::path PathIn(const std::filesystem::path& folder) { return folder / kFileName; }
};

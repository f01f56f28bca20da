/*
 * Keeps a book folder's two times as a small JSON record that is read and replaced as a whole. The
 * lookups and the use mark all start from Read, which gives no stamp alike for a missing,
 * unreadable or damaged record. Marking a book used therefore only updates an existing record and
 * never creates one.
 */
#include "app/BookStamp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/runtime/Debug.h"
#include "engine/storage/AtomicFile.h"
#include "ui/JSONObject.h"

namespace {

constexpr std::string_view kTimeFormat = "o";
constexpr std::size_t kMaxStampBytes = 4096;

}  // namespace

std::optional<BookStamp> BookStamp::Read(const std::filesystem::path& folder) {
  const std::string path = PathIn(folder).string();
  engine::AtomicFile::ReadResult file = engine::AtomicFile::Read(path, kMaxStampBytes);
  // A folder still being filled has no record, so this ordinary case gets no warning, unlike the
  // failures below.
  if (file.status == engine::AtomicFile::ReadStatus::Missing) return std::nullopt;
  if (file.status != engine::AtomicFile::ReadStatus::Ok) {
    engine::Debug::LogWarning("Book record " + path + " cannot be read: " + file.error);
    return std::nullopt;
  }
  std::optional<JSONObject> json = JSONObject::Parse(file.data);
  BookStamp stamp;
  // The null test must come first, because the parses after it dereference json. One bad time
  // rejects the whole record, so a half-filled stamp is never returned.
  if (!json || !engine::DateTime::TryParseExact(json->GetStr("madeAt"), kTimeFormat, stamp.madeAt) ||
      !engine::DateTime::TryParseExact(json->GetStr("usedAt"), kTimeFormat, stamp.usedAt)) {
    engine::Debug::LogWarning("Book record " + path + " is damaged");
    return std::nullopt;
  }
  return stamp;
}

// Written beside the record and renamed over it, so a reader never sees half a record. It is
// not flushed to disk: that would wait for the whole unpacked package to reach the disk, and a
// record lost in a crash only means the book is downloaded again.
bool BookStamp::Write(const std::filesystem::path& folder, const BookStamp& stamp, std::string* error) {
  JSONObject json;
  json.SetStr("madeAt", stamp.madeAt.ToString(kTimeFormat));
  json.SetStr("usedAt", stamp.usedAt.ToString(kTimeFormat));
  const std::string text = json.ToString();
  const std::filesystem::path temp = folder / (std::string(kFileName) + ".tmp");
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    ::unlink(temp.c_str());
    return false;
  };
  // Missing folders are not made: a book folder removed meanwhile stays removed.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int e = errno;
    if (error) *error = temp.string() + ": " + std::strerror(e);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    // One call may take only part of the text: if 60 of 100 bytes go out, the next starts at byte
    // 60 with 40 left. An interrupted call is repeated from the same place.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved first, because close can overwrite errno.
      const int e = errno;
      ::close(fd);
      return fail(temp.string() + ": " + std::strerror(e));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return fail(temp.string() + ": " + std::strerror(errno));
  if (::rename(temp.c_str(), PathIn(folder).c_str()) != 0)
    return fail(PathIn(folder).string() + ": " + std::strerror(errno));
  return true;
}

std::optional<engine::DateTime> BookStamp::MadeAt(const std::filesystem::path& folder) {
  std::optional<BookStamp> stamp = Read(folder);
  if (!stamp) return std::nullopt;
  return stamp->madeAt;
}

bool BookStamp::MarkUsed(const std::filesystem::path& folder) {
  std::optional<BookStamp> stamp = Read(folder);
  if (!stamp) return false;
  // madeAt is written back as read, so opening a book does not make its package look newer.
  stamp->usedAt = engine::DateTime::Now();
  std::string error;
  if (Write(folder, *stamp, &error)) return true;
  engine::Debug::LogWarning("Book record in " + folder.string() + " cannot be written: " + error);
  return false;
}

engine::DateTime BookStamp::LastUsed(const std::filesystem::path& folder) {
  std::optional<BookStamp> stamp = Read(folder);
  // A damaged record also gives the minimum date, so LimitBookFolders removes that folder as early
  // as one without a record.
  return stamp ? stamp->usedAt : engine::DateTime::MinValue;
}

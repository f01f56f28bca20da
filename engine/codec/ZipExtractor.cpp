#include "engine/codec/ZipExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/storage/SafePath.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int Get() const { return fd_; }
  // Closing can report a delayed write error, so callers check it.
  int Close() {
    if (fd_ < 0) return 0;
    int rc = ::close(std::exchange(fd_, -1));
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Gives 0 or the errno of the failed write.
int WriteAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

}  // namespace

ZipExtractor::ZipExtractor(ZipArchive archive, fs::path target, ZipLimits limits)
    : archive_(std::move(archive)),
      target_(std::move(target)),
      limits_(limits),
      buffer_(std::make_unique<uint8_t[]>(limits.bufferSize)) {
  report_.entryCount = archive_.EntryCount();
}

ZipExtractor::ZipExtractor(ZipExtractor&&) noexcept = default;
ZipExtractor& ZipExtractor::operator=(ZipExtractor&&) noexcept = default;
ZipExtractor::~ZipExtractor() = default;

CodecResult<ZipExtractor> ZipExtractor::Open(const fs::path& archive, const fs::path& target, ZipLimits limits) {
  using Result = CodecResult<ZipExtractor>;
  if (limits.bufferSize == 0) limits.bufferSize = ZipLimits{}.bufferSize;
  auto opened = ZipArchive::Open(archive);
  if (!opened) return Result::Fail(opened.Error());
  const auto& entries = opened->Entries();
  if (entries.size() > limits.maxEntries)
    return Result::Fail("zip: \"" + archive.string() + "\" has " + std::to_string(entries.size()) +
                        " entries, more than the limit of " + std::to_string(limits.maxEntries));
  uint64_t declared = 0;
  for (const ZipEntry& e : entries) {
    if (e.isDirectory || e.isSymlink) continue;
    if (e.size > limits.maxTotalSize - declared)
      return Result::Fail("zip: \"" + archive.string() + "\" declares more than the limit of " +
                          std::to_string(limits.maxTotalSize) + " unpacked bytes");
    declared += e.size;
  }
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec || !fs::is_directory(target, ec))
    return Result::Fail("zip: cannot create target folder \"" + target.string() + "\"" +
                        (ec ? ": " + ec.message() : std::string()));
  return Result::Ok(ZipExtractor(std::move(opened).Value(), target, limits));
}

CodecResult<ZipExtractor::Report> ZipExtractor::ExtractAll(const fs::path& archive, const fs::path& target,
                                                           ZipLimits limits) {
  auto extractor = Open(archive, target, limits);
  if (!extractor) return CodecResult<Report>::Fail(extractor.Error());
  if (extractor->ExtractRemaining().state == State::Failed) return CodecResult<Report>::Fail(extractor->Error());
  return CodecResult<Report>::Ok(extractor->Summary());
}

ZipExtractor::Progress ZipExtractor::CurrentProgress() const {
  return Progress{state_, next_, report_.entryCount, report_.filesWritten, report_.bytesWritten};
}

ZipExtractor::Progress ZipExtractor::ExtractNext() {
  while (state_ == State::Running && next_ < report_.entryCount) {
    EntryOutcome outcome = HandleEntry(next_++);
    if (outcome == EntryOutcome::Failed) state_ = State::Failed;
    if (outcome == EntryOutcome::Written) break;
  }
  if (state_ == State::Running && next_ == report_.entryCount) state_ = State::Done;
  return CurrentProgress();
}

ZipExtractor::Progress ZipExtractor::ExtractRemaining() {
  while (state_ == State::Running) ExtractNext();
  return CurrentProgress();
}

void ZipExtractor::Skip(size_t position, std::string reason, bool leadsOutside) {
  report_.skipped.push_back({position, archive_.Entries()[position].name, std::move(reason), leadsOutside});
}

ZipExtractor::EntryOutcome ZipExtractor::HandleEntry(size_t position) {
  const ZipEntry& entry = archive_.Entries()[position];
  if (entry.isSymlink) {
    Skip(position, "symbolic link entry", true);
    return EntryOutcome::Skipped;
  }
  std::string_view name = entry.name;
  if (entry.isDirectory && !name.empty() && name.back() == '/') name.remove_suffix(1);
  SafePathResult path = SafePath::JoinForWrite(target_, name);
  if (!path) {
    Skip(position, path.reason, true);
    return EntryOutcome::Skipped;
  }
  std::string reason;
  bool leadsOutside = false;
  const fs::path& dir = entry.isDirectory ? *path.path : path.path->parent_path();
  std::vector<fs::path> made;
  if (!MakeDirectories(dir, reason, made, leadsOutside)) {
    RemoveMade(made);
    Skip(position, reason, leadsOutside);
    return EntryOutcome::Skipped;
  }
  if (entry.isDirectory) {
    ++report_.directoriesCreated;
    return EntryOutcome::Directory;
  }
  const EntryOutcome outcome = WriteFile(position, *path.path);
  // Folders made only for a file that was then not written would stay behind empty.
  if (outcome == EntryOutcome::Skipped || outcome == EntryOutcome::Failed) RemoveMade(made);
  return outcome;
}

void ZipExtractor::RemoveMade(const std::vector<fs::path>& made) {
  // Deepest first; rmdir leaves a folder that something else has meanwhile been put into.
  for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
}

bool ZipExtractor::MakeDirectories(const fs::path& dir, std::string& reason, std::vector<fs::path>& made,
                                   bool& leadsOutside) {
  const fs::path rel = dir.lexically_relative(target_);
  fs::path walk = target_;
  for (const fs::path& part : rel) {
    if (part == ".") continue;
    walk /= part;
    struct stat st;
    if (::lstat(walk.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        reason = "cannot inspect \"" + walk.string() + "\": " + ErrnoText(errno);
        return false;
      }
      if (::mkdir(walk.c_str(), 0755) == 0) {
        made.push_back(walk);
      } else if (errno != EEXIST) {
        reason = "cannot create folder \"" + walk.string() + "\": " + ErrnoText(errno);
        return false;
      }
      if (::lstat(walk.c_str(), &st) != 0) {
        reason = "cannot inspect \"" + walk.string() + "\": " + ErrnoText(errno);
        return false;
      }
    }
    if (S_ISLNK(st.st_mode)) {
      leadsOutside = true;
      reason = "\"" + walk.string() + "\" is a symbolic link";
      return false;
    }
    if (!S_ISDIR(st.st_mode)) {
      reason = "\"" + walk.string() + "\" is in the way of a folder";
      return false;
    }
  }
  return true;
}

ZipExtractor::EntryOutcome ZipExtractor::WriteFile(size_t position, const fs::path& path) {
  auto reader = archive_.OpenEntry(position);
  if (!reader) {
    Skip(position, reader.Error());
    return EntryOutcome::Skipped;
  }
  // O_NOFOLLOW: a link planted at the final name is refused rather than written through.
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.Get() < 0) {
    const int error = errno;
    Skip(position,
         error == ELOOP ? "\"" + path.string() + "\" is a symbolic link"
                        : "cannot create \"" + path.string() + "\": " + ErrnoText(error),
         error == ELOOP);
    return EntryOutcome::Skipped;
  }
  auto discard = [&] {
    file.Close();
    ::unlink(path.c_str());
  };
  uint64_t written = 0;
  while (true) {
    auto got = reader->Read(buffer_.get(), limits_.bufferSize);
    if (!got) {
      discard();
      Skip(position, got.Error());
      return EntryOutcome::Skipped;
    }
    const size_t n = got.Value();
    if (n == 0) break;
    if (n > limits_.maxTotalSize - report_.bytesWritten - written) {
      discard();
      error_ = "zip: archive unpacks to more than the limit of " + std::to_string(limits_.maxTotalSize) + " bytes";
      return EntryOutcome::Failed;
    }
    if (int rc = WriteAll(file.Get(), buffer_.get(), n); rc != 0) {
      discard();
      error_ = "zip: cannot write \"" + path.string() + "\": " + ErrnoText(rc);
      return EntryOutcome::Failed;
    }
    written += n;
  }
  if (int rc = file.Close(); rc != 0) {
    ::unlink(path.c_str());
    error_ = "zip: cannot write \"" + path.string() + "\": " + ErrnoText(rc);
    return EntryOutcome::Failed;
  }
  ++report_.filesWritten;
  report_.bytesWritten += written;
  return EntryOutcome::Written;
}

}  // namespace engine

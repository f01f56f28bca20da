/*
 * Reads whole files into memory under a size limit and replaces them through a temporary file and
 * a rename. Write first has EnsureFolder build the target's folder, then creates the temporary
 * file beside the target, fills it with WriteAll, flushes and closes it, and only then renames it.
 * That order matters: a rename before the flush could leave the new name on incomplete contents
 * after a crash. The functions keep no state between calls and report failures through a status, a
 * bool or an error text instead of throwing their own exceptions.
 */
#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Purely textual: "/a/b" gives "/a", "/a" gives "/", and "a" gives ".", so the result is never
// empty for these forms and can be opened as a folder.
std::string ParentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write may take fewer bytes than asked, so the loop drops what was taken and offers the rest: if
// 4 of 10 bytes go out, the next call gets 6. Empty data succeeds without a call.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

AtomicFile::ReadResult AtomicFile::Read(const std::string& path, std::size_t maxBytes) {
  ReadResult result;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    result.error = Errno("cannot open " + path);
    return result;
  }
  struct stat st {};
  // The status keeps its default, Failed, on this path.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.error = path + " is not a regular file";
    ::close(fd);
    return result;
  }
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    result.status = ReadStatus::TooLarge;
    result.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    ::close(fd);
    return result;
  }
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = Errno("cannot read " + path);
      result.data.clear();
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    // The size from fstat is only a first test, since the file can grow while it is read; the
    // limit is checked again before each append. Exactly maxBytes is still accepted.
    if (result.data.size() + static_cast<std::size_t>(n) > maxBytes) {
      result.status = ReadStatus::TooLarge;
      result.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
      result.data.clear();
      ::close(fd);
      return result;
    }
    result.data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  result.status = ReadStatus::Ok;
  return result;
}

bool AtomicFile::EnsureFolder(const std::string& path, std::string* error) {
  if (path.empty()) {
    SetError(error, "empty folder path");
    return false;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    SetError(error, path + " exists and is not a folder");
    return false;
  }
  std::string parent = ParentOf(path);
  // Recursion makes the outermost missing folder first: for "a/b/c" it goes down to "a", whose
  // parent "." ends it, then creates "a", "a/b" and "a/b/c" on the way back.
  if (parent != path && parent != "." && parent != "/" && !EnsureFolder(parent, error)) return false;
  // Another process may create the folder after the stat above, so EEXIST counts as success.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    SetError(error, Errno("cannot create folder " + path));
    return false;
  }
  return true;
}

bool AtomicFile::Write(const std::string& path, std::string_view data, mode_t mode, std::string* error) {
  std::string folder = ParentOf(path);
  if (!EnsureFolder(folder, error)) return false;

  std::string temp = folder + "/." + NameOf(path) + ".tmp-XXXXXX";
  // mkostemp overwrites the six X characters inside temp, so from here on temp holds the real name
  // that fail removes and rename uses.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Errno("cannot create a temporary file in " + folder));
    return false;
  }
  // Callers build the message, errno included, before this body runs, so close and unlink cannot
  // change the reason reported.
  auto fail = [&](const std::string& why) {
    SetError(error, why);
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (::fchmod(fd, mode) != 0) return fail(Errno("cannot set the mode of " + temp));
  if (!WriteAll(fd, data)) return fail(Errno("cannot write " + temp));
  if (::fsync(fd) != 0) return fail(Errno("cannot flush " + temp));
  int closing = fd;
  // Cleared before the close so that fail does not close the same descriptor a second time.
  fd = -1;
  if (::close(closing) != 0) return fail(Errno("cannot close " + temp));
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(Errno("cannot replace " + path));

  // Without this the rename itself may not survive a power cut.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The target already has its new contents, so the outcome of this flush does not alter the
  // result.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace engine

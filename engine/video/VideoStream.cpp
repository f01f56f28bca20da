#include "engine/video/VideoStream.h"

#include <system_error>

namespace engine {

std::shared_ptr<VideoStream> VideoStream::OpenFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  auto stream = std::make_shared<VideoStream>(path, ec ? -1 : static_cast<std::int64_t>(size));
  if (ec) {
    stream->Finish(false);
  } else {
    stream->SetAvailable(size);
    stream->Finish(true);
  }
  return stream;
}

std::shared_ptr<VideoStream> VideoStream::Growing(const std::filesystem::path& path, std::int64_t expectedSize) {
  return std::make_shared<VideoStream>(path, expectedSize);
}

VideoStream::VideoStream(std::filesystem::path path, std::int64_t expectedSize)
    : path_(std::move(path)), expectedSize_(expectedSize) {}

VideoStream::~VideoStream() {
  if (file_) std::fclose(file_);
}

void VideoStream::SetAvailable(std::uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    if (bytes <= available_) return;
    available_ = bytes;
  }
  changed_.notify_all();
}

void VideoStream::Finish(bool ok, const std::filesystem::path& finalPath) {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    failed_ = !ok;
    if (!finalPath.empty()) finalPath_ = finalPath;
    if (ok) {
      std::error_code ec;
      const auto& p = finalPath_.empty() ? path_ : finalPath_;
      const auto size = std::filesystem::file_size(p, ec);
      if (!ec && size > available_) available_ = size;
      expectedSize_ = static_cast<std::int64_t>(available_);
    }
  }
  changed_.notify_all();
}

void VideoStream::Cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_all();
}

void VideoStream::Rewind() {
  std::lock_guard lock(mutex_);
  cancelled_ = false;
  position_ = 0;
}

std::int64_t VideoStream::Size() const {
  std::lock_guard lock(mutex_);
  return expectedSize_;
}

std::uint64_t VideoStream::available() const {
  std::lock_guard lock(mutex_);
  return available_;
}

bool VideoStream::starved() const {
  std::lock_guard lock(mutex_);
  // Only while the bytes it waits for are still to come: once they are there the reader is
  // about to run again.
  return starved_ && !cancelled_ && !finished_ && available_ <= static_cast<std::uint64_t>(waitingAt_);
}

bool VideoStream::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool VideoStream::EnsureOpen() {
  if (file_) return true;
  std::filesystem::path p;
  {
    std::lock_guard lock(mutex_);
    p = finalPath_.empty() ? path_ : finalPath_;
  }
  file_ = std::fopen(p.c_str(), "rb");
  if (!file_ && p != path_) file_ = std::fopen(path_.c_str(), "rb");
  return file_ != nullptr;
}

int VideoStream::Read(std::uint8_t* buffer, int n) {
  if (n <= 0) return 0;
  std::uint64_t have = 0;
  {
    std::unique_lock lock(mutex_);
    const auto ready = [&] { return cancelled_ || finished_ || available_ > static_cast<std::uint64_t>(position_); };
    if (!ready()) {
      starved_ = true;
      waitingAt_ = position_;
      changed_.wait(lock, ready);
      starved_ = false;
    }
    if (cancelled_) return -1;
    have = available_;
    if (have <= static_cast<std::uint64_t>(position_)) return failed_ ? -1 : 0;
  }
  if (!EnsureOpen()) return -1;
  const auto want = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), have - static_cast<std::uint64_t>(position_));
  if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0) return -1;
  const auto got = std::fread(buffer, 1, static_cast<std::size_t>(want), file_);
  if (got == 0) return -1;
  position_ += static_cast<std::int64_t>(got);
  return static_cast<int>(got);
}

bool VideoStream::Seek(std::int64_t offset) {
  const auto size = Size();
  if (offset < 0 || (size >= 0 && offset > size)) return false;
  position_ = offset;
  return true;
}

}  // namespace engine

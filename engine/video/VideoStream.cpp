/*
 * Lets one thread read a file that another may still be writing. The writer reports progress
 * through SetAvailable, SetExpectedSize and Finish, and changed_ wakes a Read or EnsureOpen that
 * waits for it. Read settles how much it may take under mutex_ and then touches the disk without
 * it, so slow input does not hold up the writer's calls. file_ and position_ are the reader's own:
 * Rewind and the destructor must run only when no read is under way.
 */
#include "engine/video/VideoStream.h"

#include <system_error>

namespace engine {

std::shared_ptr<VideoStream> VideoStream::OpenFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  auto stream = std::make_shared<VideoStream>(path, ec ? -1 : static_cast<std::int64_t>(size));
  if (ec) {
    // A missing file still yields a stream; the failure shows when the first Read returns -1.
    stream->Finish(false);
  } else {
    stream->SetAvailable(size);
    stream->Finish(true);
  }
  return stream;
}

std::shared_ptr<VideoStream> VideoStream::Growing(const std::filesystem::path& path, std::int64_t expectedSize,
                                                  const std::filesystem::path& finalPath) {
  return std::make_shared<VideoStream>(path, expectedSize, finalPath);
}

VideoStream::VideoStream(std::filesystem::path path, std::int64_t expectedSize, std::filesystem::path finalPath)
    : path_(std::move(path)), finalPath_(std::move(finalPath)), expectedSize_(expectedSize) {}

void VideoStream::SetStallLimit(std::chrono::milliseconds limit) {
  {
    std::lock_guard lock(mutex_);
    stallLimit_ = limit;
  }
  changed_.notify_all();
}

VideoStream::~VideoStream() {
  if (file_) std::fclose(file_);
}

void VideoStream::SetAvailable(std::uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    // The count only grows, so bytes a reader was already promised are not taken back.
    if (bytes <= available_) return;
    available_ = bytes;
  }
  changed_.notify_all();
}

void VideoStream::SetExpectedSize(std::int64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    if (finished_ || bytes < 0) return;
    expectedSize_ = bytes;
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
      // Whatever arrived becomes the size, so Seek and the end test in Read agree with it. After a
      // failure neither number changes, and Read still hands out the bytes that came before it
      // returns -1.
      expectedSize_ = static_cast<std::int64_t>(available_);
    }
  }
  changed_.notify_all();
}

void VideoStream::Cancel() {
  {
    std::lock_guard lock(mutex_);
    // Stays set until Rewind, so reads fail from here on even when bytes are there.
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
  std::unique_lock lock(mutex_);
  auto deadline = std::chrono::steady_clock::now() + stallLimit_;
  for (;;) {
    // Once the transfer is done the file sits under its final name; before, under the part name,
    // unless the rename came between this read and the writer's news of it.
    std::filesystem::path first = path_, second = finalPath_;
    if (finished_ && !failed_ && !finalPath_.empty()) std::swap(first, second);
    lock.unlock();
    file_ = std::fopen(first.c_str(), "rb");
    if (!file_ && !second.empty()) file_ = std::fopen(second.c_str(), "rb");
    lock.lock();
    if (file_) return true;
    if (cancelled_ || finished_) return false;
    // Not created yet: wait for the writer to move on.
    const std::uint64_t had = available_;
    // Wakes every 20 ms even without news, as the file may appear before the writer reports
    // anything. Only new bytes move the deadline.
    if (changed_.wait_for(lock, std::chrono::milliseconds(20), [&] { return cancelled_ || finished_ || available_ != had; }) &&
        available_ != had) {
      deadline = std::chrono::steady_clock::now() + stallLimit_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

int VideoStream::Read(std::uint8_t* buffer, int n) {
  if (n <= 0) return 0;
  std::uint64_t have = 0;
  {
    std::unique_lock lock(mutex_);
    // Reaching the expected size counts as ready too, so a reader at the end gets 0 without
    // waiting for Finish.
    const auto ready = [&] {
      return cancelled_ || finished_ || available_ > static_cast<std::uint64_t>(position_) ||
             (expectedSize_ >= 0 && position_ >= expectedSize_);
    };
    // Each new byte gives the transfer another stallLimit to bring the next one.
    while (!ready()) {
      starved_ = true;
      // position_ changes without the lock, so starved, called from another thread, compares
      // against this copy.
      waitingAt_ = position_;
      const std::uint64_t had = available_;
      const bool moved = changed_.wait_for(lock, stallLimit_, [&] { return ready() || available_ != had; });
      starved_ = false;
      if (!moved) return -1;
    }
    if (cancelled_) return -1;
    have = available_;
    // Nothing is left past position_: 0 means the end, -1 a transfer that broke off.
    if (have <= static_cast<std::uint64_t>(position_)) return failed_ ? -1 : 0;
  }
  if (!EnsureOpen()) return -1;
  // A read may come up short: asked for 4096 at position 9000 with 10000 available, it gives at
  // most 1000.
  const auto want = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), have - static_cast<std::uint64_t>(position_));
  if (std::fseek(file_, static_cast<long>(position_), SEEK_SET) != 0) return -1;
  const auto got = std::fread(buffer, 1, static_cast<std::size_t>(want), file_);
  if (got == 0) return -1;
  position_ += static_cast<std::int64_t>(got);
  return static_cast<int>(got);
}

bool VideoStream::Seek(std::int64_t offset) {
  const auto size = Size();
  // An offset past available_ is accepted, and the next Read waits there; with the size unknown
  // (negative) there is no upper bound.
  if (offset < 0 || (size >= 0 && offset > size)) return false;
  position_ = offset;
  return true;
}

}  // namespace engine

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace engine {

// The bytes of one video file for the decoder, which reads them on its own thread. The file may
// still be arriving: the main thread tells how many bytes are on disk (a download's flushed part
// file) and when the transfer ended, and a read past what is there waits for more, however slow
// the transfer, until it ends or no byte has come for stallLimit.
class VideoStream {
 public:
  static constexpr std::chrono::seconds kStallLimit{60};

  // A file that is complete already.
  static std::shared_ptr<VideoStream> OpenFile(const std::filesystem::path& path);
  // A file being written at `path`; `expectedSize` is the full length when known (else -1). A
  // download writes a part file and renames it when it is done: `finalPath` is that last name,
  // where the reader finds the file when the rename comes before it first opens it.
  static std::shared_ptr<VideoStream> Growing(const std::filesystem::path& path, std::int64_t expectedSize,
                                              const std::filesystem::path& finalPath = {});

  explicit VideoStream(std::filesystem::path path, std::int64_t expectedSize, std::filesystem::path finalPath = {});
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  // --- Writer side (main thread).
  void SetAvailable(std::uint64_t bytes);
  // The full length once the transfer knows it (its Content-Length). The MP4 demuxer needs it to
  // stop reading the header at the end of the media data instead of waiting for the whole file.
  void SetExpectedSize(std::int64_t bytes);
  // The transfer ended: on success every byte is there (the file may have been renamed to
  // finalPath); on failure a read past what is there fails.
  void Finish(bool ok, const std::filesystem::path& finalPath = {});
  // Wakes and fails every read until Rewind (the reader is going away).
  void Cancel();
  // Clears a cancel and puts the read position back at 0, for a new reader. Not while one reads.
  void Rewind();

  // How long a read waits without any new byte before it fails (the writer went quiet).
  void SetStallLimit(std::chrono::milliseconds limit);

  // --- Reader side (decode thread).
  // Reads up to n bytes at the current position, waiting while they are still to come. Returns
  // the count read, 0 at the end of the file, -1 on failure or cancel.
  int Read(std::uint8_t* buffer, int n);
  // Moves the read position; false past the known end.
  bool Seek(std::int64_t offset);
  std::int64_t position() const { return position_; }
  // The full length when known, else -1.
  std::int64_t Size() const;

  std::uint64_t available() const;
  // A read is waiting for bytes that have not arrived (the player holds its clock meanwhile).
  bool starved() const;
  bool finished() const;

 private:
  // Opens the file at its part name or its final one, whichever is there; waits (bounded) while
  // neither is, as long as the transfer goes on.
  bool EnsureOpen();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::filesystem::path path_;
  std::filesystem::path finalPath_;
  std::int64_t expectedSize_;
  std::uint64_t available_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  bool cancelled_ = false;
  bool starved_ = false;
  std::int64_t waitingAt_ = 0;  // the read position of a starved read, under mutex_
  std::chrono::milliseconds stallLimit_ = kStallLimit;
  // Reader-only state.
  std::FILE* file_ = nullptr;
  std::int64_t position_ = 0;
};

}  // namespace engine

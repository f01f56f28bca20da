#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/codec/CodecResult.h"

struct zip;
struct zip_file;

namespace engine {

// One entry of a zip archive as its central directory declares it.
struct ZipEntry {
  uint64_t index = 0;           // libzip's index, in archive order
  std::string name;             // as stored, '/'-separated; directories end in '/'
  uint64_t size = 0;            // declared uncompressed size
  uint64_t compressedSize = 0;  // declared compressed size
  bool isDirectory = false;
  bool isSymlink = false;       // a Unix symbolic link: its data is the link's target path
};

// Streams the data of one entry. It shares the archive's handle, so it stays valid even if the
// ZipArchive object it came from is destroyed first.
class ZipEntryReader {
 public:
  ZipEntryReader(ZipEntryReader&& other) noexcept;
  ZipEntryReader& operator=(ZipEntryReader&& other) noexcept;
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;
  ~ZipEntryReader();

  // Reads up to n bytes into buffer; 0 means the entry is complete. Data beyond the declared
  // size, data that ends short of it, and corrupt data (a CRC mismatch included) are errors.
  CodecResult<size_t> Read(void* buffer, size_t n);

  uint64_t BytesRead() const { return bytesRead_; }
  uint64_t DeclaredSize() const { return declaredSize_; }

 private:
  friend class ZipArchive;
  ZipEntryReader(std::shared_ptr<zip> archive, zip_file* file, uint64_t declaredSize, std::string name);

  std::shared_ptr<zip> archive_;
  zip_file* file_ = nullptr;
  uint64_t declaredSize_ = 0;
  uint64_t bytesRead_ = 0;
  std::string name_;
};

// A zip archive opened read-only with libzip's consistency checks, its entries listed in
// archive order. A file that is not a zip archive, or a damaged one, fails to open.
class ZipArchive {
 public:
  static CodecResult<ZipArchive> Open(const std::filesystem::path& file);

  const std::vector<ZipEntry>& Entries() const { return entries_; }
  size_t EntryCount() const { return entries_.size(); }

  // position is an index into Entries().
  CodecResult<ZipEntryReader> OpenEntry(size_t position) const;
  // The whole entry in memory, refused when it declares more than maxSize bytes.
  CodecResult<std::vector<uint8_t>> ReadEntry(size_t position, uint64_t maxSize) const;

 private:
  ZipArchive(std::shared_ptr<zip> archive, std::vector<ZipEntry> entries);

  std::shared_ptr<zip> archive_;
  std::vector<ZipEntry> entries_;
};

}  // namespace engine

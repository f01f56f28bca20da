#include "engine/codec/ZipArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <utility>

namespace engine {

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ZipEntryReader::ZipEntryReader(std::shared_ptr<zip> archive, zip_file* file, uint64_t declaredSize, std::string name)
    : archive_(std::move(archive)), file_(file), declaredSize_(declaredSize), name_(std::move(name)) {}

ZipEntryReader::ZipEntryReader(ZipEntryReader&& other) noexcept
    : archive_(std::move(other.archive_)),
      file_(std::exchange(other.file_, nullptr)),
      declaredSize_(other.declaredSize_),
      bytesRead_(other.bytesRead_),
      name_(std::move(other.name_)) {}

ZipEntryReader& ZipEntryReader::operator=(ZipEntryReader&& other) noexcept {
  if (this != &other) {
    if (file_) zip_fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    archive_ = std::move(other.archive_);
    declaredSize_ = other.declaredSize_;
    bytesRead_ = other.bytesRead_;
    name_ = std::move(other.name_);
  }
  return *this;
}

ZipEntryReader::~ZipEntryReader() {
  if (file_) zip_fclose(file_);
}

CodecResult<size_t> ZipEntryReader::Read(void* buffer, size_t n) {
  using Result = CodecResult<size_t>;
  if (!file_) return Result::Fail("zip: entry \"" + name_ + "\" is not open");
  if (n == 0) return Result::Ok(0);
  zip_int64_t got = zip_fread(file_, buffer, n);
  if (got < 0) {
    zip_error_t* error = zip_file_get_error(file_);
    return Result::Fail("zip: entry \"" + name_ + "\": " + zip_error_strerror(error));
  }
  // libzip inflates as much as the data yields; a bomb declaring a small size must not get far.
  if (static_cast<uint64_t>(got) > declaredSize_ - bytesRead_)
    return Result::Fail("zip: entry \"" + name_ + "\" holds more than its declared " +
                        std::to_string(declaredSize_) + " bytes");
  bytesRead_ += static_cast<uint64_t>(got);
  if (got == 0 && bytesRead_ != declaredSize_)
    return Result::Fail("zip: entry \"" + name_ + "\" ends after " + std::to_string(bytesRead_) + " of " +
                        std::to_string(declaredSize_) + " bytes");
  return Result::Ok(static_cast<size_t>(got));
}

ZipArchive::ZipArchive(std::shared_ptr<zip> archive, std::vector<ZipEntry> entries)
    : archive_(std::move(archive)), entries_(std::move(entries)) {}

CodecResult<ZipArchive> ZipArchive::Open(const std::filesystem::path& file) {
  using Result = CodecResult<ZipArchive>;
  int code = 0;
  zip_t* raw = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!raw) return Result::Fail("zip: cannot open \"" + file.string() + "\": " + ZipErrorText(code));
  std::shared_ptr<zip> archive(raw, zip_discard);

  zip_int64_t count = zip_get_num_entries(raw, 0);
  if (count < 0) return Result::Fail("zip: cannot list \"" + file.string() + "\"");
  std::vector<ZipEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(raw, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      return Result::Fail("zip: cannot read entry " + std::to_string(i) + " of \"" + file.string() + "\": " +
                          zip_strerror(raw));
    ZipEntry entry;
    entry.index = i;
    entry.name = st.name;
    entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    mode_t mode = 0;
    if (zip_file_get_external_attributes(raw, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX)
      mode = static_cast<mode_t>(attributes >> 16);
    entry.isDirectory = (!entry.name.empty() && entry.name.back() == '/') || S_ISDIR(mode);
    entry.isSymlink = S_ISLNK(mode);
    entries.push_back(std::move(entry));
  }
  return Result::Ok(ZipArchive(std::move(archive), std::move(entries)));
}

CodecResult<ZipEntryReader> ZipArchive::OpenEntry(size_t position) const {
  using Result = CodecResult<ZipEntryReader>;
  if (position >= entries_.size()) return Result::Fail("zip: no entry " + std::to_string(position));
  const ZipEntry& entry = entries_[position];
  zip_file_t* file = zip_fopen_index(archive_.get(), entry.index, 0);
  if (!file) return Result::Fail("zip: cannot open entry \"" + entry.name + "\": " + zip_strerror(archive_.get()));
  return Result::Ok(ZipEntryReader(archive_, file, entry.size, entry.name));
}

CodecResult<std::vector<uint8_t>> ZipArchive::ReadEntry(size_t position, uint64_t maxSize) const {
  using Result = CodecResult<std::vector<uint8_t>>;
  if (position >= entries_.size()) return Result::Fail("zip: no entry " + std::to_string(position));
  const ZipEntry& entry = entries_[position];
  if (entry.size > maxSize)
    return Result::Fail("zip: entry \"" + entry.name + "\" declares " + std::to_string(entry.size) +
                        " bytes, more than " + std::to_string(maxSize));
  auto reader = OpenEntry(position);
  if (!reader) return Result::Fail(reader.Error());
  std::vector<uint8_t> data(static_cast<size_t>(entry.size));
  size_t filled = 0;
  while (true) {
    // One spare byte lets the reader notice data beyond the declared size.
    uint8_t spare;
    auto got = filled < data.size() ? reader->Read(data.data() + filled, data.size() - filled) : reader->Read(&spare, 1);
    if (!got) return Result::Fail(got.Error());
    if (got.Value() == 0) break;
    filled += got.Value();
  }
  return Result::Ok(std::move(data));
}

}  // namespace engine

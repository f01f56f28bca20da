/*
 * Writes small zip archives for tests with libzip, either to a given path or as a string of bytes.
 * The string form runs the path form on a file in a temporary folder and reads that file back.
 */
#include "tests/support/ZipBuilder.h"
#include "engine/testing/Files.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

void BuildZip(const std::filesystem::path& path, const std::vector<ZipItem>& items) {
  int error = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!za) throw std::runtime_error("zip_open " + path.string() + ": error " + std::to_string(error));
  // The message is built before zip_discard, because the text from zip_strerror belongs to the
  // archive handle that zip_discard frees.
  auto fail = [&](const std::string& what) {
    std::string message = what + ": " + zip_strerror(za);
    zip_discard(za);
    throw std::runtime_error(message);
  };
  for (const ZipItem& item : items) {
    zip_int64_t index;
    if (item.kind == ZipItem::Directory) {
      index = zip_dir_add(za, item.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The final 0 leaves the buffer with the item, and libzip reads it as late as zip_close, so
      // the items must stay unchanged until then.
      zip_source_t* src = zip_source_buffer(za, item.data.data(), item.data.size(), 0);
      if (!src) fail(item.name);
      index = zip_file_add(za, item.name.c_str(), src, ZIP_FL_ENC_UTF_8);
      // zip_file_add takes over the source only when it succeeds.
      if (index < 0) zip_source_free(src);
    }
    if (index < 0) fail(item.name);
    const auto i = static_cast<zip_uint64_t>(index);
    if (item.store && zip_set_file_compression(za, i, ZIP_CM_STORE, 0) != 0) fail(item.name);
    // Unix mode bits sit in the upper 16 bits of the attributes: 0xA1FF becomes 0xA1FF0000.
    if (item.kind == ZipItem::Symlink &&
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16) != 0)
      fail(item.name);
  }
  // A failed zip_close leaves the archive open, so fail can still read its error and discard it.
  if (zip_close(za) != 0) fail("zip_close");
}

std::string ZipBytes(const std::vector<ZipItem>& items) {
  const engine::testing::TempFolder folder("zipbytes");
  BuildZip(folder.path() / "a.zip", items);
  return engine::testing::ReadBytes(folder / "a.zip");
}

}  // namespace testsupport

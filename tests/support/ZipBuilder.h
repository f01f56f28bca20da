#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// One entry of an archive built for a test.
struct ZipItem {
  enum Kind { File, Directory, Symlink };
  std::string name;  // stored exactly as given, hostile names included
  std::string data;  // a symbolic link's data is its target
  Kind kind = File;
  bool store = false;  // stored rather than deflated
};

// Writes a zip archive of the items, in order; throws std::runtime_error on failure.
void BuildZip(const std::filesystem::path& path, const std::vector<ZipItem>& items);

// The archive's bytes.
std::string ZipBytes(const std::vector<ZipItem>& items);

}  // namespace testsupport

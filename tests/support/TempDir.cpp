/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it with its
 * contents when the object goes away.
 */
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quendle-test-XXXXXX").string();
  // mkdtemp writes the final name into pattern's own buffer.
  if (!::mkdtemp(pattern.data()))
    throw std::system_error(errno, std::generic_category(), "cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Passing an error code keeps remove_all from reporting failures by throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

class Store;

// Uploaded files (pictures and the like): each is a file in the store's upload folder under a
// name the backend makes, and the store holds the names, who uploaded them and what they are.
// Nothing a client sends becomes part of a path.
class Uploads {
 public:
  explicit Uploads(Store& store) : store_(store) {}

  // Keeps the bytes and gives the new file's name ("<32 hex digits>.<extension>"). Throws
  // std::invalid_argument for an extension that is not 1 to 8 letters and digits,
  // std::runtime_error when the file cannot be written.
  std::string Save(std::string_view userNo, std::string_view kind, std::string_view bytes, std::string_view extension);
  // The same under a name the backend made ("post-12.png": lower-case letters, digits and
  // dashes, a dot and an extension), replacing an upload of that name. Throws
  // std::invalid_argument for any other name.
  std::string SaveAs(std::string_view userNo, std::string_view kind, std::string_view bytes, std::string_view name);
  // The file of a name the store holds; none for any other name.
  std::optional<std::filesystem::path> Find(std::string_view name) const;
  // False when the store holds no such name.
  bool Remove(std::string_view name);

 private:
  Store& store_;
};

}  // namespace devserver

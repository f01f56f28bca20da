#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One row of the fallback text list.
struct PrevLtData {
  std::string key;
  std::string kor;
  std::string eng;
  std::string chn;
};

// The texts that ship with the app and answer until a language table is installed: the
// resource "PrevLt", a JSON object whose "rows" are objects with "key", "kor", "eng" and "chn".
class PrevLt {
 public:
  // Reads the resource; false (with a warning, and no rows) when it is missing or malformed.
  static bool Load();
  // Reads rows from the text of the resource; false when it is not such a list.
  static bool LoadFrom(std::string_view json, std::string* error = nullptr);
  static bool isLoaded();
  static const std::vector<PrevLtData>& rows();

  // The text of the first row with this key: kor for "KO", chn for "CN", eng for every other
  // code. A missing key gives "[ key ]" with a warning.
  static std::string Get(std::string_view key, std::string_view langCode, const std::vector<std::string>& params);

  // Where the resource's text comes from; the one place that knows how resources are read.
  static std::optional<std::string> ReadResource();
};

#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// application/x-www-form-urlencoded, as both the app and its development backend write and read
// it: letters, digits and "*-._" stay, a space is "+", every other byte "%XX".
class FormEncoding {
 public:
  static std::string Encode(std::string_view text);
  // "+" becomes a space and "%XX" its byte; a "%" without two hex digits stays as it is.
  static std::string Decode(std::string_view text);
  // Splits on "&", then on the first "="; empty segments are skipped, a segment without "=" is
  // a key with an empty value; keys and values are decoded.
  static std::vector<std::pair<std::string, std::string>> Parse(std::string_view text);
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

// Text helpers.
class stringExternal {
 public:
  // Without ",", ".", "!", "?" and "'" and without line breaks, as sentences are compared.
  static std::string ReplacePeriod(std::string_view text);
};

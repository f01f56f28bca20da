#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A composite format text that cannot be filled: a lone brace, a bad placeholder, or a
// placeholder whose number has no parameter.
class TextFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Composite formatting of texts: "{0}" is the first parameter, "{{" and "}}" are braces, an
// alignment ("{0,5}", "{0,-5}") pads to that many characters and a format part ("{0:N2}") is
// ignored, since parameters arrive as texts.
class TextFormat {
 public:
  static std::string Format(std::string_view format, const std::vector<std::string>& params);

  // The distinct plain placeholders ("{" digits "}") in the text.
  static int CountPlaceholders(std::string_view text);

  // The parameters, with "[# Param #]" appended for each one the text needs and was not given;
  // every appended one is logged.
  static std::vector<std::string> AutoCheckParams(std::string_view key, std::string_view text,
                                                  std::vector<std::string> params);

  // Code points, not bytes.
  static std::size_t Length(std::string_view utf8);
};

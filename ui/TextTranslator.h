#pragma once

#include <string>
#include <string_view>

// One step of the text pipeline.
class TextTranslator {
 public:
  virtual ~TextTranslator() = default;
  virtual std::string Translate(std::string_view text) = 0;
};

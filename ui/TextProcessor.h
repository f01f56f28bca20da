#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/TextTranslator.h"

// Passes a text through each translator of its pipeline in order.
class TextProcessor {
 public:
  void Add(std::shared_ptr<TextTranslator> translator);
  void Remove(const std::shared_ptr<TextTranslator>& translator);
  std::string Translate(std::string_view text) const;

 private:
  std::vector<std::shared_ptr<TextTranslator>> _pipeline;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/JSONObject.h"

// One word of a unit, as the word and listening activities receive it. File names are kept as
// sent; the screens join them to the book folder through the safe-path helper.
class ActiWord {
 public:
  std::int32_t id = 0;
  std::string text;
  std::string group;
  std::string mean;
  std::string example;
  std::string exampleMean;
  std::string imgName;
  std::string soundName;
  std::string date;
  bool isShow = false;
  bool isComplete = false;
  std::vector<std::string> sameWords;  // other written forms, empty ones dropped

  ActiWord() = default;
  explicit ActiWord(const JSONObject& json);
};

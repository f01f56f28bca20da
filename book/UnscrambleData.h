#pragma once

#include <string>
#include <vector>

#include "ui/JSONObject.h"

// One sentence of the unscramble activity.
class UnscrambleData {
 public:
  std::string soundName;  // the unit's one sound file, set by the reply
  std::string text;       // the sentence without its piece marks
  float startTime = 0;    // seconds
  float endTime = 0;
  std::vector<std::string> chunk;  // the pieces in answer order

  UnscrambleData() = default;
  explicit UnscrambleData(const JSONObject& json);
};

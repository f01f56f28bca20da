#pragma once

#include <cstdint>
#include <string>

#include "ui/JSONObject.h"

// One line of the role-play dialogue.
class RPActor {
 public:
  std::int32_t id = 0;
  std::string actorName;  // the role; lines of one role share it
  std::string text;
  float startTime = 0;  // seconds
  float endTime = 0;
  std::string imgName;
  std::string soundName;
  std::string modeDate;
  std::string partImgName;  // address of the role's portrait

  RPActor() = default;
  explicit RPActor(const JSONObject& json);
};

// A time in milliseconds sent as text (or as a number), in seconds; a text that is no number
// gives 0 with a log line.
float RPTimeSeconds(const JSONObject& json, std::string_view key);

#pragma once

#include <cstdint>
#include <string>

#include "book/VideoData.h"
#include "ui/JSONObject.h"

// One lecture video of a unit, with how much of it the learner has watched.
class BookVideo : public VideoData {
 public:
  std::int32_t actiId = 0;
  std::int32_t length = 0;        // seconds
  std::int32_t playTime = 0;      // watched so far
  std::int32_t lastPlayTime = 0;  // where the learner stopped
  std::string modDate;

  BookVideo() = default;
  explicit BookVideo(const JSONObject& json);

  bool isComple() const { return playTime >= length; }
};

#pragma once

#include <cstdint>
#include <string>

#include "core/EnumText.h"
#include "ui/JSONObject.h"

// Where a video is hosted.
enum class ContentType { VIMEO = 0, YOUTUBE = 1, EBOOK = 2, MP4 = 3, YOUKU = 4 };
NCORE_ENUM_NAMES(ContentType, VIMEO, YOUTUBE, EBOOK, MP4, YOUKU);

// One video the player can play.
class VideoData {
 public:
  std::int32_t id = 0;
  std::string title;
  ContentType type = ContentType::VIMEO;
  std::string videoId;
  std::string videoUri;
  std::string thumbNail;
  std::int32_t duration = 0;  // seconds
  bool isLike = false;
  std::int32_t realViewTime = 0;

  VideoData() = default;
  // Throws std::invalid_argument when "time" is not whole seconds.
  explicit VideoData(const JSONObject& json);
  virtual ~VideoData() = default;

  // "content_type" by number or upper-cased name; VIMEO when missing or unknown.
  static ContentType ReadType(const JSONObject& json);
};

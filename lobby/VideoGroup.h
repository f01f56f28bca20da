#pragma once

#include <cstdint>
#include <string>

#include "book/VideoData.h"
#include "ui/JSONObject.h"

// Video rows of the sibling service's picks and series. Nothing on this app's screens shows them.

class VideoGroup {
 public:
  std::int32_t id = 0;
  std::string title;
  std::string productGuide;
  std::string thumbnail;
  virtual ~VideoGroup() = default;
};

class PipkinPick : public VideoGroup {
 public:
  std::string thumbnailH;
  bool showTitle = false;
  bool isNew = false;
  bool isHot = false;

  PipkinPick() = default;
  // The thumbnails are paths on the service's site, whose base is the setting "host.web.service".
  explicit PipkinPick(const JSONObject& json);
};

class SeriesData : public VideoGroup {
 public:
  std::int32_t productSeq = 0;
  std::string videoId;
  ContentType type = ContentType::YOUTUBE;

  SeriesData() = default;
  explicit SeriesData(const JSONObject& json);
};

class SeriesVideoData : public VideoData {
 public:
  std::int32_t rowNum = 0;
  float langRatio = 0;
  float favoRatio = 0;
  std::int32_t categorySeq = 0;
  std::int32_t seriesSeq = 0;
};

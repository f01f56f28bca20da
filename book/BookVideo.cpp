/*
 * Fills a lecture video from JSON. The fields inherited from VideoData are set in the
 * constructor's body, since an initializer list can name only the class's own members.
 */
#include "book/BookVideo.h"

BookVideo::BookVideo(const JSONObject& json)
    : actiId(json.GetInt("activity_id")),
      length(json.GetInt("content_length")),
      playTime(json.GetInt("play_time")),
      lastPlayTime(json.GetInt("play_length")),
      modDate(json.GetStr("mod_date")) {
  id = json.GetInt("content_seq");
  videoId = json.GetStr("video_id");
  type = ReadType(json);
  videoUri = json.GetStr("videoUrl");
}

/*
 * Builds a video entry from JSON and refuses it when the duration is not a whole number.
 */
#include "book/VideoData.h"

#include <charconv>
#include <stdexcept>

#include "net/packets/JsonRead.h"

ContentType VideoData::ReadType(const JSONObject& json) {
  return jsonread::EnumOf<ContentType>(json, "content_type", true).value_or(ContentType::VIMEO);
}

VideoData::VideoData(const JSONObject& json)
    : id(json.GetInt("content_seq")),
      title(json.GetStr("title")),
      type(ReadType(json)),
      videoId(json.GetStr("video_id")),
      videoUri(json.GetStr("content_url")),
      thumbNail(jsonread::ReplaceAll(json.GetStr("thumbnail_url"), "\\/", "/")),
      isLike(json.GetStr("heart_yn") == "Y") {
  const std::string time = json.GetStr("time");
  const char* end = time.data() + time.size();
  // The parse must succeed and use up the text: "90" gives 90, while "90.5" stops at the dot and
  // throws, as do an empty text and a number too large for the field.
  auto [stop, ec] = std::from_chars(time.data(), end, duration);
  if (time.empty() || ec != std::errc() || stop != end)
    throw std::invalid_argument("VideoData: \"time\" holds \"" + time + "\", not whole seconds");
}

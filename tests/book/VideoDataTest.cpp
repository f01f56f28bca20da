/*
 * Builds VideoData rows from parsed JSON and checks which time values are accepted: whole seconds,
 * zero included, while a fraction, a unit suffix or a missing time throws std::invalid_argument.
 */
#include "book/VideoData.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(VideoDataTest, ARowIsBuiltOnlyWithWholeSeconds) {
  const struct {
    const char* json;
    bool builds;
    int duration;
    ContentType type;
  } cases[] = {
      {R"({"time":"90","content_type":"youtube","thumbnail_url":"https:\/\/i\/1.jpg","heart_yn":"Y"})", true, 90,
       ContentType::YOUTUBE},
      {R"({"time":"0","content_type":4})", true, 0, ContentType::YOUKU},
      {R"({"time":"1.5"})", false, 0, ContentType::VIMEO},
      {R"({"time":"90s"})", false, 0, ContentType::VIMEO},
      {R"({})", false, 0, ContentType::VIMEO},
  };
  for (const auto& c : cases) {
    const JSONObject json = *JSONObject::Parse(c.json);
    if (!c.builds) {
      // Builds the row as a temporary inside the macro, so the constructor's exception is raised
      // where EXPECT_THROW can catch it.
      EXPECT_THROW(VideoData{json}, std::invalid_argument) << c.json;
      continue;
    }
    VideoData video(json);
    EXPECT_EQ(video.duration, c.duration) << c.json;
    EXPECT_EQ(video.type, c.type) << c.json;
  }
  // JSON may write a slash as \/, so the expected thumbNail also proves the escapes are resolved.
  VideoData liked(*JSONObject::Parse(R"({"time":"5","thumbnail_url":"https:\/\/i\/1.jpg","heart_yn":"Y"})"));
  EXPECT_EQ(liked.thumbNail, "https://i/1.jpg");
  EXPECT_TRUE(liked.isLike);
}

}  // namespace

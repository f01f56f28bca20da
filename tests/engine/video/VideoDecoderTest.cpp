#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/device/Process.h"
#include "engine/testing/Files.h"
#include "engine/video/VideoStream.h"
#include "tests/engine/video/VideoTestFiles.h"

namespace engine {
namespace {

using testing::VideoFiles;

std::filesystem::path Write(const std::string& name, const std::string& bytes) {
  const auto path = VideoFiles::folder() / name;
  testing::WriteBytes(path.string(), bytes);
  return path;
}

// A copy of the first `share` of a file's bytes.
std::filesystem::path Cut(const std::filesystem::path& from, const std::string& name, double share) {
  const auto bytes = testing::ReadBytes(from.string());
  return Write(name, bytes.substr(0, static_cast<std::size_t>(bytes.size() * share)));
}

std::filesystem::path Ffmpeg(const std::string& name, std::vector<std::string> args) {
  const auto path = VideoFiles::folder() / name;
  if (!std::filesystem::exists(path)) {
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(path.string());
    EXPECT_TRUE(RunCapture(argv).has_value()) << name;
  }
  return path;
}

TEST(VideoDecoderTest, ReadsTheHeader) {
  struct Case {
    std::filesystem::path file;
    int width, height;
    double fps, duration;
    std::int64_t frames;
    bool sound;
  };
  const Case cases[] = {
      {VideoFiles::Short(), 320, 180, 30, 2, 60, true},
      {VideoFiles::Silent(), 160, 90, 25, 2, 50, false},
  };
  for (const auto& c : cases) {
    VideoDecoder d(VideoStream::OpenFile(c.file));
    ASSERT_TRUE(d.Open()) << d.error();
    EXPECT_EQ(d.info().width, c.width);
    EXPECT_EQ(d.info().height, c.height);
    EXPECT_DOUBLE_EQ(d.info().frameRate, c.fps);
    EXPECT_NEAR(d.info().duration, c.duration, 0.05);
    EXPECT_EQ(d.info().frameCount, c.frames);
    EXPECT_EQ(d.info().hasAudio, c.sound);
  }
}

TEST(VideoDecoderTest, GivesEveryPictureInOrderAndAllTheSound) {
  VideoDecoder d(VideoStream::OpenFile(VideoFiles::Short()));
  ASSERT_TRUE(d.Open());
  int pictures = 0;
  std::size_t soundFrames = 0;
  std::vector<std::uint8_t> rgba(320 * 180 * 4);
  for (;;) {
    const auto got = d.Next();
    if (got == VideoDecoder::Got::End) break;
    ASSERT_NE(got, VideoDecoder::Got::Error) << d.error();
    if (got == VideoDecoder::Got::Picture) {
      EXPECT_NEAR(d.pictureTime(), pictures / 30.0, 1e-6);
      d.ConvertPicture(rgba.data());
      ++pictures;
    } else {
      soundFrames += d.sound().size() / 2;
    }
  }
  EXPECT_EQ(pictures, 60);
  EXPECT_NEAR(static_cast<double>(soundFrames) / 48000, 2.0, 0.05);
  // The test pattern is not a blank picture, and every pixel is opaque.
  EXPECT_NE(rgba[0], rgba[160 * 4 + 90 * 320 * 4]);
  EXPECT_EQ(rgba[3], 255);
}

// Counts upward zero crossings of the left channel per second of output.
double Pitch(const std::vector<float>& stereo, int rate) {
  int crossings = 0;
  for (std::size_t i = 2; i < stereo.size(); i += 2) {
    if (stereo[i - 2] < 0 && stereo[i] >= 0) ++crossings;
  }
  return crossings / (static_cast<double>(stereo.size() / 2) / rate);
}

TEST(VideoDecoderTest, TempoShortensTheSoundAndKeepsItsPitch) {
  for (double tempo : {0.5, 1.0, 1.5}) {
    VideoDecoder d(VideoStream::OpenFile(VideoFiles::Six()), 48000);
    ASSERT_TRUE(d.Open());
    d.SetTempo(tempo);
    std::vector<float> sound;
    double firstTime = -1;
    for (auto got = d.Next(); got != VideoDecoder::Got::End; got = d.Next()) {
      ASSERT_NE(got, VideoDecoder::Got::Error) << d.error();
      if (got != VideoDecoder::Got::Sound) continue;
      if (firstTime < 0) firstTime = d.soundTime();
      sound.insert(sound.end(), d.sound().begin(), d.sound().end());
    }
    EXPECT_NEAR(firstTime, 0, 0.05) << tempo;
    EXPECT_NEAR(sound.size() / 2 / 48000.0, 6.0 / tempo, 0.15) << tempo;
    EXPECT_NEAR(Pitch(sound, 48000), 440, 15) << tempo;
  }
}

TEST(VideoDecoderTest, SeekGoesToTheKeyFrameBefore) {
  VideoDecoder d(VideoStream::OpenFile(VideoFiles::Six()));
  ASSERT_TRUE(d.Open());
  d.SetSoundEnabled(false);
  for (double target : {4.5, 1.0, 0.0, 5.9}) {
    ASSERT_TRUE(d.Seek(target));
    ASSERT_EQ(d.Next(), VideoDecoder::Got::Picture);
    // Key frames are a second apart in the test clips.
    EXPECT_LE(d.pictureTime(), target + 1e-6) << target;
    EXPECT_GT(d.pictureTime(), target - 1.0) << target;
  }
}

TEST(VideoDecoderTest, RefusesFilesItDoesNotPlay) {
  struct Case {
    const char* what;
    std::filesystem::path file;
  };
  const Case cases[] = {
      {"no file", VideoFiles::folder() / "missing.mp4"},
      {"empty", Write("empty.mp4", "")},
      {"not a video", Write("text.mp4", std::string(4096, 'x'))},
      {"the header cut", Cut(VideoFiles::Short(), "header.mp4", 0.01)},
      {"MPEG-4 part 2 picture",
       Ffmpeg("mpeg4.mp4", {"-f", "lavfi", "-i", "testsrc=size=64x64:duration=0.2", "-c:v", "mpeg4", "-f", "mp4"})},
      {"Matroska container",
       Ffmpeg("h264.mkv", {"-f", "lavfi", "-i", "testsrc=size=64x64:duration=0.2", "-c:v", "libx264", "-f", "matroska"})},
      {"larger than 1920 x 1080",
       Ffmpeg("wide.mp4", {"-f", "lavfi", "-i", "color=size=1936x1080:duration=0.1", "-c:v", "libx264", "-preset",
                           "ultrafast", "-f", "mp4"})},
      {"longer than 4 hours",
       Ffmpeg("long.mp4", {"-f", "lavfi", "-i", "color=size=16x16:rate=1/60:duration=14460", "-c:v", "libx264",
                           "-preset", "ultrafast", "-f", "mp4"})},
  };
  for (const auto& c : cases) {
    VideoDecoder d(VideoStream::OpenFile(c.file));
    EXPECT_FALSE(d.Open()) << c.what;
    EXPECT_FALSE(d.error().empty()) << c.what;
  }
}

TEST(VideoDecoderTest, AFileCutShortEndsInAnError) {
  VideoDecoder d(VideoStream::OpenFile(Cut(VideoFiles::Short(), "cut.mp4", 0.6)));
  ASSERT_TRUE(d.Open()) << d.error();
  VideoDecoder::Got got;
  int pictures = 0;
  while ((got = d.Next()) == VideoDecoder::Got::Picture || got == VideoDecoder::Got::Sound) {
    pictures += got == VideoDecoder::Got::Picture;
  }
  EXPECT_EQ(got, VideoDecoder::Got::Error);
  EXPECT_GT(pictures, 0);
  EXPECT_LT(pictures, 60);
}

}  // namespace
}  // namespace engine

#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/gui/RawImage.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Files.h"
#include "engine/video/VideoStream.h"
#include "tests/engine/video/VideoTestFiles.h"

namespace engine {
namespace {

using testing::VideoFiles;

class VideoPlayerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* go = GameObject::Create("Video");
    image = go->AddComponent<RawImage>();
    player = go->AddComponent<VideoPlayer>();
    player->SetTargetRawImage(image);
    player->loopPointReached.Add([this] {
      ++ends;
      endedAt = engine().unscaledTime();
    });
    player->errorReceived.Add([this](std::string) { ++errors; });
  }

  // Plays from the start; returns the engine time when the first frame showed.
  double StartPlaying(const std::filesystem::path& file) {
    player->SetUrl(file);
    player->Play();
    EXPECT_TRUE(StepUntil([&] { return player->frame() >= 0; }, 1, kStep));
    return engine().unscaledTime();
  }

  // The pixels of picture `index` of a file, straight from the decoder.
  static std::vector<std::uint8_t> PictureOf(const std::filesystem::path& file, int index) {
    VideoDecoder d(VideoStream::OpenFile(file));
    EXPECT_TRUE(d.Open());
    d.SetSoundEnabled(false);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(d.info().width) * d.info().height * 4);
    for (int i = 0; i <= index; ++i) EXPECT_EQ(d.Next(), VideoDecoder::Got::Picture);
    d.ConvertPicture(rgba.data());
    return rgba;
  }

  static constexpr double kStep = 1.0 / 30;
  RawImage* image = nullptr;
  VideoPlayer* player = nullptr;
  int ends = 0;
  int errors = 0;
  double endedAt = -1;
};

TEST_F(VideoPlayerTest, ShowsTheFrameTheClockIsAt) {
  StartPlaying(VideoFiles::Short());
  ASSERT_TRUE(player->isPrepared());
  EXPECT_EQ(image->texture()->width(), 320);
  EXPECT_EQ(player->frame(), 0);
  StepFrames(30, kStep);
  EXPECT_EQ(player->frame(), 30);
  EXPECT_EQ(image->texture()->GetRawData(), PictureOf(VideoFiles::Short(), 30));
  StepFrames(7, kStep);
  EXPECT_EQ(player->frame(), 37);
  EXPECT_EQ(image->texture()->GetRawData(), PictureOf(VideoFiles::Short(), 37));
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndTheClock) {
  StartPlaying(VideoFiles::Short());
  StepFrames(15, kStep);
  player->Pause();
  const auto frame = player->frame();
  const double time = player->time();
  StepSeconds(3, kStep);
  EXPECT_EQ(player->frame(), frame);
  EXPECT_DOUBLE_EQ(player->time(), time);
  EXPECT_TRUE(player->isPaused());
  EXPECT_EQ(ends, 0);
  player->Play();
  StepFrames(10, kStep);
  EXPECT_EQ(player->frame(), frame + 10);
}

TEST_F(VideoPlayerTest, SeeksLandWithinOneFrame) {
  StartPlaying(VideoFiles::Six());
  for (bool playing : {true, false}) {
    if (!playing) player->Pause();
    for (double target : {4.5, 1.0, 5.9, 0.0, 2.51}) {
      player->SetTime(target);
      StepFrames(1, kStep);
      const double shown = player->frame() / player->frameRate();
      EXPECT_LE(std::abs(shown - player->time()), 1.0 / 30 + 1e-9) << target << (playing ? " playing" : " paused");
      EXPECT_NEAR(player->time(), target + (playing ? kStep : 0), 1e-6) << target;
      EXPECT_EQ(image->texture()->GetRawData(), PictureOf(VideoFiles::Six(), static_cast<int>(player->frame())));
    }
  }
}

TEST_F(VideoPlayerTest, EndsOnceAtTheLengthOverTheSpeed) {
  struct Case {
    std::filesystem::path file;
    float speed;
    double seconds;
  };
  const Case cases[] = {
      {VideoFiles::Short(), 1.0f, 2.0},
      {VideoFiles::Six(), 1.5f, 4.0},
      {VideoFiles::Silent(), 0.5f, 4.0},
  };
  for (const auto& c : cases) {
    ends = 0;
    player->SetPlaybackSpeed(c.speed);
    const double from = StartPlaying(c.file);
    ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 10, kStep)) << c.file;
    EXPECT_NEAR(endedAt - from, c.seconds, kStep + 1e-9) << c.file;
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->frame(), player->frameCount() - 1);
    StepSeconds(1, kStep);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(errors, 0);
  }
}

// Upward zero crossings of the left channel per second, and the loudest sample.
std::pair<double, float> Listen(const std::vector<float>& stereo) {
  int crossings = 0;
  float peak = 0;
  for (std::size_t i = 2; i < stereo.size(); i += 2) {
    if (stereo[i - 2] < 0 && stereo[i] >= 0) ++crossings;
    peak = std::max(peak, std::abs(stereo[i]));
  }
  return {stereo.size() < 4 ? 0 : crossings / (stereo.size() / 2 / 48000.0), peak};
}

TEST_F(VideoPlayerTest, TheSoundPlaysThroughTheMixerAtItsPitch) {
  auto* device = engine().audio().virtualDevice();
  ASSERT_NE(device, nullptr);
  struct Case {
    float speed, volume;
    bool paused;
    bool heard;
  };
  const Case cases[] = {{1.0f, 1, false, true}, {1.5f, 1, false, true}, {0.5f, 1, false, true},
                        {1.0f, 0, false, false}, {1.0f, 1, true, false}};
  for (const auto& c : cases) {
    player->SetPlaybackSpeed(c.speed);
    player->SetVolume(c.volume);
    StartPlaying(VideoFiles::Six());
    StepFrames(10, kStep);  // past the encoder's first, quieter samples
    if (c.paused) player->Pause();
    device->StartCapture();
    StepSeconds(1, kStep);
    const auto [pitch, peak] = Listen(device->TakeCaptured());
    device->StopCapture();
    if (c.heard) {
      // A stretch that moved the pitch would give 220 or 660.
      EXPECT_NEAR(pitch, 440, 40) << c.speed;
      EXPECT_GT(peak, 0.05f) << c.speed;
    } else {
      EXPECT_LT(peak, 1e-4f) << c.volume << (c.paused ? " paused" : "");
    }
  }
}

TEST_F(VideoPlayerTest, PlayAfterTheEndStartsOver) {
  StartPlaying(VideoFiles::Silent());
  ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 5, kStep));
  player->Play();
  StepFrames(2, kStep);
  EXPECT_LE(player->frame(), 2);
  ASSERT_TRUE(StepUntil([&] { return ends > 1; }, 5, kStep));
  EXPECT_EQ(ends, 2);
}

TEST_F(VideoPlayerTest, ADamagedFileRaisesOneError) {
  const auto bytes = testing::ReadBytes(VideoFiles::Short().string());
  const auto cut = VideoFiles::folder() / "player-cut.mp4";
  testing::WriteBytes(cut.string(), bytes.substr(0, bytes.size() / 2));
  const auto junk = VideoFiles::folder() / "player-junk.mp4";
  testing::WriteBytes(junk.string(), std::string(10000, '\x42'));
  for (const auto& file : {cut, junk}) {
    errors = 0;
    player->SetUrl(file);
    player->Play();
    StepSeconds(3, kStep);
    EXPECT_EQ(errors, 1) << file;
    EXPECT_EQ(ends, 0) << file;
    EXPECT_FALSE(player->isPlaying());
  }
}

TEST_F(VideoPlayerTest, PlaysAFileWhileItArrives) {
  const auto bytes = testing::ReadBytes(VideoFiles::Short().string());
  const auto path = dataDir() / "arriving.mp4";
  std::ofstream out(path, std::ios::binary);
  const std::size_t first = bytes.size() / 3;
  out.write(bytes.data(), static_cast<std::streamsize>(first));
  out.flush();
  auto stream = VideoStream::Growing(path, static_cast<std::int64_t>(bytes.size()));
  stream->SetAvailable(first);
  player->SetSource(stream);
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->frame() >= 0; }, 1, kStep));
  // It goes as far as the bytes reach, then waits without an error, its clock held.
  StepSeconds(2, kStep);
  const auto reached = player->frame();
  EXPECT_GT(reached, 0);
  EXPECT_LT(reached, 59);
  EXPECT_NEAR(player->time(), reached / 30.0, 2.0 / 30);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(player->isPlaying());
  out.write(bytes.data() + first, static_cast<std::streamsize>(bytes.size() - first));
  out.close();
  stream->Finish(true);
  ASSERT_TRUE(StepUntil([&] { return ends > 0; }, 5, kStep))
      << "frame " << player->frame() << " time " << player->time() << " errors " << errors;
  EXPECT_EQ(errors, 0);
}

}  // namespace
}  // namespace engine

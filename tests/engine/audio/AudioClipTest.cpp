/*
 * Checks that clips refuse bad layouts, address their interleaved samples by frame, and are built
 * from bytes or files by looking at the content. Failure is tested as a pair: a null or false
 * result plus an error in the log, which a LogCapture living in the test's scope collects. The
 * file tests share a fixture that writes encoded sounds into a temporary folder and loads them
 * back.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AudioTestFiles.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Files.h"

namespace engine {
namespace {

using testing::LogCapture;

TEST(AudioClip, CreateMakesASilentClipOfTheGivenLayout) {
  auto clip = AudioClip::Create("rec", 16000, 2, 8000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "rec");
  EXPECT_EQ(clip->samples(), 16000);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  std::vector<float> data(32000, 1.0f);
  ASSERT_TRUE(clip->GetData(data, 0));
  for (float v : data) ASSERT_EQ(v, 0.0f);
}

TEST(AudioClip, CreateRefusesBadLayouts) {
  // The last case is about overflow: 2^30 frames of 2 channels are 2^31 values, one more than a
  // 32-bit int can hold.
  struct Case {
    int length, channels, frequency;
  } cases[] = {{0, 1, 8000}, {-5, 1, 8000}, {100, 0, 8000}, {100, 9, 8000}, {100, 1, 0}, {100, 1, 1000000},
               {1 << 30, 2, 48000}};
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::Create("bad", c.length, c.channels, c.frequency))
        << c.length << " " << c.channels << " " << c.frequency;
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("AudioClip 'bad'"));
  }
}

TEST(AudioClip, SetDataAndGetDataWorkFromAnOffsetAndWrap) {
  auto clip = AudioClip::Create("c", 4, 2, 100);  // 8 values
  ASSERT_TRUE(clip);
  std::vector<float> in = {1, 2, 3, 4, 5, 6};
  // Offsets count frames, not values: frame 2 starts at value 4, so 1 to 4 fill values 4 to 7, and
  // 5 and 6 wrap to values 0 and 1.
  ASSERT_TRUE(clip->SetData(in, 2));  // frames 2, 3, then 0 again
  std::vector<float> all(8);
  ASSERT_TRUE(clip->GetData(all, 0));
  EXPECT_EQ(all, (std::vector<float>{5, 6, 0, 0, 1, 2, 3, 4}));
  std::vector<float> wrapped(4);
  ASSERT_TRUE(clip->GetData(wrapped, 3));
  EXPECT_EQ(wrapped, (std::vector<float>{3, 4, 5, 6}));
  // 5 modulo 4 frames is frame 1, so the read gives frame 1, still silent, and then frame 2.
  ASSERT_TRUE(clip->GetData(wrapped, 5));  // an offset past the end wraps too
  EXPECT_EQ(wrapped, (std::vector<float>{0, 0, 1, 2}));
}

TEST(AudioClip, SetDataLongerThanTheClipKeepsTheLastLap) {
  auto clip = AudioClip::Create("c", 3, 1, 100);
  ASSERT_TRUE(clip);
  std::vector<float> in = {1, 2, 3, 4, 5, 6, 7};
  // Input frame i lands at i modulo 3 and later laps replace earlier ones: slot 0 takes 1, 4 and
  // then 7, slot 1 ends with 5 and slot 2 with 6.
  ASSERT_TRUE(clip->SetData(in, 0));
  std::vector<float> all(3);
  clip->GetData(all, 0);
  EXPECT_EQ(all, (std::vector<float>{7, 5, 6}));
}

TEST(AudioClip, NegativeOffsetsAreRefused) {
  auto clip = AudioClip::Create("c", 3, 1, 100);
  std::vector<float> buf(2);
  LogCapture log;
  EXPECT_FALSE(clip->GetData(buf, -1));
  EXPECT_FALSE(clip->SetData(buf, -1));
  EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST(AudioClip, BadBytesGiveNullAndOneErrorNamingTheClip) {
  // A RIFF/WAVE header followed by one stray byte, too short for a chunk header, so no fmt chunk
  // can be found.
  std::vector<std::uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'x'};
  LogCapture log;
  EXPECT_FALSE(AudioClip::FromBytes(junk, "voice"));
  EXPECT_FALSE(AudioClip::FromOgg(junk, "voice"));
  EXPECT_FALSE(AudioClip::FromWav({}, "voice"));
  ASSERT_EQ(log.Count(LogType::Error), 3);
  EXPECT_EQ(log.lines()[0].text, "AudioClip 'voice': missing fmt chunk");
}

// Inside engine, plain testing means engine::testing, so the GoogleTest base class needs the
// leading colons.
class AudioClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<engine::testing::TempFolder>("audio-clip");
    dir_ = folder_->path();
  }
  void TearDown() override { folder_.reset(); }
  std::unique_ptr<engine::testing::TempFolder> folder_;
  std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    auto path = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before a caller opens the returned path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(AudioClipFiles, LoadDecodesByContentAndNamesTheClipAfterTheFile) {
  testing::WavFields fields;
  fields.frequency = 16000;
  std::vector<std::uint8_t> samples;
  for (int i = 0; i < 160; ++i) testing::PutPcm(samples, 16, 0.25);
  // A misleading extension: the content decides.
  auto clip = AudioClip::Load(Write("hello.ogg", testing::MakeWav(fields, samples)));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "hello");
  EXPECT_EQ(clip->samples(), 160);
  EXPECT_FLOAT_EQ(clip->length(), 0.01f);
  std::vector<float> first(1);
  clip->GetData(first, 0);
  EXPECT_NEAR(first[0], 0.25f, 1e-4);

  std::vector<float> pcm(800, 0.1f);
  auto ogg = AudioClip::Load(Write("tone.ogg", testing::EncodeOgg(pcm, 1, 8000)));
  ASSERT_TRUE(ogg);
  EXPECT_EQ(ogg->samples(), 800);
}

TEST_F(AudioClipFiles, MissingFileGivesNullAndAnError) {
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load(dir_ / "absent.ogg"));
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(log.Contains("absent"));
}

}  // namespace
}  // namespace engine

/*
 * Tests the virtual microphone by feeding it known samples and reading them back from the clip
 * that Start returned. Feed reports how many samples the recording took, and the position moves on
 * by that many. With auto feed on, AudioSystem::Advance drives the recording instead. An empty
 * device name stands for the first device in the list.
 */
#include "engine/audio/VirtualMicrophone.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/testing/LogCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {

using testing::LogCapture;

// One second of recording is 1000 samples, so a clip index equals its time in milliseconds.
constexpr int kFrequency = 1000;

class VirtualMic : public ::testing::Test {
 protected:
  // mic_ is obtained from system_, so system_ must stay declared before it: members are
  // initialised in declaration order.
  VirtualMic() : system_(AudioSystem::CreateVirtual(8000)), mic_(*system_->virtualMicrophone()) {}

  // Gives each sample a value that tells its place in the feed: number n becomes n / 10000, which
  // keeps the values used here well below 1.0.
  static std::vector<float> Counting(int from, int count) {
    std::vector<float> v(static_cast<std::size_t>(count));
    std::iota(v.begin(), v.end(), static_cast<float>(from));
    for (auto& x : v) x /= 10000.0f;
    return v;
  }
  static std::vector<float> Contents(const AudioClip& clip) {
    std::vector<float> v(static_cast<std::size_t>(clip.samples()));
    clip.GetData(v, 0);
    return v;
  }

  std::unique_ptr<AudioSystem> system_;
  VirtualMicrophone& mic_;
};

TEST_F(VirtualMic, ListsOneDeviceUnlessTestsChooseOtherwise) {
  EXPECT_EQ(system_->microphone().devices(), (std::vector<std::string>{VirtualMicrophone::kDefaultDevice}));
  mic_.SetDevices({});
  EXPECT_TRUE(mic_.devices().empty());
  LogCapture log;
  EXPECT_FALSE(mic_.Start("", true, 1, kFrequency));
  EXPECT_TRUE(log.Contains("no recording device"));
}

TEST_F(VirtualMic, StartGivesAnEmptyMonoClipAndFeedingAdvancesThePosition) {
  auto clip = mic_.Start("", true, 2, kFrequency);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Microphone");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), kFrequency);
  EXPECT_EQ(clip->samples(), 2 * kFrequency);
  EXPECT_TRUE(mic_.IsRecording(""));
  EXPECT_TRUE(mic_.IsRecording(VirtualMicrophone::kDefaultDevice));
  EXPECT_FALSE(mic_.IsRecording("Other"));
  EXPECT_EQ(mic_.GetPosition(""), 0);
  EXPECT_EQ(mic_.Feed(Counting(1, 300)), 300);
  EXPECT_EQ(mic_.GetPosition(VirtualMicrophone::kDefaultDevice), 300);
  auto data = Contents(*clip);
  EXPECT_FLOAT_EQ(data[0], 1e-4f);
  EXPECT_FLOAT_EQ(data[299], 300e-4f);
  EXPECT_EQ(data[300], 0.0f);
}

TEST_F(VirtualMic, LoopingRecordingWrapsAndOverwritesTheOldest) {
  auto clip = mic_.Start("", true, 1, kFrequency);
  ASSERT_TRUE(clip);
  EXPECT_EQ(mic_.Feed(Counting(0, 900)), 900);
  // 1250 samples go into 1000 slots: the last 250 wrap to indices 0 to 249, and the position stops
  // at 250.
  EXPECT_EQ(mic_.Feed(Counting(900, 350)), 350);
  EXPECT_EQ(mic_.GetPosition(""), 250);
  EXPECT_TRUE(mic_.IsRecording(""));
  auto data = Contents(*clip);
  EXPECT_FLOAT_EQ(data[0], 1000e-4f);  // the newest samples sit at the start again
  EXPECT_FLOAT_EQ(data[249], 1249e-4f);
  EXPECT_FLOAT_EQ(data[250], 250e-4f);  // older ones follow
  EXPECT_FLOAT_EQ(data[999], 999e-4f);
}

TEST_F(VirtualMic, OneOffRecordingStopsWhenTheClipIsFull) {
  auto clip = mic_.Start("", false, 1, kFrequency);
  ASSERT_TRUE(clip);
  EXPECT_EQ(mic_.Feed(Counting(0, 600)), 600);
  // Only 400 slots are left after the first 600, so 200 of these samples are dropped and the
  // recording ends.
  EXPECT_EQ(mic_.Feed(Counting(600, 600)), 400);
  EXPECT_FALSE(mic_.IsRecording(""));
  EXPECT_EQ(mic_.GetPosition(""), 0);
  // Had this late feed been stored from the start, data[0] would be 0.5 instead of 0.
  EXPECT_EQ(mic_.Feed(Counting(5000, 10)), 0);
  auto data = Contents(*clip);
  EXPECT_FLOAT_EQ(data[0], 0.0f);
  EXPECT_FLOAT_EQ(data[999], 999e-4f);
  system_->Advance(0.1);  // the finished recording releases its device
  EXPECT_FALSE(mic_.IsRecording(""));
}

TEST_F(VirtualMic, EndStopsRecordingAndKeepsWhatWasRecorded) {
  auto clip = mic_.Start(VirtualMicrophone::kDefaultDevice, true, 1, kFrequency);
  ASSERT_TRUE(clip);
  mic_.Feed(Counting(1, 10));
  // End acts only on the device it names, so the default one keeps recording.
  mic_.End("Someone else's");
  EXPECT_TRUE(mic_.IsRecording(""));
  mic_.End("");
  EXPECT_FALSE(mic_.IsRecording(""));
  EXPECT_EQ(mic_.GetPosition(""), 0);
  EXPECT_EQ(mic_.Feed(Counting(1, 10)), 0);
  EXPECT_FLOAT_EQ(Contents(*clip)[9], 10e-4f);
}

TEST_F(VirtualMic, StartingAgainReplacesTheRecording) {
  auto first = mic_.Start("", true, 1, kFrequency);
  mic_.Feed(Counting(1, 100));
  auto second = mic_.Start("", true, 1, 2 * kFrequency);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->samples(), 2 * kFrequency);
  EXPECT_EQ(mic_.GetPosition(""), 0);
  mic_.Feed(Counting(1, 5));
  EXPECT_EQ(mic_.GetPosition(""), 5);
  EXPECT_FLOAT_EQ(Contents(*first)[99], 100e-4f);  // the old clip no longer fills
  // The five samples fed after the restart would show from index 100 on if the first clip were
  // still filling.
  EXPECT_EQ(Contents(*first)[100], 0.0f);
}

TEST_F(VirtualMic, BadRequestsGiveNullAndAnError) {
  struct Case {
    const char* device;
    int length, frequency;
    const char* message;
  } cases[] = {{"Nope", 1, kFrequency, "no recording device named 'Nope'"},
               {"", 0, kFrequency, "out of range"},
               {"", 3601, kFrequency, "out of range"},
               {"", 1, 0, "out of range"}};
  for (const auto& c : cases) {
    // A new capture for each case keeps an earlier message from satisfying a later check.
    LogCapture log;
    EXPECT_FALSE(mic_.Start(c.device, true, c.length, c.frequency)) << c.message;
    EXPECT_TRUE(log.Contains(c.message)) << c.message;
    EXPECT_FALSE(mic_.IsRecording(c.device));
  }
}

TEST_F(VirtualMic, RemovingTheDeviceEndsItsRecording) {
  mic_.SetDevices({"Headset", "Built-in"});
  ASSERT_TRUE(mic_.Start("Built-in", true, 1, kFrequency));
  EXPECT_FALSE(mic_.IsRecording(""));  // the default is the first device
  EXPECT_TRUE(mic_.IsRecording("Built-in"));
  // The recording follows the device's name, so moving from second to first in the list does not
  // end it.
  mic_.SetDevices({"Built-in", "USB"});
  EXPECT_TRUE(mic_.IsRecording("Built-in"));
  mic_.SetDevices({"USB"});
  EXPECT_FALSE(mic_.IsRecording("Built-in"));
}

TEST_F(VirtualMic, AutoFeedFillsWithTimeAtTheRecordingRate) {
  mic_.SetAutoFeed(true);
  auto clip = mic_.Start("", true, 1, kFrequency);
  ASSERT_TRUE(clip);
  // 30 steps of 1/60 s make half a second, or 500 samples. Each step is worth 16.67 samples, so
  // the fraction has to carry over: dropping it would give 480.
  for (int i = 0; i < 30; ++i) system_->Advance(1.0 / 60);
  EXPECT_EQ(mic_.GetPosition(""), 500);
  for (int i = 0; i < 36; ++i) system_->Advance(1.0 / 60);
  EXPECT_EQ(mic_.GetPosition(""), 100);  // wrapped after a second
}

}  // namespace
}  // namespace engine

#include "tests/e2e/SpeechFeed.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/testing/EngineTest.h"

namespace {

class SpeechFeedTest : public engine::testing::EngineTest {
 protected:
  engine::VirtualMicrophone& mic() { return *engine().audio().virtualMicrophone(); }
  static std::vector<float> Taken(const engine::AudioClip& clip, std::size_t from, std::size_t n) {
    std::vector<float> data(n);
    clip.GetData(data, static_cast<int>(from));
    return data;
  }
};

TEST(SpeechFeedSpeak, EspeakVoiceDoubledToTheMicrophoneRate) {
  const std::vector<float> said = apptest::speech::Speak("Pip cuts the wheat.");
  ASSERT_GT(said.size(), 8820u);
  // Voice from the first sample on, every 22,050 Hz sample given twice.
  EXPECT_GE(std::fabs(said[0]), 1.0f / 256);
  EXPECT_GT(apptest::speech::Peak(said), 0.1f);
  for (std::size_t i = 0; i + 1 < said.size(); i += 2) ASSERT_EQ(said[i], said[i + 1]) << i;
  // A sentence that looks like an option is spoken too.
  EXPECT_FALSE(apptest::speech::Speak("-w gone").empty());
}

TEST_F(SpeechFeedTest, ARecordingHearsTheSpeechFromItsFirstSampleAtTheFrameRate) {
  apptest::SpeechFeed feed(engine());
  const std::vector<float> said = feed.Say(std::string("She takes it to the mill."));
  ASSERT_FALSE(said.empty());
  // Nothing is heard before a recording runs.
  StepFrames(5);
  EXPECT_EQ(feed.heard(), 0u);

  std::shared_ptr<engine::AudioClip> clip = mic().Start("", false, 10, apptest::speech::kRate);
  ASSERT_TRUE(clip);
  StepFrames(12);  // 0.2 s at 60 frames a second
  EXPECT_EQ(mic().GetPosition(""), 8820);
  EXPECT_EQ(feed.heard(), 8820u);
  EXPECT_EQ(Taken(*clip, 0, 8820), std::vector<float>(said.begin(), said.begin() + 8820));

  // A frame of 1/50 s carries 882 samples; fractions add up over frames.
  StepFrames(1, 1.0 / 50);
  EXPECT_EQ(mic().GetPosition(""), 8820 + 882);
  StepFrames(3, 1.0 / 100);  // 441 samples each
  EXPECT_EQ(mic().GetPosition(""), 8820 + 882 + 1323);

  // Past the speech the microphone hears silence and keeps filling.
  StepSeconds(static_cast<double>(said.size()) / apptest::speech::kRate);
  EXPECT_FALSE(feed.speaking());
  const int at = mic().GetPosition("");
  ASSERT_GT(at, static_cast<int>(said.size()));
  EXPECT_EQ(apptest::speech::Peak(Taken(*clip, said.size(), static_cast<std::size_t>(at) - said.size())), 0.0f);
  EXPECT_EQ(Taken(*clip, said.size() - 100, 100), std::vector<float>(said.end() - 100, said.end()));
  mic().End("");
}

TEST_F(SpeechFeedTest, SpeechCutByTheEndOfARecordingGoesOnInTheNext) {
  apptest::SpeechFeed feed(engine());
  const std::vector<float> said = feed.Say(std::string("Who will help me?"));
  ASSERT_GT(said.size(), 2000u);
  std::shared_ptr<engine::AudioClip> first = mic().Start("", false, 1, apptest::speech::kRate);
  StepFrames(6);
  mic().End("");
  EXPECT_EQ(feed.heard(), 4410u);
  std::shared_ptr<engine::AudioClip> second = mic().Start("", false, 1, apptest::speech::kRate);
  StepFrames(1);
  EXPECT_EQ(Taken(*second, 0, 735), std::vector<float>(said.begin() + 4410, said.begin() + 4410 + 735));
  mic().End("");
}

}  // namespace

/*
 * Tests streamed playback, where a producer writes frames into a bounded buffer and a source
 * consumes them as the virtual system renders. The ramp values written show which stream frame
 * each output frame came from, so lost, repeated or reordered frames are visible. The tests also
 * cover what a dry buffer does, how pitch and rate set the consumption, and how a stream ends:
 * Finish lets the remaining frames play out, while Close releases a waiting producer. A stream has
 * no rewind, so its position is the number of frames consumed.
 */
#include "engine/audio/AudioStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 8000;

// Frame i of a ramp holds i / 10000, so a rendered value tells which frame it came from.
std::vector<float> Ramp(int from, int count) {
  std::vector<float> v;
  for (int i = from; i < from + count; ++i) v.push_back(static_cast<float>(i) / 10000.0f);
  return v;
}

class AudioStreamTest : public ::testing::Test {
 protected:
  AudioStreamTest() : system_(AudioSystem::CreateVirtual(kRate)), device_(*system_->virtualDevice()) {
    // Capturing starts before any test body runs, so each TakeLeft returns all the output since
    // the previous take.
    device_.StartCapture();
  }

  std::vector<float> TakeLeft() {
    auto all = device_.TakeCaptured();
    std::vector<float> left;
    for (std::size_t i = 0; i < all.size(); i += 2) left.push_back(all[i]);
    return left;
  }
  // Renders exactly `frames` output frames.
  void Render(int frames) { system_->Advance(static_cast<double>(frames) / kRate); }

  std::unique_ptr<AudioSystem> system_;
  VirtualAudioDevice& device_;
};

TEST_F(AudioStreamTest, AProducerThreadFillsItAndEveryFramePlaysOnceInOrder) {
  constexpr int kTotal = 6000;
  // The buffer holds a sixth of the total, so the producer has to wait for space repeatedly while
  // the source plays.
  auto stream = AudioStream::Create("talk", 1, kRate, 1000);
  ASSERT_TRUE(stream);
  std::thread producer([stream] {
    const std::vector<float> all = Ramp(0, kTotal);
    int sent = 0;
    while (sent < kTotal) {
      // A timeout makes the producer give up, so a stalled source fails the test and does not hang
      // it in join.
      if (!stream->WaitForSpace(250, 5s)) return;
      // Advances by the number of frames Write reports as taken, not by the number offered.
      sent += stream->Write(std::span(all).subspan(static_cast<std::size_t>(sent),
                                                    static_cast<std::size_t>(std::min(250, kTotal - sent))));
    }
    // Without this the source would treat the drained buffer as a pause in supply and keep playing
    // silence.
    stream->Finish();
  });
  AudioSource source(*system_);
  source.SetStream(stream);
  source.Play();
  std::vector<float> heard;
  // Fifteen renders of 400 cover the 6000 frames; the limit of 100 only bounds a run that never
  // ends.
  for (int frame = 0; frame < 100 && source.isPlaying(); ++frame) {
    // The test waits for the producer so that no underrun happens; the mixer never waits.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits for one frame more than the next render needs. The last condition ends the wait once
    // all the frames have been written: with 5600 consumed and 400 buffered, 401 would never
    // arrive.
    while (stream->bufferedFrames() < 401 && !stream->ended() && std::chrono::steady_clock::now() < deadline &&
           stream->consumedFrames() + stream->bufferedFrames() < kTotal)
      std::this_thread::sleep_for(100us);
    Render(400);
    auto left = TakeLeft();
    heard.insert(heard.end(), left.begin(), left.end());
    EXPECT_EQ(source.time(), static_cast<float>(stream->consumedFrames()) / kRate);
  }
  producer.join();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(stream->ended());
  EXPECT_EQ(stream->consumedFrames(), kTotal);
  EXPECT_EQ(stream->underrunFrames(), 0);
  ASSERT_GE(heard.size(), static_cast<std::size_t>(kTotal));
  for (int i = 0; i < kTotal; ++i) ASSERT_FLOAT_EQ(heard[static_cast<std::size_t>(i)], i / 10000.0f) << i;
  // Rendering goes in whole blocks of 400 and may run past the last frame; anything after it must
  // be silence.
  for (std::size_t i = kTotal; i < heard.size(); ++i) EXPECT_EQ(heard[i], 0.0f);
}

TEST_F(AudioStreamTest, ADryBufferIsSilenceAndThePositionWaitsForMore) {
  auto stream = AudioStream::Create("talk", 1, kRate, 1000);
  AudioSource source(*system_);
  source.SetStream(stream);
  source.Play();
  ASSERT_EQ(stream->Write(Ramp(0, 100)), 100);
  Render(300);
  auto left = TakeLeft();
  ASSERT_EQ(left.size(), 300u);
  EXPECT_FLOAT_EQ(left[99], 99 / 10000.0f);
  for (std::size_t i = 100; i < 300; ++i) ASSERT_EQ(left[i], 0.0f) << i;
  EXPECT_TRUE(source.isPlaying());  // waiting, not ended
  EXPECT_EQ(stream->consumedFrames(), 100);
  EXPECT_FLOAT_EQ(source.time(), 100.0f / kRate);
  // Of the 300 frames rendered 100 had data, and the other 200 count as underrun without moving
  // the position.
  EXPECT_EQ(stream->underrunFrames(), 200);

  // More arrives: it goes on where it stopped, nothing skipped.
  stream->Write(Ramp(100, 100));
  stream->Finish();
  // Plays the 100 new frames and then 50 of silence; since Finish was called, running dry now ends
  // the source.
  Render(150);
  left = TakeLeft();
  EXPECT_FLOAT_EQ(left[0], 100 / 10000.0f);
  EXPECT_FLOAT_EQ(left[99], 199 / 10000.0f);
  EXPECT_EQ(left[100], 0.0f);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(stream->Write(Ramp(0, 10)), 0);  // finished: nothing more is taken
}

TEST_F(AudioStreamTest, PitchAndRateSetHowFastItIsConsumed) {
  struct Case {
    int streamRate;
    float pitch;
    // Counted per two output frames so that half steps stay whole numbers. The step is the stream
    // rate over the output rate, times the pitch: 16000 / 8000 x 0.5 = 1 frame, stored as 2.
    int framesPerOutputFrame2;  // stream frames per two output frames
  };
  const Case cases[] = {{kRate, 2.0f, 4}, {kRate, 1.5f, 3}, {2 * kRate, 0.5f, 2}, {kRate / 2, 1.0f, 1}};
  for (const auto& c : cases) {
    auto stream = AudioStream::Create("s", 1, c.streamRate, 4000);
    // The fastest case consumes 2000 frames, so 4000 are enough to keep underruns out of the
    // counts.
    stream->Write(Ramp(0, 4000));
    AudioSource source(*system_);
    source.SetStream(stream);
    source.SetPitch(c.pitch);
    source.Play();
    Render(1000);
    auto left = TakeLeft();
    EXPECT_EQ(stream->consumedFrames(), 1000 * c.framesPerOutputFrame2 / 2) << c.streamRate << " " << c.pitch;
    // Output frame 200 plays stream frame 200 x the step, blended.
    EXPECT_NEAR(left[200], 200.0f * c.framesPerOutputFrame2 / 2 / 10000.0f, 1e-5) << c.streamRate << " " << c.pitch;
  }
}

TEST_F(AudioStreamTest, PauseHoldsStopHaltsAndCloseReleasesAWaitingProducer) {
  auto stream = AudioStream::Create("talk", 2, kRate, 500);
  std::vector<float> stereo;
  for (float v : Ramp(0, 500)) stereo.insert(stereo.end(), {v, -v});
  // Write takes interleaved values but returns frames: 1000 values, 500 frames.
  ASSERT_EQ(stream->Write(stereo), 500);
  AudioSource source(*system_);
  source.SetStream(stream);
  source.Play();
  Render(100);
  auto all = device_.TakeCaptured();
  EXPECT_FLOAT_EQ(all[2 * 50 + 1], -50 / 10000.0f);  // the right channel is its own
  source.Pause();
  Render(100);
  EXPECT_EQ(stream->consumedFrames(), 100);
  source.UnPause();
  Render(100);
  EXPECT_EQ(stream->consumedFrames(), 200);
  source.Stop();
  Render(100);
  EXPECT_EQ(stream->consumedFrames(), 200);
  EXPECT_FLOAT_EQ(source.time(), 200.0f / kRate);  // no rewinding a stream

  // The buffer has 200 free: a producer wanting 400 waits until the stream is closed.
  std::atomic<int> waited{-1};
  std::thread producer([&] { waited = stream->WaitForSpace(400, 10s) ? 1 : 0; });
  // Gives the thread time to enter the wait, so that Close has a waiting producer to wake.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(waited, -1);
  // Has to come before join, which would otherwise sit out the 10 s timeout.
  stream->Close();
  producer.join();
  EXPECT_EQ(waited, 0);
  EXPECT_EQ(stream->Write(stereo), 0);

  source.SetClip(AudioClip::FromSamples("clip", std::vector<float>(100, 0.25f), 1, kRate));
  // A source plays either a clip or a stream, so setting a clip drops the stream.
  EXPECT_EQ(source.stream(), nullptr);
  EXPECT_FALSE(AudioStream::Create("bad", 0, kRate, 100));
  // A buffer of a single frame is refused, as is a stream without channels.
  EXPECT_FALSE(AudioStream::Create("bad", 1, kRate, 1));
}

}  // namespace
}  // namespace engine

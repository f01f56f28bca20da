/*
 * Plays clips through sources on a virtual audio system whose clock moves only when a test calls
 * Advance, so results can be checked to the frame. A test sets up a source, advances by a chosen
 * time, then reads the source's state, the captured interleaved stereo output or the mixer's
 * history of finished sounds. Clips are either constant, which makes mixing levels easy to add up,
 * or ramps, whose values reveal the position played. Capture has to be started before the frames
 * of interest are rendered.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/testing/LogCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"

namespace engine {
namespace {

// At this rate 0.25 s is 2000 frames and 0.01 s is 80, which is where the sample indices in the
// tests come from.
constexpr int kRate = 8000;

// A virtual device at a low rate keeps rendering cheap; the sample maths is rate-independent.
class VirtualAudio : public ::testing::Test {
 protected:
  VirtualAudio() : system_(AudioSystem::CreateVirtual(kRate)), device_(*system_->virtualDevice()) {}

  static std::shared_ptr<AudioClip> Constant(const std::string& name, double seconds, float value,
                                             int frequency = kRate, int channels = 1) {
    // The cast drops a fraction of a frame, so pick seconds and frequency whose product is whole
    // when the exact end matters.
    int frames = static_cast<int>(seconds * frequency);
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<std::size_t>(frames * channels), value),
                                  channels, frequency);
  }
  // Sample i holds i / 10000, so a rendered value tells the position it came from.
  static std::shared_ptr<AudioClip> Ramp(const std::string& name, int frames) {
    std::vector<float> data;
    for (int i = 0; i < frames; ++i) data.push_back(static_cast<float>(i) / 10000.0f);
    return AudioClip::FromSamples(name, std::move(data), 1, kRate);
  }

  // Left channel of the frames rendered since the last call.
  std::vector<float> TakeLeft() {
    auto all = device_.TakeCaptured();
    std::vector<float> left;
    // The capture interleaves left and right, so the even indices are the left channel.
    for (std::size_t i = 0; i < all.size(); i += 2) left.push_back(all[i]);
    return left;
  }

  // Must stay declared before device_: members are initialised in declaration order, and device_
  // is bound to the device reached through this pointer.
  std::unique_ptr<AudioSystem> system_;
  VirtualAudioDevice& device_;
};

TEST_F(VirtualAudio, PlayingToTheEndStopsAndRewinds) {
  AudioSource source(*system_);
  source.SetClip(Constant("one", 1.0, 0.5f));
  source.Play();
  system_->Advance(0.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.5f);
  system_->Advance(0.5);
  EXPECT_FALSE(source.isPlaying());
  // Reaching the end by itself puts the position back to 0, not to the clip's length.
  EXPECT_EQ(source.time(), 0.0f);
  auto history = system_->mixer().History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].clip, "one");
  // History times are seconds on the system's clock, not positions in the clip.
  EXPECT_DOUBLE_EQ(history[0].startTime, 0.0);
  EXPECT_DOUBLE_EQ(history[0].endTime, 1.0);
}

TEST_F(VirtualAudio, FrameSizedStepsEndOnTheFrameThatCoversTheEnd) {
  AudioSource source(*system_);
  source.SetClip(Constant("one", 1.0, 0.5f));
  source.Play();
  int frames = 0;
  // The cap of 1000 keeps a source that fails to end from hanging the test.
  while (source.isPlaying() && frames < 1000) {
    // A step is 133.33 output frames, so the fraction has to carry over between calls. Dropping it
    // would render 60 x 133 = 7980 frames, short of the 8000 in the clip, and the source would
    // need a 61st step.
    system_->Advance(1.0 / 60);
    ++frames;
  }
  EXPECT_EQ(frames, 60);
}

TEST_F(VirtualAudio, PlayAfterTheEndStartsOver) {
  AudioSource source(*system_);
  source.SetClip(Constant("c", 0.25, 0.5f));
  source.Play();
  // Advances twice the clip's length, so the end falls inside a single call and the rest of it has
  // nothing to play.
  system_->Advance(0.5);
  ASSERT_FALSE(source.isPlaying());
  source.Play();
  system_->Advance(0.125);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.125f);
}

TEST_F(VirtualAudio, LoopingWrapsAndKeepsPlaying) {
  AudioSource source(*system_);
  source.SetClip(Constant("loop", 1.0, 0.5f));
  source.SetLoop(true);
  source.Play();
  // Two full passes and a quarter: the position is 2.25 modulo 1.0, and the 0.75 s below takes it
  // exactly to the end.
  system_->Advance(2.25);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
  // Turning the loop off lets it end at the next pass of the end.
  source.SetLoop(false);
  system_->Advance(0.75);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(VirtualAudio, LoopingRendersTheClipAgainFromItsStart) {
  AudioSource source(*system_);
  source.SetClip(Ramp("ramp", 4));
  source.SetLoop(true);
  device_.StartCapture();
  source.Play();
  // Ten frames over a clip of four give two full passes and two frames more, with no gap or
  // repeated sample at the seam.
  system_->Advance(10.0 / kRate);
  auto left = TakeLeft();
  std::vector<float> expected = {0, 1e-4f, 2e-4f, 3e-4f, 0, 1e-4f, 2e-4f, 3e-4f, 0, 1e-4f};
  ASSERT_EQ(left.size(), expected.size());
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_FLOAT_EQ(left[i], expected[i]) << i;
}

TEST_F(VirtualAudio, PitchTwoEndsInHalfTheTime) {
  AudioSource source(*system_);
  source.SetClip(Constant("fast", 1.0, 0.5f));
  source.SetPitch(2.0f);
  source.Play();
  // A quarter second of output uses up half a second of clip at pitch 2. The time reported is the
  // clip position, while the history below measures the 0.5 s of output.
  system_->Advance(0.25);
  EXPECT_FLOAT_EQ(source.time(), 0.5f);
  system_->Advance(0.25);
  EXPECT_FALSE(source.isPlaying());
  auto history = system_->mixer().History();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_DOUBLE_EQ(history[0].endTime - history[0].startTime, 0.5);
}

TEST_F(VirtualAudio, HalfPitchInterpolatesBetweenSamples) {
  AudioSource source(*system_);
  source.SetClip(Ramp("ramp", 100));
  source.SetPitch(0.5f);
  device_.StartCapture();
  source.Play();
  // Each output frame moves half a sample, so frame 1 sits between samples 0 and 1 and must be
  // their mean, 0.5e-4. Picking the nearest sample would miss the 1e-8 tolerance.
  system_->Advance(5.0 / kRate);
  auto left = TakeLeft();
  std::vector<float> expected = {0, 0.5e-4f, 1e-4f, 1.5e-4f, 2e-4f};
  ASSERT_EQ(left.size(), expected.size());
  for (std::size_t i = 0; i < left.size(); ++i) EXPECT_NEAR(left[i], expected[i], 1e-8) << i;
}

TEST_F(VirtualAudio, ClipRateIsConvertedToTheOutputRate) {
  AudioSource source(*system_);
  // The clip holds 4000 frames at 4000 Hz and must still last a full second at 8000 Hz output.
  // Without rate conversion it would end after half a second, well before the first check.
  source.SetClip(Constant("low", 1.0, 0.5f, kRate / 2));
  source.Play();
  system_->Advance(0.999);
  EXPECT_TRUE(source.isPlaying());
  system_->Advance(0.001);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(VirtualAudio, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource source(*system_);
  source.SetClip(Ramp("ramp", kRate));
  source.Play();
  system_->Advance(0.25);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  // Capture starts only now, so what is taken next is the paused second alone.
  device_.StartCapture();
  system_->Advance(1.0);
  for (float v : TakeLeft()) ASSERT_EQ(v, 0.0f);
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  system_->Advance(1.0 / kRate);
  auto left = TakeLeft();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_FLOAT_EQ(left[0], 0.2f);  // sample 2000 is 0.25 s in
  system_->Advance(0.25);
  // One frame was already rendered after UnPause, so the position is one frame beyond 0.5 s; the
  // tolerance allows for it.
  EXPECT_NEAR(source.time(), 0.5f, 1.0 / kRate + 1e-6);
}

TEST_F(VirtualAudio, SeekingMovesWherePlayStartsAndWhereAPlayingSourceIs) {
  AudioSource source(*system_);
  source.SetClip(Ramp("ramp", kRate));
  source.SetTime(0.5f);
  // Half a second at the clip's 8000 Hz is sample 4000, which holds 0.4 in the ramp.
  EXPECT_EQ(source.timeSamples(), 4000);
  device_.StartCapture();
  source.Play();
  system_->Advance(1.0 / kRate);
  EXPECT_FLOAT_EQ(TakeLeft().at(0), 0.4f);
  source.SetTimeSamples(1234);
  system_->Advance(1.0 / kRate);
  EXPECT_FLOAT_EQ(TakeLeft().at(0), 0.1234f);
  // Sample 1234 has been played, so the position already points at the next one.
  EXPECT_EQ(source.timeSamples(), 1235);
}

TEST_F(VirtualAudio, SeekingIsClampedIntoTheClip) {
  AudioSource source(*system_);
  source.SetTime(3.0f);  // no clip: nothing to seek
  EXPECT_EQ(source.time(), 0.0f);
  source.SetClip(Constant("c", 1.0, 0.5f));
  source.SetTime(-2.0f);
  EXPECT_EQ(source.time(), 0.0f);
  // NaN compares false with everything, so it needs a defined result of its own: the start of the
  // clip.
  source.SetTime(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(source.time(), 0.0f);
  source.SetTime(5.0f);
  // The upper limit is the length itself, one past the last sample, so a source can be parked
  // where nothing is left to play.
  EXPECT_FLOAT_EQ(source.time(), 1.0f);
  source.Play();  // at the very end: it ends on the next frame
  system_->Advance(1.0 / 60);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(VirtualAudio, StopAndNewClipRewind) {
  AudioSource source(*system_);
  auto clip = Constant("c", 1.0, 0.5f);
  source.SetClip(clip);
  source.Play();
  system_->Advance(0.5);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  source.Play();
  system_->Advance(0.25);
  // SetClip ends the current playback and rewinds without comparing clips, which closes the second
  // history entry at 0.75 s.
  source.SetClip(clip);  // even the same clip
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  auto history = system_->mixer().History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_DOUBLE_EQ(history[0].endTime, 0.5);
  // No time was advanced between Stop and the second Play, so one entry ends and the next begins
  // at the same moment.
  EXPECT_DOUBLE_EQ(history[1].startTime, 0.5);
  EXPECT_DOUBLE_EQ(history[1].endTime, 0.75);
}

TEST_F(VirtualAudio, OneShotsOverlapAndTheirSamplesAdd) {
  AudioSource source(*system_);
  device_.StartCapture();
  source.PlayOneShot(Constant("a", 0.5, 0.25f));
  system_->Advance(0.25);
  source.PlayOneShot(Constant("b", 0.5, 0.125f));
  EXPECT_EQ(source.clip(), nullptr);  // one-shots leave the clip alone
  // The total is now 0.7 s, or 5600 frames. Shot a covers frames 0 to 3999 and b covers 2000 to
  // 5999, so indices 100, 3000 and 5000 fall before, inside and after the overlap.
  system_->Advance(0.45);
  auto left = TakeLeft();
  ASSERT_EQ(left.size(), 5600u);
  EXPECT_FLOAT_EQ(left[100], 0.25f);    // a alone
  EXPECT_FLOAT_EQ(left[3000], 0.375f);  // both
  EXPECT_FLOAT_EQ(left[5000], 0.125f);  // b alone
  // One-shots alone keep isPlaying true; b still has 0.05 s to go.
  EXPECT_TRUE(source.isPlaying());
  system_->Advance(0.05);
  EXPECT_FALSE(source.isPlaying());
  auto history = system_->mixer().History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_TRUE(history[0].oneShot);
  EXPECT_DOUBLE_EQ(history[0].endTime, 0.5);
  EXPECT_DOUBLE_EQ(history[1].startTime, 0.25);
  EXPECT_DOUBLE_EQ(history[1].endTime, 0.75);
}

TEST_F(VirtualAudio, OneShotMixesOverTheClipAndStopEndsBoth) {
  AudioSource source(*system_);
  source.SetClip(Constant("music", 2.0, 0.5f));
  source.SetVolume(0.5f);
  source.Play();
  source.PlayOneShot(Constant("ding", 1.0, 0.5f), 0.5f);
  device_.StartCapture();
  system_->Advance(0.1);
  // The clip gives 0.5 x 0.5 = 0.25 and the shot 0.5 x 0.5 x 0.5 = 0.125.
  EXPECT_FLOAT_EQ(TakeLeft().at(10), 0.25f + 0.125f);  // clip × volume + shot × volume × scale
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  system_->Advance(0.1);
  for (float v : TakeLeft()) ASSERT_EQ(v, 0.0f);
}

TEST_F(VirtualAudio, PauseHoldsOneShotsToo) {
  AudioSource source(*system_);
  source.PlayOneShot(Constant("shot", 0.5, 0.25f));
  system_->Advance(0.25);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  system_->Advance(1.0);
  source.UnPause();
  // The shot has played 0.45 of its 0.5 s, so it is alive only if the paused second did not count.
  system_->Advance(0.2);
  EXPECT_TRUE(source.isPlaying());
  system_->Advance(0.05);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(VirtualAudio, VolumeScalesAndMuteSilencesWhileTimeGoesOn) {
  AudioSource source(*system_);
  source.SetClip(Constant("c", 1.0, 0.8f));
  source.SetVolume(0.25f);
  device_.StartCapture();
  source.Play();
  system_->Advance(0.1);
  EXPECT_FLOAT_EQ(TakeLeft().at(0), 0.2f);
  source.SetMute(true);
  system_->Advance(0.1);
  for (float v : TakeLeft()) ASSERT_EQ(v, 0.0f);
  // Includes the muted 0.1 s: mute changes what is heard, not how far the clip has moved.
  EXPECT_NEAR(source.time(), 0.2f, 1e-6);
  // Settings outside the range are clamped, not refused: volume stops at 1 and a negative pitch
  // becomes 0.
  source.SetVolume(7.0f);
  EXPECT_EQ(source.volume(), 1.0f);
  source.SetPitch(-1.0f);
  EXPECT_EQ(source.pitch(), 0.0f);
}

TEST_F(VirtualAudio, SourcesMixAndTheSumIsClipped) {
  AudioSource a(*system_);
  AudioSource b(*system_);
  a.SetClip(Constant("a", 1.0, 0.75f));
  b.SetClip(Constant("b", 1.0, -0.5f, kRate, 2));
  device_.StartCapture();
  a.Play();
  system_->Advance(0.01);
  a.PlayOneShot(Constant("boost", 1.0, 0.75f));
  b.Play();
  system_->Advance(0.01);
  auto all = device_.TakeCaptured();
  EXPECT_FLOAT_EQ(all[0], 0.75f);
  EXPECT_FLOAT_EQ(all[1], 0.75f);  // a mono clip sounds on both sides
  // The first 0.01 s fills 160 values, so index 200 is the left side of frame 100, in the second
  // stretch where all three sounds play.
  EXPECT_FLOAT_EQ(all[200], 0.75f + 0.75f - 0.5f);
  // Replacing the clip leaves the running one-shot in the mix: had it ended too, the sum below
  // would be 1 - 0.5, not a clipped 1.25.
  a.SetClip(Constant("loud", 1.0, 1.0f));
  a.Play();
  system_->Advance(0.01);
  all = device_.TakeCaptured();
  EXPECT_FLOAT_EQ(all[0], 1.0f);  // 1 + 0.75 - 0.5 clipped
}

TEST_F(VirtualAudio, StereoClipsKeepTheirSides) {
  AudioSource source(*system_);
  source.SetClip(AudioClip::FromSamples("st", {0.1f, -0.2f, 0.3f, -0.4f}, 2, kRate));
  device_.StartCapture();
  source.Play();
  system_->Advance(2.0 / kRate);
  EXPECT_EQ(device_.captured(), (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f}));
}

TEST_F(VirtualAudio, ADestroyedSourceLeavesTheMix) {
  device_.StartCapture();
  {
    AudioSource source(*system_);
    source.SetClip(Constant("gone", 1.0, 0.5f));
    source.Play();
    system_->Advance(0.25);
    EXPECT_EQ(system_->mixer().sourceCount(), 1);
  }
  EXPECT_EQ(system_->mixer().sourceCount(), 0);
  system_->Advance(0.25);
  auto left = TakeLeft();
  // A quarter second is 2000 frames, so index 1999 is the last one rendered before the source went
  // away.
  EXPECT_EQ(left[1999], 0.5f);
  EXPECT_EQ(left[2000], 0.0f);
  // The history keeps its entry after the source is gone, with the time of destruction as the end.
  EXPECT_DOUBLE_EQ(system_->mixer().History().at(0).endTime, 0.25);
}

TEST_F(VirtualAudio, NullOneShotIsAWarningNotACrash) {
  AudioSource source(*system_);
  testing::LogCapture log;
  source.PlayOneShot(nullptr);
  source.Play();  // no clip: nothing happens
  EXPECT_FALSE(source.isPlaying());
  // The single warning comes from the null one-shot; Play without a clip must add none.
  EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(VirtualAudio, ConfigurationChangeReachesSubscribers) {
  std::vector<bool> seen;
  system_->OnAudioConfigurationChanged.Add([&](bool changed) { seen.push_back(changed); });
  device_.SimulateConfigurationChange(true);
  device_.SimulateConfigurationChange(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(VirtualAudio, OutputDataIsTheSourcesOwnLatestOutput) {
  AudioSource quiet(*system_);
  // Filled with -1 so that the zeros must have been written by the call, not left over.
  std::vector<float> got(8, -1.0f);
  quiet.GetOutputData(got, 0);
  EXPECT_EQ(got, std::vector<float>(8, 0.0f)) << "nothing played yet";

  // A stereo ramp on one source, a constant on another: each reads only its own sound.
  std::vector<float> data;
  for (int i = 0; i < 100; ++i) {
    data.push_back(static_cast<float>(i) / 1000.0f);
    data.push_back(-0.25f);
  }
  AudioSource ramp(*system_);
  ramp.SetClip(AudioClip::FromSamples("ramp", std::move(data), 2, kRate));
  ramp.SetVolume(0.5f);
  ramp.Play();
  quiet.SetClip(Constant("loud", 1.0, 0.8f));
  quiet.Play();
  // Ten frames are rendered, so a request for four returns frames 6 to 9, oldest first.
  system_->Advance(10.0 / kRate);

  std::vector<float> left(4), right(4), older(12);
  ramp.GetOutputData(left, 0);
  ramp.GetOutputData(right, 1);
  ramp.GetOutputData(older, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(left[i], 0.5f * static_cast<float>(6 + i) / 1000.0f) << i;
    EXPECT_FLOAT_EQ(right[i], -0.125f) << i;
  }
  // Asking for more than was played gives silence before the first frame.
  EXPECT_EQ(older[0], 0.0f);
  EXPECT_EQ(older[1], 0.0f);
  EXPECT_FLOAT_EQ(older[3], 0.5f * 1 / 1000.0f);
  EXPECT_FLOAT_EQ(older[11], 0.5f * 9 / 1000.0f);

  std::vector<float> bad(3, 1.0f);
  // The output has channels 0 and 1 only; any samples already in the buffer are replaced by
  // silence.
  ramp.GetOutputData(bad, 2);
  EXPECT_EQ(bad, std::vector<float>(3, 0.0f));

  // Muted or stopped, the output falls silent as frames go by.
  ramp.SetMute(true);
  // Four muted frames are just enough to push the audible ones out of a four-frame request.
  system_->Advance(4.0 / kRate);
  ramp.GetOutputData(left, 0);
  EXPECT_EQ(left, std::vector<float>(4, 0.0f));
  std::vector<float> loud(4);
  quiet.GetOutputData(loud, 0);
  EXPECT_EQ(loud, std::vector<float>(4, 0.8f));
}

TEST_F(VirtualAudio, OutputDataKeepsTheLatestFramesOfLongRenders) {
  AudioSource source(*system_);
  // The ramp must outlast both renders, kOutputHistoryFrames + 103 frames in all, so a history
  // size above 9897 would need a longer ramp.
  source.SetClip(Ramp("ramp", 10000));
  source.Play();
  // One render longer than the kept history, then a short one.
  system_->Advance(static_cast<double>(AudioMixer::kOutputHistoryFrames + 100) / kRate);
  system_->Advance(3.0 / kRate);
  std::vector<float> all(AudioMixer::kOutputHistoryFrames);
  source.GetOutputData(all, 0);
  // The newest frame has index kOutputHistoryFrames + 102, since counting starts at 0. The oldest
  // one kept is then frame 103, which shows that the long render's early frames were dropped and
  // the short render joined on without a gap.
  const float last = static_cast<float>(AudioMixer::kOutputHistoryFrames + 102) / 10000.0f;
  EXPECT_NEAR(all.back(), last, 1e-6);
  EXPECT_NEAR(all.front(), last - static_cast<float>(AudioMixer::kOutputHistoryFrames - 1) / 10000.0f, 1e-6);
}

}  // namespace
}  // namespace engine

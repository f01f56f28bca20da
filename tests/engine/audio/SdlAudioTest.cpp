/*
 * Runs the SDL audio backend end to end on drivers chosen through environment variables. SDL reads
 * these while it opens audio, so each test sets them before calling AudioSystem::CreateSdl. With a
 * real SDL device open, the audio thread pulls the mix or delivers the recording by itself, and
 * tests that depend on its progress poll with WaitFor. Device changes are simulated by passing
 * hand-made SDL events to HandleSdlEvent.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/testing/LogCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SdlMicrophone.h"
#include "engine/testing/Files.h"

// These run SDL's headless drivers ("dummy", "disk"), never real hardware.
namespace engine {
namespace {

using testing::LogCapture;

class SdlAudio : public ::testing::Test {
 protected:
  // The system goes first, since the disk driver may still hold files in the folder; left to the
  // destructor, folder_ would go first, being declared last. The variables belong to the whole
  // process and would otherwise carry over to the next test.
  void TearDown() override {
    system_.reset();
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIOFILEIN", "SDL_DISKAUDIODELAY"})
      unsetenv(name);
    folder_.reset();
  }

  void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

  std::filesystem::path Dir() {
    if (!folder_) folder_ = std::make_unique<engine::testing::TempFolder>("sdl-audio");
    return folder_->path();
  }

  // Waits on the audio thread's progress; the limit only guards against a hang.
  static bool WaitFor(const std::function<bool()>& done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Tests the condition before the clock, so one that already holds succeeds without sleeping.
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // SDL gives which two meanings: a device index for an added device, but the id of the opened
  // device for a removed one.
  static SDL_Event DeviceEvent(Uint32 type, Uint32 which, bool capture) {
    SDL_Event e{};
    e.type = type;
    e.adevice.type = type;
    e.adevice.which = which;
    e.adevice.iscapture = capture ? 1 : 0;
    return e;
  }

  std::unique_ptr<AudioSystem> system_;
  std::unique_ptr<engine::testing::TempFolder> folder_;
};

TEST_F(SdlAudio, WithoutAnOutputDeviceItFallsBackToTheVirtualOneWithOneLogLine) {
  UseDriver("no-such-driver");
  LogCapture log;
  system_ = AudioSystem::CreateSdl();
  ASSERT_TRUE(system_->virtualDevice());
  EXPECT_TRUE(system_->device().IsVirtual());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("virtual device"));
  EXPECT_TRUE(system_->microphone().devices().empty());
  // The fallback behaves as the headless device does.
  AudioSource source(*system_);
  source.SetClip(AudioClip::Create("c", 4800, 1, 48000));
  source.Play();
  // The clip lasts 4800 / 48000 = 0.1 s, so this single step ends it.
  system_->Advance(0.1);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(SdlAudio, PositionsFollowWhatTheDeviceRenders) {
  UseDriver("dummy");
  system_ = AudioSystem::CreateSdl();
  ASSERT_FALSE(system_->virtualDevice());
  EXPECT_EQ(system_->device().Name(), "SDL dummy");
  AudioSource source(*system_);
  source.SetClip(AudioClip::FromSamples("tone", std::vector<float>(4800, 0.5f), 1, 48000));
  source.Play();
  // Nothing advances by frame time here; the audio thread moves the source on its own.
  ASSERT_TRUE(WaitFor([&] { return !source.isPlaying(); }));
  auto history = system_->mixer().History();
  ASSERT_EQ(history.size(), 1u);
  // The tight tolerance holds only if the times count rendered frames rather than wall-clock time.
  EXPECT_NEAR(history[0].endTime - history[0].startTime, 0.1, 1e-9);
}

TEST_F(SdlAudio, TheDiskDriverWritesTheMix) {
  auto out = Dir() / "out.raw";
  UseDriver("disk");
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  // Sets the driver's pause after each buffer to 1 ms in place of the buffer's playing time.
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  system_ = AudioSystem::CreateSdl();
  ASSERT_FALSE(system_->virtualDevice());
  {
    // The inner scope destroys the source before the system it was built on is reset below.
    AudioSource source(*system_);
    source.SetClip(AudioClip::FromSamples("tone", std::vector<float>(480, 0.25f), 1, 48000));
    source.SetVolume(0.5f);
    source.Play();
    ASSERT_TRUE(WaitFor([&] { return !source.isPlaying(); }));
  }
  system_.reset();  // closes the file
  std::ifstream in(out, std::ios::binary);
  std::vector<float> frames;
  float v;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) frames.push_back(v);
  ASSERT_GE(frames.size(), 960u);
  int loud = 0;
  for (float x : frames) {
    // The output may hold silence around the tone, so only non-zero samples count; each is 0.25 ×
    // 0.5 = 0.125.
    if (x != 0.0f) {
      EXPECT_FLOAT_EQ(x, 0.125f);
      ++loud;
    }
  }
  EXPECT_EQ(loud, 960);  // 480 frames on two sides
}

TEST_F(SdlAudio, CaptureRecordsWhatTheDeviceDelivers) {
  auto in = Dir() / "in.raw";
  std::vector<float> voice;
  for (int i = 0; i < 3000; ++i) voice.push_back(static_cast<float>(i % 100) / 100.0f);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // driver opens it.
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(voice.data()), static_cast<std::streamsize>(voice.size() * sizeof(float)));
  UseDriver("disk");
  // CreateSdl opens the output as well; this keeps its file inside the temporary folder.
  setenv("SDL_DISKAUDIOFILE", (Dir() / "out.raw").c_str(), 1);
  setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  system_ = AudioSystem::CreateSdl();
  Microphone& mic = system_->microphone();
  ASSERT_EQ(mic.devices().size(), 1u);
  // One second at 2000 Hz takes 2000 samples, fewer than the 3000 in the file, so the input does
  // not run out first.
  auto clip = mic.Start("", false, 1, 2000);
  ASSERT_TRUE(clip);
  ASSERT_TRUE(WaitFor([&] { return !mic.IsRecording(""); }));
  system_->Advance(0.0);
  std::vector<float> data(2000);
  clip->GetData(data, 0);
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(data[static_cast<std::size_t>(i)], voice[static_cast<std::size_t>(i)]) << i;
}

TEST_F(SdlAudio, OutputDeviceEventsReopenAndRaiseTheConfigurationEvent) {
  UseDriver("dummy");
  system_ = AudioSystem::CreateSdl();
  ASSERT_FALSE(system_->virtualDevice());
  std::vector<bool> seen;
  system_->OnAudioConfigurationChanged.Add([&](bool changed) { seen.push_back(changed); });
  AudioSource source(*system_);
  source.SetClip(AudioClip::FromSamples("long", std::vector<float>(48000 * 20, 0.1f), 1, 48000));
  // Looping keeps the source playing however long the waits below take.
  source.SetLoop(true);
  source.Play();

  EXPECT_TRUE(system_->HandleSdlEvent(DeviceEvent(SDL_AUDIODEVICEADDED, 0, false)));
  EXPECT_EQ(seen, (std::vector<bool>{true}));
  EXPECT_FALSE(system_->virtualDevice());
  EXPECT_TRUE(source.isPlaying());
  // The reopened device keeps pulling the mix.
  float before = source.time();
  ASSERT_TRUE(WaitFor([&] { return source.time() > before; }));

  // A removal of a device we did not open is no change of ours.
  EXPECT_TRUE(system_->HandleSdlEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, 9999, false)));
  EXPECT_EQ(seen.size(), 1u);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(system_->HandleSdlEvent(key));
}

TEST_F(SdlAudio, RemovingTheRecordingDeviceEndsTheRecording) {
  UseDriver("dummy");
  system_ = AudioSystem::CreateSdl();
  Microphone& mic = system_->microphone();
  ASSERT_TRUE(mic.Start("", true, 1, 8000));
  ASSERT_TRUE(mic.IsRecording(""));
  auto& sdlMic = static_cast<SdlMicrophone&>(mic);
  std::vector<bool> seen;
  system_->OnAudioConfigurationChanged.Add([&](bool changed) { seen.push_back(changed); });
  LogCapture log;
  // The event must carry the id of the open capture device to match. That seen stays empty shows
  // that losing a microphone does not raise the configuration event.
  EXPECT_TRUE(system_->HandleSdlEvent(DeviceEvent(SDL_AUDIODEVICEREMOVED, sdlMic.deviceId(), true)));
  EXPECT_FALSE(mic.IsRecording(""));
  EXPECT_TRUE(log.Contains("recording device was removed"));
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace engine

/*
 * Plays generated tones, named resources and book files through SoundManager and judges the result
 * by the mixer's play history, the channels' state and the callbacks that arrive. Time passes only
 * as the tests step it, so lengths can be checked to within a frame or two. The service has a
 * music channel, a sound channel on which ranges run, and an effect channel for overlapping
 * one-shots. Volumes and the music switch come from an Option that the fixture supplies through
 * optionSource. The book tests at the end add loading from disk and the reuse of decoded files.
 */
#include "app/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SaveData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Files.h"
#include "tests/support/ToneFiles.h"

namespace {

using engine::testing::ToneClip;

class SoundManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set before instance() because the service reads its volumes when it is made. The lambda
    // reads option_ at each call, so a test can change an option midway.
    SoundManager::optionSource = [this] { return option_; };
    sound_ = SoundManager::instance();
    sound_->OnStopRange.Add([this] { ++rangeEnds_; });
  }
  void TearDown() override {
    // The lambda holds a pointer to this fixture and the hook is static, so it must be gone before
    // the fixture is.
    SoundManager::optionSource = nullptr;
    EngineTest::TearDown();
  }

  engine::AudioSource& channel() { return sound_->soundSource(); }
  // Returns copies of the records for one clip name, in the order of the history, so a result
  // stays as it was while the engine runs on.
  std::vector<engine::AudioMixer::PlayRecord> Heard(const std::string& clip) {
    std::vector<engine::AudioMixer::PlayRecord> out;
    for (auto& r : engine().audio().mixer().History())
      if (r.clip == clip) out.push_back(r);
    return out;
  }
  // Seconds a finished sounding lasted.
  static double Length(const engine::AudioMixer::PlayRecord& r) { return r.endTime - r.startTime; }

  Option option_;
  SoundManager* sound_ = nullptr;
  // Counts the end events of ranges; tests that loop over cases set it back to zero for each one.
  int rangeEnds_ = 0;
};

TEST_F(SoundManagerTest, RangePlaysFromStartStopsAtEndAndReportsOnce) {
  auto clip = ToneClip("story", 8.0);
  // The return value is the length of the range, 5.5 - 2.0 = 3.5 s, and not that of the clip.
  EXPECT_FLOAT_EQ(SoundManager::PlayClip(clip, 2.0f, 5.5f, false), 3.5f);
  EXPECT_TRUE(sound_->isRangePlaying());
  StepFrames(1);
  EXPECT_NEAR(channel().time(), 2.0 + kFrame, 1e-3);

  ASSERT_TRUE(StepUntil([&] { return rangeEnds_ > 0; }, 5));
  // The extra second would bring out a second report of the same end.
  StepSeconds(1);
  EXPECT_EQ(rangeEnds_, 1);
  EXPECT_EQ(channel().clip(), nullptr);
  EXPECT_FALSE(channel().isPlaying());
  auto heard = Heard("story");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].clipStart, 2.0, 1e-3);
  // A range must never be cut short, beyond rounding, but it may run up to two frames over.
  EXPECT_GE(Length(heard[0]), 3.5 - 1e-6);
  EXPECT_LT(Length(heard[0]), 3.5 + 2 * kFrame);
}

TEST_F(SoundManagerTest, NoEndTimePlaysTheWholeClip) {
  auto clip = ToneClip("whole", 1.5);
  // An end of zero means no range, and the start is then ignored too. Here 2.0 lies beyond the 1.5
  // s clip, yet the clip plays from 0 and its full length is returned.
  EXPECT_FLOAT_EQ(SoundManager::PlayClip(clip, 2.0f, 0.0f, false), 1.5f);
  EXPECT_FALSE(sound_->isRangePlaying());
  StepSeconds(2);
  auto heard = Heard("whole");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clipStart, 0.0);
  EXPECT_NEAR(Length(heard[0]), 1.5, kFrame);
  EXPECT_EQ(rangeEnds_, 0);
}

TEST_F(SoundManagerTest, OnceGoesToTheEffectChannel) {
  auto clip = ToneClip("once", 0.5);
  // With the last argument true both times are ignored: the whole 0.5 s is returned, and the sound
  // channel is left alone.
  EXPECT_FLOAT_EQ(SoundManager::PlayClip(clip, 0.1f, 0.3f, true), 0.5f);
  EXPECT_EQ(channel().clip(), nullptr);
  EXPECT_TRUE(sound_->effSource().isPlaying());
  auto heard = Heard("once");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].oneShot);
}

TEST_F(SoundManagerTest, ASecondRangeReplacesTheFirst) {
  auto first = ToneClip("first", 4.0);
  auto second = ToneClip("second", 4.0);
  SoundManager::PlayRange(first, 0.0f, 1.0f);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(SoundManager::PlayRange(second, 3.0f, 3.5f), 0.5f);
  StepSeconds(2);
  // Only the second range reaches its end. The first was cut off at 0.5 s and must not report when
  // its own stop time of 1.0 s comes.
  EXPECT_EQ(rangeEnds_, 1);
  auto firstHeard = Heard("first");
  ASSERT_EQ(firstHeard.size(), 1u);
  EXPECT_NEAR(Length(firstHeard[0]), 0.5, kFrame);
  auto secondHeard = Heard("second");
  ASSERT_EQ(secondHeard.size(), 1u);
  EXPECT_NEAR(Length(secondHeard[0]), 0.5, 2 * kFrame);
}

TEST_F(SoundManagerTest, StoppingTheRangeOrMovingThePositionRaisesNothing) {
  auto clip = ToneClip("story", 6.0);
  SoundManager::PlayRange(clip, 0.0f, 1.0f);
  StepSeconds(0.5);
  // StopRange also takes the clip off the channel, unlike ChangePosition below, which lets it play
  // on.
  SoundManager::StopRange();
  EXPECT_EQ(channel().clip(), nullptr);
  StepSeconds(2);
  EXPECT_EQ(rangeEnds_, 0);

  SoundManager::PlayRange(clip, 0.0f, 1.0f);
  StepSeconds(0.5);
  // Moving the position gives up the range but not the sound. From 3.0 s the 6 s clip has 3 s
  // left, so it is still playing two seconds later.
  sound_->ChangePosition(3.0f);
  EXPECT_FALSE(sound_->isRangePlaying());
  StepFrames(1);
  EXPECT_NEAR(channel().time(), 3.0 + kFrame, 1e-3);
  StepSeconds(2);
  EXPECT_EQ(rangeEnds_, 0);
  EXPECT_TRUE(channel().isPlaying());
}

TEST_F(SoundManagerTest, ARangeEndingPastTheClipEndsWithTheClip) {
  auto clip = ToneClip("short", 1.0);
  // The returned length is the span asked for, 5.0 - 0.5 = 4.5 s, although the clip has only 0.5 s
  // left. The end event comes with the end of the clip.
  EXPECT_FLOAT_EQ(SoundManager::PlayRange(clip, 0.5f, 5.0f), 4.5f);
  ASSERT_TRUE(StepUntil([&] { return rangeEnds_ > 0; }, 2));
  // Nothing was stepped before the play, so engine time is also the time since its start.
  EXPECT_NEAR(engine().unscaledTime(), 0.5, 2 * kFrame);
  EXPECT_FALSE(sound_->isRangePlaying());
  StepSeconds(1);
  EXPECT_EQ(rangeEnds_, 1);
}

TEST_F(SoundManagerTest, APausedRangeWaitsAndEndsAfterResuming) {
  auto clip = ToneClip("story", 4.0);
  SoundManager::PlayRange(clip, 0.0f, 1.0f);
  // Half a second is heard before the pause and 0.6 s after it, 1.1 s in all, just past the
  // range's end. The two paused seconds must not count.
  StepSeconds(0.5);
  SoundManager::PauseSound();
  StepSeconds(2);
  EXPECT_EQ(rangeEnds_, 0);
  EXPECT_TRUE(sound_->isRangePlaying());
  SoundManager::ResumeSound();
  StepSeconds(0.6);
  EXPECT_EQ(rangeEnds_, 1);
}

// A range watcher left over from an earlier play once stopped the next sound at the old stop
// time and reported an end that never happened.
TEST_F(SoundManagerTest, AnEarlierRangeNeitherCutsALaterSoundNorReportsItsEnd) {
  // playLater starts the second sound in its own way, and heardAs is the clip name under which the
  // mixer records it.
  struct Case {
    const char* name;
    std::function<void(std::shared_ptr<engine::AudioClip>)> playLater;
    std::string heardAs;
  };
  const std::vector<Case> cases = {
      {"whole clip", [](auto clip) { SoundManager::Play(clip); }, "later"},
      {"whole clip through PlayClip", [](auto clip) { SoundManager::PlayClip(clip, 0, 0, false); }, "later"},
      {"resource on the sound channel", [](auto) { SoundManager::PlayOneShot("eff_result", false); }, "eff_result"},
      {"after StopSound", [](auto clip) {
         SoundManager::StopSound();
         SoundManager::Play(clip);
       }, "later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the history for each case lets the test expect exactly one record of the later
    // sound.
    engine().audio().mixer().ClearHistory();
    rangeEnds_ = 0;
    // The range would stop at 0.3 s and the later sound starts at 0.1 s, so a leftover watcher
    // would cut it after about 0.2 s instead of its full length.
    SoundManager::PlayRange(ToneClip("earlier", 4.0), 0.0f, 0.3f);
    StepSeconds(0.1);
    auto later = ToneClip("later", 0.5);
    c.playLater(later);
    // The resource's length is not set by the test, so it is read from the channel, where the clip
    // is already in place when the call returns.
    const float expected = c.heardAs == "later" ? 0.5f : channel().clip()->length();
    StepSeconds(1.5);
    EXPECT_EQ(rangeEnds_, 0);
    auto heard = Heard(c.heardAs);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(Length(heard[0]), expected, kFrame);
  }
}

// Stopping a range on purpose is not its end: nothing waiting for the end goes on.
TEST_F(SoundManagerTest, StoppingARangeRaisesNoEndEvent) {
  // The three calls leave a range in different ways; the first two silence the channel, while
  // ChangePosition keeps it sounding.
  const std::vector<std::pair<const char*, std::function<void()>>> stops = {
      {"StopRange", [] { SoundManager::StopRange(); }},
      {"StopSound", [] { SoundManager::StopSound(); }},
      {"ChangePosition", [this] { sound_->ChangePosition(3.0f); }},
  };
  for (const auto& [name, stop] : stops) {
    SCOPED_TRACE(name);
    rangeEnds_ = 0;
    SoundManager::PlayRange(ToneClip("story", 4.0), 0.0f, 1.0f);
    StepSeconds(0.3);
    stop();
    // This reaches 1.8 s, well past the range's end at 1.0 s.
    StepSeconds(1.5);
    EXPECT_EQ(rangeEnds_, 0);
    EXPECT_FALSE(sound_->isRangePlaying());
    // ChangePosition leaves the clip playing, so the channel is emptied before the next case.
    SoundManager::StopSound();
  }
}

TEST_F(SoundManagerTest, AHandlerMayStartTheNextRangeFromTheEndEvent) {
  auto clip = ToneClip("story", 4.0);
  std::vector<float> starts = {1.0f, 2.0f};
  // This handler is added beside the fixture's counter, so both run at each end. The first range
  // and the two from starts give three ends in all, after which the list is empty and the chain
  // stops.
  sound_->OnStopRange.Add([&] {
    if (starts.empty()) return;
    float s = starts.front();
    starts.erase(starts.begin());
    // The new range begins while the old one's end is still being reported. The service must have
    // finished clearing the channel by then, or it would silence the range just started.
    SoundManager::PlayRange(clip, s, s + 0.25f);
  });
  SoundManager::PlayRange(clip, 0.0f, 0.25f);
  StepSeconds(2);
  EXPECT_EQ(rangeEnds_, 3);
  auto heard = Heard("story");
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard[1].clipStart, 1.0, 1e-3);
  EXPECT_NEAR(heard[2].clipStart, 2.0, 1e-3);
}

TEST_F(SoundManagerTest, VolumesFollowTheSavedOptions) {
  // A new engine makes a new service, which reads the options again.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>();
  // The engine needs its audio before instance() makes the new service. sound_ still refers to the
  // service of the old engine, so the test works with a local pointer.
  engine_->SetAudio(engine::AudioSystem::CreateVirtual());
  option_.bgmScale = 0.4f;
  option_.effectScale = 0.7f;
  SoundManager* sound = SoundManager::instance();
  EXPECT_FLOAT_EQ(sound->bgmSource().volume(), 0.4f);
  EXPECT_FLOAT_EQ(sound->soundSource().volume(), 0.4f);
  EXPECT_FLOAT_EQ(sound->effSource().volume(), 0.7f);

  // The music volume also sets the sound channel, while effects have a volume of their own.
  sound->BGMVolumeControl(0.2f);
  EXPECT_FLOAT_EQ(sound->bgmSource().volume(), 0.2f);
  EXPECT_FLOAT_EQ(sound->soundSource().volume(), 0.2f);
  EXPECT_FLOAT_EQ(sound->effSource().volume(), 0.7f);
  sound->EffectVolumeControl(0.1f);
  EXPECT_FLOAT_EQ(sound->effSource().volume(), 0.1f);
}

TEST_F(SoundManagerTest, WithoutAnOptionSourceTheStoredOptionCounts) {
  SoundManager::optionSource = nullptr;
  Option stored;
  stored.bgmScale = 0.3f;
  stored.effectScale = 0.6f;
  // Stored before the new service is made. The one from SetUp has already taken its volumes, which
  // is why the engine is replaced here as well.
  SaveData::Set(SaveDataKey::OPTION, stored);
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>();
  engine_->SetAudio(engine::AudioSystem::CreateVirtual());
  SoundManager* sound = SoundManager::instance();
  EXPECT_FLOAT_EQ(sound->soundSource().volume(), 0.3f);
  EXPECT_FLOAT_EQ(sound->effSource().volume(), 0.6f);
}

TEST_F(SoundManagerTest, TheServiceIsOneObjectThatSurvivesSceneSwitches) {
  EXPECT_EQ(SoundManager::instance(), sound_);
  EXPECT_EQ(sound_->gameObject()->name, "SoundManager");
  // Living in the persistent scene is what keeps the service through scene switches.
  EXPECT_EQ(sound_->gameObject()->scene(), &engine().persistentScene());
}

TEST_F(SoundManagerTest, MusicDoesNotRestartWhenAskedAgain) {
  sound_->PlayBGM(BgmType::MAIN);
  ASSERT_TRUE(sound_->bgmSource().isPlaying());
  EXPECT_TRUE(sound_->bgmSource().loop());
  StepSeconds(0.5);
  // The position is noted so that a restart, which would put it back to zero, shows up; the single
  // history record confirms it.
  const float at = sound_->bgmSource().time();
  sound_->PlayBGM(BgmType::MAIN);
  EXPECT_FLOAT_EQ(sound_->bgmSource().time(), at);
  EXPECT_EQ(Heard("bgm_main").size(), 1u);

  sound_->PlayBGM(BgmType::CHALLENGE);
  EXPECT_EQ(sound_->bgmtype, BgmType::CHALLENGE);
  EXPECT_EQ(sound_->bgmSource().clip()->name(), "bgm_challenge");
  sound_->PlayBGM(BgmType::LEVELTEST);
  EXPECT_EQ(sound_->bgmSource().clip()->name(), "bgm_leveltest");
  // NONE stops the music and also takes the clip off the channel.
  sound_->PlayBGM(BgmType::NONE);
  EXPECT_FALSE(sound_->bgmSource().isPlaying());
  EXPECT_EQ(sound_->bgmSource().clip(), nullptr);
}

TEST_F(SoundManagerTest, MusicResumesOnlyWhenTheOptionHasItOn) {
  SoundManager::ToggleBGM(true);
  ASSERT_TRUE(sound_->bgmSource().isPlaying());
  SoundManager::PauseBGM();
  // The option is read at the moment of resuming, so a change made during the pause takes effect.
  option_.bgm = false;
  SoundManager::ResumeBGM();
  EXPECT_FALSE(sound_->bgmSource().isPlaying());
  option_.bgm = true;
  SoundManager::ResumeBGM();
  EXPECT_TRUE(sound_->bgmSource().isPlaying());
  SoundManager::ToggleBGM(false);
  EXPECT_FALSE(sound_->bgmSource().isPlaying());
}

TEST_F(SoundManagerTest, EveryNamedSoundResourceLoads) {
  for (const char* name : {"eff_click", "eff_result", "eff_turn", "eff_wrong", "stt_start"}) {
    SCOPED_TRACE(name);
    // A length of zero is how PlayOneShot reports failure, so a positive one means the clip was
    // found and decoded.
    EXPECT_GT(SoundManager::PlayOneShot(name, true), 0.0f);
  }
  for (BgmType type : {BgmType::MAIN, BgmType::CHALLENGE, BgmType::LEVELTEST}) {
    sound_->PlayBGM(type);
    ASSERT_NE(sound_->bgmSource().clip(), nullptr);
    EXPECT_GT(sound_->bgmSource().clip()->length(), 0.5f);
  }
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
}

TEST_F(SoundManagerTest, EffectsOverlapAndAMissingOneIsAnError) {
  const float length = SoundManager::PlayOneShot("eff_turn", true);
  // The second start comes two frames after the first, far less than the effect's length, so both
  // have to sound together on one channel.
  StepFrames(2);
  SoundManager::PlayOneShot("eff_turn", true);
  StepFrames(1);
  auto heard = Heard("eff_turn");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_LT(heard[0].endTime, 0);  // both still sound
  EXPECT_LT(heard[1].endTime, 0);
  EXPECT_GT(length, 0.1f);

  // A name that climbs out of its folder with ".." is treated like an unknown one: zero is
  // returned and the error quotes the name as it was given.
  for (const char* bad : {"no_such_sound", "../Fonts/Default"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(SoundManager::PlayOneShot(bad, true), 0.0f);
    // Pending messages are delivered before the log is searched.
    engine::Debug::Flush();
    EXPECT_TRUE(log_->Contains(std::string("NotFound Sound Clip: ") + bad, engine::LogType::Error));
  }
}

// Book sounds: files of the unpacked package, read through the engine's file:// requests.
class SoundFileTest : public SoundManagerTest {
 protected:
  void SetUp() override {
    SoundManagerTest::SetUp();
    // Each test gets its own book folder with a single one-second file, line.ogg.
    book_ = dataDir() / "BookData" / "12";
    std::filesystem::create_directories(book_);
    engine::testing::WriteToneOgg((book_ / "line.ogg").string(), 1.0);
  }

  std::filesystem::path book_;
  // The lengths passed to the load callback, one per play; zero stands for a file that could not
  // be played.
  std::vector<float> loaded_;
  int completed_ = 0;
  engine::Action<float> OnLoad() {
    return [this](float s) { loaded_.push_back(s); };
  }
  engine::Action<> OnComplete() {
    return [this] { ++completed_; };
  }
};

TEST_F(SoundFileTest, AnMp3NamePlaysTheOggFileAndCompletesAfterItsLength) {
  // The folder holds only line.ogg, so the .mp3 name has to be mapped to the .ogg file. Both times
  // are zero, which plays the whole file.
  SoundManager::Play((book_ / "line.mp3").string(), 0, 0, OnLoad(), OnComplete(), false);
  SoundManager::WaitBookSounds();
  ASSERT_TRUE(StepUntil([&] { return !loaded_.empty(); }, 1));
  EXPECT_NEAR(loaded_[0], 1.0f, 0.01f);
  EXPECT_EQ(channel().clip()->name(), "line");
  EXPECT_TRUE(channel().isPlaying());
  // Completion is timed from the load and not from the call, because the sound starts only once
  // the file is ready.
  const double loadedAt = engine().time();
  ASSERT_TRUE(StepUntil([&] { return completed_ > 0; }, 3));
  EXPECT_NEAR(engine().time() - loadedAt, 1.0, 2 * kFrame);
  StepSeconds(1);
  EXPECT_EQ(completed_, 1);
}

TEST_F(SoundFileTest, ARangeOfAFile) {
  SoundManager::Play((book_ / "line.ogg").string(), 0.25f, 0.75f, OnLoad(), OnComplete(), false);
  SoundManager::WaitBookSounds();
  ASSERT_TRUE(StepUntil([&] { return completed_ > 0; }, 2));
  ASSERT_EQ(loaded_.size(), 1u);
  // The load callback gets the length of the range, 0.75 - 0.25 = 0.5 s. The range of a file
  // raises the same end event as that of a clip.
  EXPECT_FLOAT_EQ(loaded_[0], 0.5f);
  EXPECT_EQ(rangeEnds_, 1);
}

TEST_F(SoundFileTest, AMissingOrDamagedFileGivesZeroAndNeverCompletes) {
  // The text begins with the marker of an Ogg page, so looking at the first four bytes is not
  // enough to reject it.
  engine::testing::WriteBytes((book_ / "broken.ogg").string(), "OggS but not really a sound file");
  struct Case {
    std::string file;
    std::string logged;
  };
  // The missing .mp3 is logged under its .ogg name. The last path leads back to the existing
  // line.ogg, yet it counts as not found because it contains "..".
  const std::vector<Case> cases = {
      {"missing.mp3", "Not Found SoundFile !! " + (book_ / "missing.ogg").string()},
      {"broken.ogg", "Can not play SoundFile !! " + (book_ / "broken.ogg").string()},
      {"../12/line.ogg", "Not Found SoundFile !! "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    loaded_.clear();
    completed_ = 0;
    SoundManager::Play((book_ / c.file).string(), 0, 0, OnLoad(), OnComplete(), false);
    SoundManager::WaitBookSounds();
    // Two seconds is longer than the good file lasts, so a completion sent by mistake would have
    // arrived.
    StepSeconds(2);
    ASSERT_EQ(loaded_.size(), 1u);
    EXPECT_EQ(loaded_[0], 0.0f);
    EXPECT_EQ(completed_, 0);
    EXPECT_TRUE(log_->Contains(c.logged));
  }
  // Unplayable book files are logged below the error level.
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
}

TEST_F(SoundFileTest, AFileIsDecodedOnceWhileTheActivityIsOpen) {
  const std::string path = (book_ / "line.ogg").string();
  SoundManager::Play(path, 0, 0.5f, OnLoad(), OnComplete(), false);
  SoundManager::WaitBookSounds();
  ASSERT_TRUE(StepUntil([&] { return !loaded_.empty(); }, 1));
  const auto first = channel().clip();
  EXPECT_EQ(SoundManager::bookSoundCount(), 1u);
  // A changed file on disk is not read again: the next sentence starts from the decoded sound,
  // within the frame it is asked for.
  engine::testing::WriteToneOgg(path, 2.0);
  SoundManager::Play(path, 0.5f, 1.0f, OnLoad(), OnComplete(), false);
  // No frame was stepped and no wait made since the call, so the load callback must have run
  // inside Play.
  ASSERT_EQ(loaded_.size(), 2u);
  EXPECT_EQ(channel().clip(), first);
  // Closing the activity forgets it; the next open reads the file afresh.
  SoundManager::ReleaseBookSounds();
  EXPECT_EQ(SoundManager::bookSoundCount(), 0u);
  SoundManager::Play(path, 0, 0, OnLoad(), OnComplete(), false);
  SoundManager::WaitBookSounds();
  ASSERT_TRUE(StepUntil([&] { return loaded_.size() == 3; }, 1));
  EXPECT_NE(channel().clip(), first);
  // The length of 2.0 s is that of the rewritten file, which proves it was read from disk again.
  EXPECT_NEAR(loaded_[2], 2.0f, 0.01f);
  // A damaged file is not kept.
  engine::testing::WriteBytes(path, "OggS but not really a sound file");
  SoundManager::ReleaseBookSounds();
  SoundManager::Play(path, 0, 0, OnLoad(), OnComplete(), false);
  SoundManager::WaitBookSounds();
  ASSERT_TRUE(StepUntil([&] { return loaded_.size() == 4; }, 1));
  EXPECT_EQ(loaded_[3], 0.0f);
  // A failed decode leaves no entry behind, so a repaired file can be read by the next play.
  EXPECT_EQ(SoundManager::bookSoundCount(), 0u);
}

TEST_F(SoundFileTest, ChangingThePositionStopsAFilePlay) {
  SoundManager::Play((book_ / "line.ogg").string(), 0, 0, OnLoad(), OnComplete(), false);
  SoundManager::WaitBookSounds();
  ASSERT_TRUE(StepUntil([&] { return !loaded_.empty(); }, 1));
  // The sound would have finished within the two seconds that follow, but moving the position
  // gives up the play and its completion callback with it.
  sound_->ChangePosition(0.5f);
  StepSeconds(2);
  EXPECT_EQ(completed_, 0);
}

TEST_F(SoundFileTest, TheWaitedFormEndsWhenThePlayEnds) {
  // A routine needs a behaviour to run on. The path is taken by value, so the coroutine keeps its
  // own copy after the caller's temporary is gone.
  struct Host : engine::Behaviour {
    bool done = false;
    engine::Routine Run(std::string path, engine::Action<float> load, engine::Action<> complete) {
      // Execution resumes here only when the play is over, so done marks its end and not its
      // start.
      co_await SoundManager::Play(std::move(path), std::move(load), std::move(complete));
      done = true;
    }
  };
  auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
  host->StartRoutine(host->Run((book_ / "line.ogg").string(), OnLoad(), OnComplete()));
  SoundManager::WaitBookSounds();
  ASSERT_TRUE(StepUntil([&] { return host->done; }, 3));
  EXPECT_EQ(completed_, 1);
  ASSERT_EQ(loaded_.size(), 1u);
  EXPECT_NEAR(loaded_[0], 1.0f, 0.01f);
}

}  // namespace

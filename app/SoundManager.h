#pragma once

#include <array>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/Option.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "ui/UIComponent.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

enum class BgmType { MAIN = 0, CHALLENGE = 1, LEVELTEST = 2, NONE = 3 };

// All sound of the app, on three channels of one persistent object: looping music, overlapping
// one-shot effects, and the sound channel for narration and recordings, which can play a time
// range of a clip and tell when the range is over. Effects and music are the app's resources
// ("Sounds/<name>"); book sounds are files of the unpacked book package. Main thread only.
class SoundManager : public UIComponent {
  ENGINE_COMPONENT(SoundManager)
 public:
  // The saved sound options the volumes follow. Unset, the option stored in the preferences is
  // read; the app model points it at its save record.
  static std::function<Option()> optionSource;

  // Made on first use, with its channels, music and volumes; survives scene switches.
  static SoundManager* instance();
  // The service if it has been made; null otherwise (nothing is made).
  static SoundManager* Find();

  // Raised once when a ranged play reaches its stop time, or its clip ends before that.
  engine::Event<> OnStopRange;

  // The music and the sound channel take scale (0 to 1); the effects take theirs.
  void BGMVolumeControl(float scale);
  void EffectVolumeControl(float scale);

  // Music. PlayBGM does nothing while the same music already plays.
  void PlayBGM(BgmType type);
  static void ToggleBGM(bool isOn);
  static void StopBGM();
  static void PauseBGM();
  // Only when the saved option has music on.
  static void ResumeBGM();

  // The resource clip "Sounds/" + soundName: on the effect channel over whatever sounds there,
  // or on the sound channel in place of its clip. Its length in seconds; 0, with an error,
  // when there is no such resource.
  static float PlayOneShot(std::string_view soundName, bool isEffect);
  // Once on the effect channel; the clip's length.
  static float PlayClip(std::shared_ptr<engine::AudioClip> clip);
  // isOnce: as PlayClip(clip); end > 0: PlayRange(clip, start, end); else the whole clip on the
  // sound channel. The seconds it plays.
  static float PlayClip(std::shared_ptr<engine::AudioClip> clip, float start, float end, bool isOnce);
  // The whole clip on the sound channel.
  static float Play(std::shared_ptr<engine::AudioClip> clip);
  static float Play(std::shared_ptr<engine::AudioClip> clip, float start, float end);
  // Plays start..end on the sound channel and raises OnStopRange when it is over; replaces any
  // earlier range. Gives end - start.
  static float PlayRange(std::shared_ptr<engine::AudioClip> clip, float start, float end);

  // A sound file of a book (".mp3" in the name reads the ".ogg" file of that name), loaded and
  // played through PlayClip on the service's own object. loadResult gets the seconds it plays
  // (0 when the file is missing or cannot be decoded, and then playComplete never comes);
  // playComplete comes once those seconds have passed. ChangePosition stops it.
  static engine::RoutineHandle Play(std::string path, float start, float end, engine::Action<float> loadResult,
                                    engine::Action<> playComplete, bool isOnce);
  // The whole file, as a routine the caller waits on; it ends when the play above ends.
  static engine::Routine Play(std::string path, engine::Action<float> loadResult, engine::Action<> playComplete);

  // Book sounds stay decoded per path while an activity is open, so each sentence of a long
  // narration starts without decoding the file again; decoding runs off the main thread.
  // ReleaseBookSounds forgets them (the activity closed); WaitBookSounds blocks until every
  // decode already started is done.
  static void ReleaseBookSounds();
  static void WaitBookSounds();
  static std::size_t bookSoundCount();

  // Ends a ranged play without OnStopRange: the sound channel stops and loses its clip.
  static void StopRange();
  // Stops and empties the sound channel (any range ends without OnStopRange) and stops the
  // effects.
  static void StopSound();
  static void PauseSound();
  static void ResumeSound();

  // Stops every routine of the service (range watcher, file plays) and plays the sound channel
  // from pos seconds.
  void ChangePosition(float pos);
  // Speed of the sound channel.
  void ChangePitch(float rate);

  // The music last asked for.
  BgmType bgmtype = BgmType::NONE;

  // The channels, for those that read their state (position, clip, volume).
  engine::AudioSource& bgmSource() { return *_bgmSource; }
  engine::AudioSource& effSource() { return *_effSource; }
  engine::AudioSource& soundSource() { return *_soundSource; }
  bool isRangePlaying() const { return _rangeCoroutine.IsRunning(); }

  SoundManager();
  ~SoundManager() override;
  bool WantsUpdate() const override { return false; }

 private:
  void SetUp();
  std::shared_ptr<engine::AudioClip> LoadResourceClip(std::string_view resourcePath);
  void StopRangeWatcher();
  // Puts a clip on the sound channel for a new play; a range watcher from before is dropped so
  // that it cannot stop the new sound or report its end.
  void SetSoundClip(std::shared_ptr<engine::AudioClip> clip);
  float DoPlayRange(std::shared_ptr<engine::AudioClip> clip, float start, float end);
  float DoPlay(std::shared_ptr<engine::AudioClip> clip);
  float DoPlayClip(std::shared_ptr<engine::AudioClip> clip);
  engine::Routine RangeWatcher(float stopTime);
  engine::Routine PlayFile(std::string path, float start, float end, engine::Action<float> loadResult,
                           engine::Action<> playComplete, bool isOnce);

  std::unique_ptr<engine::AudioSource> _bgmSource;
  std::unique_ptr<engine::AudioSource> _effSource;
  std::unique_ptr<engine::AudioSource> _soundSource;
  std::array<std::shared_ptr<engine::AudioClip>, 3> BGM;  // by BgmType, NONE excluded
  std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> _clips;
  struct DecodedSound {
    std::shared_ptr<engine::AudioClip> clip;
    std::string problem;
  };
  static DecodedSound DecodeFile(const std::string& path);
  std::shared_future<DecodedSound> BookSound(const std::string& path);
  std::map<std::string, std::shared_future<DecodedSound>, std::less<>> _bookSounds;
  engine::RoutineHandle _rangeCoroutine;
};

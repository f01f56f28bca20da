#pragma once

#include <memory>
#include <span>
#include <mutex>

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioClip;
class AudioStream;
class AudioSystem;

// A player of one clip at a time plus any number of overlapping one-shots, mixed by the mixer it
// was made for as long as it lives. Main thread; the mixer may read it from the audio thread.
//
// Position rules: Play starts at the current position; the position returns to 0 on Stop, when a
// non-looping clip plays to its end, and when a clip is assigned. So `SetTime(t); Play();` plays
// from t, and Play after an end starts over.
class AudioSource {
 public:
  static constexpr float kMinPitch = 0.0f;
  static constexpr float kMaxPitch = 3.0f;

  explicit AudioSource(AudioSystem& system);
  explicit AudioSource(std::shared_ptr<AudioMixer> mixer);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Stops the source and rewinds it, even when the same clip is assigned again. Drops a stream.
  void SetClip(std::shared_ptr<AudioClip> clip);
  // Plays a stream instead of a clip (and drops the clip). While a stream is set, Play, Pause,
  // UnPause and Stop start and hold it (a stream cannot rewind: Stop only halts it), time() is
  // the time it has consumed, SetTime and loop do nothing, and the source stops by itself once
  // a finished stream has played out.
  void SetStream(std::shared_ptr<AudioStream> stream);
  const std::shared_ptr<AudioStream>& stream() const { return stream_; }

  void Play();
  // Stops the clip and every one-shot; rewinds to 0.
  void Stop();
  // Holds the clip and the one-shots sounding now where they are; isPlaying reads false until
  // UnPause or Play. A one-shot started while paused plays at once.
  void Pause();
  void UnPause();
  // Plays the clip once on top of whatever this source is playing, at volume × volumeScale and
  // at this source's pitch; does not change clip() or the position.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // True while the clip or a one-shot sounds (not held by Pause).
  bool isPlaying() const;
  // True while Pause holds the clip or a one-shot.
  bool isPaused() const;

  bool loop() const;
  void SetLoop(bool loop);
  // Position in the clip in seconds (0 without a clip); setting it seeks, clamped into the clip.
  float time() const;
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int samples);
  // Speed factor, kMinPitch to kMaxPitch; the clip is resampled, so its tone moves with it.
  float pitch() const;
  void SetPitch(float pitch);
  // 0 to 1.
  float volume() const;
  void SetVolume(float volume);
  // A muted source still advances; it is only silent.
  bool mute() const;
  void SetMute(bool mute);

  // The source's latest output on one channel (0 left, 1 right) after its volume, oldest first,
  // filling samples (at most AudioMixer::kOutputHistoryFrames of them); silence where it has
  // played nothing yet. Sources of a mono clip give the same on both channels.
  void GetOutputData(std::span<float> samples, int channel) const;

 private:
  using Lock = std::lock_guard<std::mutex>;
  void StopLocked();

  std::shared_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioMixer::SourceState> state_;
  // Also held in state_->main.clip; kept here so clip() can hand out a reference without locking.
  std::shared_ptr<AudioClip> clip_;
  std::shared_ptr<AudioStream> stream_;
};

}  // namespace engine

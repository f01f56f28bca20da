#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;
class AudioStream;

// Mixes every live AudioSource into interleaved stereo float frames. Rendering is what moves the
// sources on: a device asks for frames (the virtual device once per engine frame, the SDL device
// from its audio thread), and each playing source advances by the frames rendered times its pitch.
// One mutex guards all source state; every AudioSource call takes it briefly.
class AudioMixer {
 public:
  // One sounding of a clip: from Play or PlayOneShot until it ends or is stopped. Times are on
  // the mixer's clock (seconds rendered).
  struct PlayRecord {
    std::string clip;
    double startTime = 0;
    double endTime = -1;     // negative while it still sounds
    double clipStart = 0;    // seconds into the clip where it started
    bool oneShot = false;
  };

  static constexpr int kOutputChannels = 2;
  static constexpr std::size_t kHistoryLimit = 256;
  static constexpr std::size_t kOneShotLimit = 32;  // per source; the oldest gives way
  // Frames of its own output each source keeps for AudioSource::GetOutputData.
  static constexpr std::size_t kOutputHistoryFrames = 4096;

  explicit AudioMixer(int outputRate = 48000);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer();

  // Fills out[0 .. frames*2) with the mix, clipped to [-1, 1], and advances the sources. Any thread.
  void Render(float* out, int frames);

  int outputRate() const;
  // The device sets this when it opens; positions are kept in clip samples, so a new rate only
  // changes how far each rendered frame moves them.
  void SetOutputRate(int rate);
  // Seconds rendered so far.
  double time() const;
  int sourceCount() const;

  // The last kHistoryLimit soundings, oldest first.
  std::vector<PlayRecord> History() const;
  void ClearHistory();

 private:
  friend class AudioSource;

  // Positions are 32.32 fixed point in clip sample frames, so repeated steps stay exact at
  // whole-number rate ratios and deterministic at all others.
  using Position = std::int64_t;
  static constexpr int kFracBits = 32;

  struct Voice {
    std::shared_ptr<AudioClip> clip;
    Position pos = 0;
    float scale = 1.0f;
    bool held = false;         // paused
    std::uint64_t record = 0;  // id of its PlayRecord, 0 when none
  };

  struct SourceState {
    Voice main;
    std::shared_ptr<AudioStream> stream;  // played instead of main's clip when set
    std::vector<Voice> oneShots;
    bool playing = false;
    bool loop = false;
    bool mute = false;
    float pitch = 1.0f;
    float volume = 1.0f;
    // The source's latest output, stereo frames in a ring; next is where the next frame goes.
    std::vector<float> output = std::vector<float>(kOutputHistoryFrames * kOutputChannels, 0.0f);
    std::size_t next = 0;
  };

  // All below: the caller holds mutex_.
  void Attach(SourceState* state);
  void Detach(SourceState* state);
  std::uint64_t BeginRecord(const Voice& voice, bool oneShot);
  std::uint64_t BeginRecord(std::string name, double clipStart, bool oneShot);
  // The fixed-point step through a sound of this rate at this pitch per rendered frame.
  Position StepFor(int frequency, float pitch) const;
  void EndRecord(std::uint64_t id, double at);
  double NowLocked() const;
  // Mixes one voice into out; returns the frame at which it ended, or -1 if it plays on.
  int MixVoice(Voice& voice, const SourceState& state, bool loop, float gain, float* out, int frames) const;

  mutable std::mutex mutex_;
  std::vector<SourceState*> sources_;
  std::vector<float> scratch_;  // one source's share of a render
  int outputRate_;
  std::uint64_t framesRendered_ = 0;
  std::deque<PlayRecord> history_;
  std::uint64_t historyFirstId_ = 1;  // id of history_.front()
};

}  // namespace engine

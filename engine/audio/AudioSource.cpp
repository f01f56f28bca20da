/*
 * Changes what the mixer's render reads: a SourceState with a main voice, an optional stream and a
 * list of one-shots. No call here produces sound or plays a position forward; each edits the state
 * under the mixer's mutex, and the next render picks it up. The main voice sounds while playing is
 * set and held is not, so Pause and UnPause touch only held, while Stop, SetClip and SetStream
 * clear both. Starts open a PlayRecord and stops close it, which keeps the history in step.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {

// std::clamp would let NaN through, so non-finite input takes the fallback. Infinity does too: an
// infinite volume scale becomes 1, not 16.
float Clamp(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

}  // namespace

AudioSource::AudioSource(AudioSystem& system) : AudioSource(system.mixerHandle()) {}

// The mixer lists sources by raw pointer, so the state lives on the heap at a fixed address until
// the destructor detaches it.
AudioSource::AudioSource(std::shared_ptr<AudioMixer> mixer)
    : mixer_(std::move(mixer)), state_(std::make_unique<AudioMixer::SourceState>()) {
  Lock lock(mixer_->mutex_);
  mixer_->Attach(state_.get());
}

// Closing the records and detaching share one lock, so no render can see the state once it is
// freed.
AudioSource::~AudioSource() {
  Lock lock(mixer_->mutex_);
  StopLocked();
  mixer_->Detach(state_.get());
}

// The caller holds the mixer's mutex, which is not recursive: taking it again here would deadlock.
void AudioSource::StopLocked() {
  double now = mixer_->NowLocked();
  mixer_->EndRecord(state_->main.record, now);
  for (auto& v : state_->oneShots) mixer_->EndRecord(v.record, now);
  state_->oneShots.clear();
  state_->main.record = 0;
  state_->main.pos = 0;
  state_->main.held = false;
  state_->playing = false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Lock lock(mixer_->mutex_);
  double now = mixer_->NowLocked();
  mixer_->EndRecord(state_->main.record, now);
  state_->main.record = 0;
  state_->main.pos = 0;
  state_->main.held = false;
  state_->playing = false;
  state_->main.clip = clip;
  state_->stream = nullptr;
  clip_ = std::move(clip);
  stream_ = nullptr;
}

void AudioSource::SetStream(std::shared_ptr<AudioStream> stream) {
  Lock lock(mixer_->mutex_);
  StopLocked();
  state_->main.clip = nullptr;
  state_->stream = stream;
  clip_ = nullptr;
  stream_ = std::move(stream);
}

void AudioSource::Play() {
  Lock lock(mixer_->mutex_);
  // Held one-shots resume even when there is no clip to play.
  for (auto& v : state_->oneShots) v.held = false;
  state_->main.held = false;
  if (state_->stream) {
    if (state_->playing) return;  // already under way: Play continues it
    state_->playing = true;
    // Reading the stream's time takes its mutex inside the mixer's. Mix nests them the same way,
    // so stream code must not take the mixer's lock while holding its own.
    state_->main.record = mixer_->BeginRecord(state_->stream->name(), state_->stream->time(), false);
    return;
  }
  if (!state_->main.clip) return;
  // A clip already sounding is not rewound: its record closes and a new one opens at the current
  // position.
  mixer_->EndRecord(state_->main.record, mixer_->NowLocked());
  state_->playing = true;
  state_->main.record = mixer_->BeginRecord(state_->main, false);
}

void AudioSource::Stop() {
  Lock lock(mixer_->mutex_);
  StopLocked();
}

void AudioSource::Pause() {
  Lock lock(mixer_->mutex_);
  if (state_->playing) state_->main.held = true;
  for (auto& v : state_->oneShots) v.held = true;
}

// Leaves playing alone, so it cannot start a stopped source.
void AudioSource::UnPause() {
  Lock lock(mixer_->mutex_);
  state_->main.held = false;
  for (auto& v : state_->oneShots) v.held = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("PlayOneShot was called with a null clip");
    return;
  }
  Lock lock(mixer_->mutex_);
  // One-shots are appended, so the front is the oldest; with 32 in the list, the 33rd pushes it
  // out.
  if (state_->oneShots.size() >= AudioMixer::kOneShotLimit) {
    mixer_->EndRecord(state_->oneShots.front().record, mixer_->NowLocked());
    state_->oneShots.erase(state_->oneShots.begin());
  }
  AudioMixer::Voice v;
  v.clip = std::move(clip);
  v.scale = Clamp(volumeScale, 0.0f, 16.0f, 1.0f);
  // Opened while v still owns the clip, before v is moved into the list.
  v.record = mixer_->BeginRecord(v, true);
  state_->oneShots.push_back(std::move(v));
}

// A one-shot started during a pause is not held, so isPlaying and isPaused can both be true.
bool AudioSource::isPlaying() const {
  Lock lock(mixer_->mutex_);
  if (state_->playing && !state_->main.held) return true;
  return std::any_of(state_->oneShots.begin(), state_->oneShots.end(), [](const auto& v) { return !v.held; });
}

bool AudioSource::isPaused() const {
  Lock lock(mixer_->mutex_);
  if (state_->playing && state_->main.held) return true;
  return std::any_of(state_->oneShots.begin(), state_->oneShots.end(), [](const auto& v) { return v.held; });
}

bool AudioSource::loop() const {
  Lock lock(mixer_->mutex_);
  return state_->loop;
}

void AudioSource::SetLoop(bool loop) {
  Lock lock(mixer_->mutex_);
  state_->loop = loop;
}

float AudioSource::time() const {
  Lock lock(mixer_->mutex_);
  if (state_->stream) return static_cast<float>(state_->stream->time());
  const auto& clip = state_->main.clip;
  if (!clip) return 0.0f;
  double frames = static_cast<double>(state_->main.pos) / static_cast<double>(AudioMixer::Position{1} << AudioMixer::kFracBits);
  return static_cast<float>(frames / clip->frequency());
}

void AudioSource::SetTime(float seconds) {
  Lock lock(mixer_->mutex_);
  const auto& clip = state_->main.clip;
  if (!clip) return;
  double s = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(clip->length())) : 0.0;
  // Seconds become 32.32 frames: 1.5 s at 44100 Hz is frame 66150, stored as 66150 × 2^32. The cap
  // below is in whole samples, so rounding in the seconds cannot put the position past the end.
  auto pos = static_cast<AudioMixer::Position>(std::llround(s * clip->frequency() *
                                                             static_cast<double>(AudioMixer::Position{1} << AudioMixer::kFracBits)));
  state_->main.pos = std::min(pos, static_cast<AudioMixer::Position>(clip->samples()) << AudioMixer::kFracBits);
}

int AudioSource::timeSamples() const {
  Lock lock(mixer_->mutex_);
  return state_->main.clip ? static_cast<int>(state_->main.pos >> AudioMixer::kFracBits) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
  Lock lock(mixer_->mutex_);
  const auto& clip = state_->main.clip;
  if (!clip) return;
  int s = std::clamp(samples, 0, clip->samples());
  // Widened before the shift, since an int has no room for 32 fraction bits.
  state_->main.pos = static_cast<AudioMixer::Position>(s) << AudioMixer::kFracBits;
}

float AudioSource::pitch() const {
  Lock lock(mixer_->mutex_);
  return state_->pitch;
}

void AudioSource::SetPitch(float pitch) {
  Lock lock(mixer_->mutex_);
  state_->pitch = Clamp(pitch, kMinPitch, kMaxPitch, 1.0f);
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
  std::fill(samples.begin(), samples.end(), 0.0f);
  if (channel < 0 || channel >= AudioMixer::kOutputChannels) return;
  Lock lock(mixer_->mutex_);
  const std::size_t ring = AudioMixer::kOutputHistoryFrames;
  // Asking for 20 frames with next at 10 starts at (10 + 4096 - 20) % 4096 = 4086 and wraps round
  // to 9. A request longer than the ring keeps zeros at its front and gets the newest frames at
  // its back.
  const std::size_t n = std::min(samples.size(), ring);
  // The newest frame sits just before next.
  const std::size_t first = (state_->next + ring - n) % ring;
  for (std::size_t i = 0; i < n; ++i)
    samples[samples.size() - n + i] = state_->output[((first + i) % ring) * AudioMixer::kOutputChannels + channel];
}

float AudioSource::volume() const {
  Lock lock(mixer_->mutex_);
  return state_->volume;
}

void AudioSource::SetVolume(float volume) {
  Lock lock(mixer_->mutex_);
  state_->volume = Clamp(volume, 0.0f, 1.0f, 1.0f);
}

bool AudioSource::mute() const {
  Lock lock(mixer_->mutex_);
  return state_->mute;
}

void AudioSource::SetMute(bool mute) {
  Lock lock(mixer_->mutex_);
  state_->mute = mute;
}

}  // namespace engine

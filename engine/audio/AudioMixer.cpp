/*
 * Mixes the attached sources into stereo blocks and keeps a clock and a play history alongside.
 * Render runs each source's stream or clip, then its one-shots, and adds the result to the output.
 * The clock is the count of rendered frames divided by the output rate, so it moves only when
 * Render does. History entries are opened by BeginRecord and closed by EndRecord with times from
 * that clock. The mixer's mutex guards all of this, and MixVoice takes the clip's mutex inside it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"

namespace engine {

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}

AudioMixer::~AudioMixer() = default;

int AudioMixer::outputRate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return outputRate_;
}

void AudioMixer::SetOutputRate(int rate) {
  if (rate <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Keep the clock continuous across a rate change.
  double now = NowLocked();
  outputRate_ = rate;
  framesRendered_ = static_cast<std::uint64_t>(std::llround(now * rate));
}

double AudioMixer::time() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return NowLocked();
}

double AudioMixer::NowLocked() const { return static_cast<double>(framesRendered_) / outputRate_; }

int AudioMixer::sourceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(sources_.size());
}

std::vector<AudioMixer::PlayRecord> AudioMixer::History() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {history_.begin(), history_.end()};
}

void AudioMixer::ClearHistory() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Moving the first id past the dropped entries keeps later ids distinct and lets EndRecord
  // ignore the old ones.
  historyFirstId_ += history_.size();
  history_.clear();
}

// Takes no lock itself. Render walks sources_ under mutex_, so the caller must hold it, and the
// state must stay alive until Detach.
void AudioMixer::Attach(SourceState* state) { sources_.push_back(state); }

void AudioMixer::Detach(SourceState* state) { std::erase(sources_, state); }

std::uint64_t AudioMixer::BeginRecord(const Voice& voice, bool oneShot) {
  // voice.pos is a fixed-point frame position: 24000 whole frames of a 48000 Hz clip give a
  // clipStart of 0.5 seconds.
  return BeginRecord(voice.clip->name(),
                     static_cast<double>(voice.pos) / static_cast<double>(Position{1} << kFracBits) / voice.clip->frequency(),
                     oneShot);
}

std::uint64_t AudioMixer::BeginRecord(std::string name, double clipStart, bool oneShot) {
  PlayRecord r;
  r.clip = std::move(name);
  r.startTime = NowLocked();
  r.clipStart = clipStart;
  r.oneShot = oneShot;
  history_.push_back(std::move(r));
  if (history_.size() > kHistoryLimit) {
    history_.pop_front();
    ++historyFirstId_;
  }
  // An id is the first id plus the index, so it survives evictions from the front. With first id
  // 10 and 3 entries, the newest is 12.
  return historyFirstId_ + history_.size() - 1;
}

void AudioMixer::EndRecord(std::uint64_t id, double at) {
  if (id < historyFirstId_) return;
  std::uint64_t index = id - historyFirstId_;
  if (index >= history_.size()) return;
  PlayRecord& r = history_[index];
  // A negative endTime marks an open record, and the first end given is kept.
  if (r.endTime < 0) r.endTime = at;
}

AudioMixer::Position AudioMixer::StepFor(int frequency, float pitch) const {
  // Clip frames to advance per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz output steps
  // by 0.5.
  const double ratio = static_cast<double>(frequency) * pitch / outputRate_;
  return static_cast<Position>(std::llround(ratio * static_cast<double>(Position{1} << kFracBits)));
}

// Adds the voice to `out`. Returns -1 while it is still playing, or else the number of frames it
// filled before ending, 0 if it was already at its end.
int AudioMixer::MixVoice(Voice& voice, const SourceState& state, bool loop, float gain, float* out,
                         int frames) const {
  const AudioClip& clip = *voice.clip;
  const Position one = Position{1} << kFracBits;
  const Position end = static_cast<Position>(clip.samples_) << kFracBits;
  const Position step = StepFor(clip.frequency_, state.pitch);
  const int ch = clip.channels_;
  const std::int64_t samples = clip.samples_;

  auto settle = [&]() {
    if (voice.pos < end) return false;
    if (loop) {
      // The remainder keeps the fraction, so a loop stays in step: position 10.25 in a 10-frame
      // clip becomes 0.25. It also copes with a step longer than the clip.
      voice.pos %= end;
      return false;
    }
    return true;
  };
  if (settle()) return 0;

  // Held for the whole block, so SetData cannot change samples halfway through it.
  std::lock_guard<std::mutex> lock(clip.mutex_);
  const float* d = clip.data_.data();
  for (int i = 0; i < frames; ++i) {
    std::int64_t idx = voice.pos >> kFracBits;
    float frac = static_cast<float>(voice.pos & (one - 1)) / static_cast<float>(one);
    std::int64_t next = idx + 1;
    // A looping clip blends into its start; a one-off holds its last sample.
    if (next >= samples) next = loop ? 0 : idx;
    const float* a = d + idx * ch;
    const float* b = d + next * ch;
    float left = a[0] + (b[0] - a[0]) * frac;
    // Mono goes to both sides; channels past the second are not heard.
    float right = ch > 1 ? a[1] + (b[1] - a[1]) * frac : left;
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    voice.pos += step;
    if (settle()) return i + 1;
  }
  return -1;
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kOutputChannels, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  const double start = NowLocked();
  auto endTime = [&](int frame) { return start + static_cast<double>(frame) / outputRate_; };
  const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
  scratch_.resize(samples);
  for (SourceState* s : sources_) {
    // Each source is mixed alone first, because its own output also goes to its ring below.
    std::fill(scratch_.begin(), scratch_.end(), 0.0f);
    float* mine = scratch_.data();
    // Muting only zeroes the gain: voices still advance, end and close their records.
    float gain = s->mute ? 0.0f : s->volume;
    if (s->playing && s->stream && !s->main.held) {
      int ended = s->stream->Mix(mine, frames, StepFor(s->stream->frequency(), s->pitch), gain);
      if (ended >= 0) {
        s->playing = false;
        EndRecord(s->main.record, endTime(ended));
        s->main.record = 0;
      }
    } else if (s->playing && s->main.clip && !s->main.held) {
      int ended = MixVoice(s->main, *s, s->loop, gain, mine, frames);
      if (ended >= 0) {
        s->playing = false;
        s->main.pos = 0;
        EndRecord(s->main.record, endTime(ended));
        s->main.record = 0;
      }
    }
    for (auto it = s->oneShots.begin(); it != s->oneShots.end();) {
      if (it->held) {
        ++it;
        continue;
      }
      // One-shots share the source's pitch and gain but never loop, and they sound even when the
      // source itself is not playing.
      int ended = MixVoice(*it, *s, false, gain * it->scale, mine, frames);
      if (ended >= 0) {
        EndRecord(it->record, endTime(ended));
        it = s->oneShots.erase(it);
      } else {
        ++it;
      }
    }
    for (std::size_t i = 0; i < samples; ++i) out[i] += mine[i];
    // Only the last kOutputHistoryFrames frames can matter to the ring.
    const std::size_t keep = std::min<std::size_t>(static_cast<std::size_t>(frames), kOutputHistoryFrames);
    const float* from = mine + (samples - keep * kOutputChannels);
    for (std::size_t f = 0; f < keep; ++f) {
      s->output[s->next * kOutputChannels] = from[f * kOutputChannels];
      s->output[s->next * kOutputChannels + 1] = from[f * kOutputChannels + 1];
      // After the step, `next` is the slot to overwrite next, which holds the oldest frame once
      // the ring is full.
      s->next = (s->next + 1) % kOutputHistoryFrames;
    }
  }
  for (std::ptrdiff_t i = 0, n = static_cast<std::ptrdiff_t>(frames) * kOutputChannels; i < n; ++i) {
    // Clamped only after all sources are summed, so 0.7 + 0.6 - 0.5 stays 0.8 instead of being cut
    // midway. The rings keep unclamped values.
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  // Advanced last, since the end times above are measured from the block's start.
  framesRendered_ += static_cast<std::uint64_t>(frames);
}

}  // namespace engine

/*
 * Passes audio from a producer thread to the mixer through a ring of whole frames, guarded by the
 * stream's own mutex. Write appends behind the buffered frames and never waits; Mix reads from the
 * front at a fractional step and wakes producers blocked in WaitForSpace once it has freed room.
 * Finish lets the buffered rest play out before the stream counts as ended, while Close turns the
 * producer away.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>

#include "engine/runtime/Debug.h"

namespace engine {
namespace {
// Must equal AudioMixer::kFracBits, because Mix receives its step in the mixer's fixed-point
// format.
constexpr int kFracBits = 32;
constexpr std::int64_t kOne = std::int64_t{1} << kFracBits;
}  // namespace

std::shared_ptr<AudioStream> AudioStream::Create(std::string name, int channels, int frequency, int capacityFrames) {
  // The upper limits keep ring arithmetic within int: a sum of read position and offset stays
  // below 2 × 2^24.
  if (channels < 1 || channels > 8 || frequency <= 0 || capacityFrames < 2 || capacityFrames > (1 << 24)) {
    Debug::LogError("AudioStream " + name + ": unusable format (" + std::to_string(channels) + " channels, " +
                    std::to_string(frequency) + " Hz, " + std::to_string(capacityFrames) + " frames)");
    return nullptr;
  }
  return std::shared_ptr<AudioStream>(new AudioStream(std::move(name), channels, frequency, capacityFrames));
}

AudioStream::AudioStream(std::string name, int channels, int frequency, int capacityFrames)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      capacity_(capacityFrames),
      ring_(static_cast<std::size_t>(capacityFrames) * static_cast<std::size_t>(channels)) {}

int AudioStream::Write(std::span<const float> interleaved) {
  std::lock_guard lock(mutex_);
  if (finished_ || closed_) return 0;
  // The division drops a trailing part frame, and the cap at the capacity makes the cast to int
  // fit. With 2 channels, 501 floats offer 250 frames; if 900 of 1000 frames are taken, 100 go in.
  const int offered = static_cast<int>(std::min<std::size_t>(interleaved.size() / static_cast<std::size_t>(channels_),
                                                             static_cast<std::size_t>(capacity_)));
  const int n = std::min(offered, capacity_ - count_);
  for (int i = 0; i < n; ++i) {
    const int at = (read_ + count_ + i) % capacity_;
    std::copy_n(interleaved.data() + static_cast<std::size_t>(i) * channels_, channels_,
                ring_.data() + static_cast<std::size_t>(at) * channels_);
  }
  count_ += n;
  return n;
}

bool AudioStream::WaitForSpace(int frames, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Asking for more than the whole buffer could never succeed, so the request is cut to the
  // capacity.
  const int want = std::clamp(frames, 0, capacity_);
  return space_.wait_for(lock, timeout, [&] { return closed_ || capacity_ - count_ >= want; }) && !closed_;
}

void AudioStream::Finish() {
  std::lock_guard lock(mutex_);
  finished_ = true;
}

void AudioStream::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  // Notified after the lock is released, so a woken producer does not run straight into a held
  // mutex.
  space_.notify_all();
}

bool AudioStream::isClosed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

std::int64_t AudioStream::consumedFrames() const {
  std::lock_guard lock(mutex_);
  return consumed_;
}

double AudioStream::time() const { return static_cast<double>(consumedFrames()) / frequency_; }

int AudioStream::bufferedFrames() const {
  std::lock_guard lock(mutex_);
  return count_;
}

std::int64_t AudioStream::underrunFrames() const {
  std::lock_guard lock(mutex_);
  return underrun_;
}

bool AudioStream::ended() const {
  std::lock_guard lock(mutex_);
  return finished_ && count_ == 0;
}

const float* AudioStream::FrameAt(int offset) const {
  return ring_.data() + static_cast<std::size_t>((read_ + offset) % capacity_) * channels_;
}

// Adds to out rather than overwriting it, so the caller supplies a buffer that already holds
// silence or other sound. At a step of half a frame, buffered samples 0 and 1 come out as 0, 0.5,
// 1.
int AudioStream::Mix(float* out, int frames, std::int64_t step, float gain) {
  int ended = -1;
  bool freed = false;
  {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < frames; ++i) {
      if (count_ == 0) {
        if (finished_) {
          ended = i;
          break;
        }
        // Dry: silence, and the position waits for the producer.
        underrun_ += frames - i;
        break;
      }
      // Blend toward the next frame; the last one of a finished stream, or one whose successor
      // has not arrived, is held.
      const float* a = FrameAt(0);
      const float* b = count_ > 1 ? FrameAt(1) : a;
      const float t = static_cast<float>(frac_) / static_cast<float>(kOne);
      const float left = a[0] + (b[0] - a[0]) * t;
      const float right = channels_ > 1 ? a[1] + (b[1] - a[1]) * t : left;
      out[2 * i] += left * gain;
      out[2 * i + 1] += right * gain;
      frac_ += step;
      // Capped at what is buffered, so count_ cannot go negative and consumed_ counts only real
      // frames.
      const std::int64_t whole = std::min<std::int64_t>(frac_ >> kFracBits, count_);
      if (whole > 0) {
        read_ = static_cast<int>((read_ + whole) % capacity_);
        count_ -= static_cast<int>(whole);
        consumed_ += whole;
        frac_ -= whole << kFracBits;
        freed = true;
      }
    }
  }
  if (freed) space_.notify_all();
  return ended;
}

}  // namespace engine

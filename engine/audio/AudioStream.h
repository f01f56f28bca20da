#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound that arrives while it plays (a video's soundtrack, a long download): a producer
// thread writes interleaved float frames into a bounded buffer, and an AudioSource set to the
// stream pulls them as the mixer renders, at the source's pitch. When the buffer runs dry the
// source plays silence and waits, still playing, for more; the position counts only the frames
// consumed, so it never runs ahead of the sound. Finish() marks the end: once the rest has
// played, the source stops. Every call may come from any thread.
class AudioStream {
 public:
  // Bad arguments give nullptr and a log line.
  static std::shared_ptr<AudioStream> Create(std::string name, int channels, int frequency, int capacityFrames);

  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int capacityFrames() const { return capacity_; }

  // --- The producer.
  // Takes as many whole frames as there is room for, without waiting; returns how many. Takes
  // nothing once finished or closed (a trailing part frame is never taken).
  int Write(std::span<const float> interleaved);
  // Waits until at least `frames` (at most the capacity) are free. False when the time ran out
  // or the stream was closed first.
  bool WaitForSpace(int frames, std::chrono::milliseconds timeout);
  // No more frames will come.
  void Finish();
  // The consumer is done with it: writes are refused from now on and a waiting producer wakes,
  // so its thread can end.
  void Close();
  bool isClosed() const;

  // --- The consumer's view.
  // Frames the mixer has consumed, and as seconds.
  std::int64_t consumedFrames() const;
  double time() const;
  int bufferedFrames() const;
  // Output frames that found the buffer dry and played silence.
  std::int64_t underrunFrames() const;
  // Finished, and every frame consumed.
  bool ended() const;

 private:
  friend class AudioMixer;
  AudioStream(std::string name, int channels, int frequency, int capacityFrames);

  // Adds up to `frames` output frames into out (stereo), reading at `step` stream frames per
  // output frame (32.32 fixed point) with gain. Returns the output frame at which the stream
  // ended, or -1 while it goes on. The mixer calls it with its own lock held.
  int Mix(float* out, int frames, std::int64_t step, float gain);
  const float* FrameAt(int offset) const;  // offset frames after the read position; mutex_ held

  std::string name_;
  int channels_;
  int frequency_;
  int capacity_;

  mutable std::mutex mutex_;
  std::condition_variable space_;
  std::vector<float> ring_;
  int read_ = 0;   // ring frame of the current frame
  int count_ = 0;  // frames buffered
  std::int64_t frac_ = 0;  // position past the current frame, 32.32
  std::int64_t consumed_ = 0;
  std::int64_t underrun_ = 0;
  bool finished_ = false;
  bool closed_ = false;
};

}  // namespace engine

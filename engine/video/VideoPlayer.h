#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Object.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class AudioStream;
class RawImage;
class Texture2D;
class VideoStream;

// Plays one MP4 video into a RawImage. A decode thread fills a small queue of RGBA frames made
// once per video, and streams the sound (stretched to the speed, pitch kept) through the mixer.
// Each frame the player shows the latest frame that is due by its clock: on a real device the
// clock follows the sound that was heard, and the frame time while no sound flows; on the
// virtual device it is the frame time, which the sound there keeps exactly, and a step waits
// (bounded) for the due frame, so headless runs show the same frames every time.
class VideoPlayer : public Behaviour {
 public:
  static constexpr int kQueuedFrames = 4;
  // How long a virtual-device step waits for the decoder before showing what it has.
  static constexpr double kVirtualWait = 5.0;

  const char* TypeName() const override { return "VideoPlayer"; }
  ~VideoPlayer() override;

  // Where the frames are shown; the player gives it a texture of the video's size.
  void SetTargetRawImage(RawImage* image);
  RawImage* targetRawImage() const;

  // A new source; the last one stops. The file may still be arriving (VideoStream::Growing).
  void SetSource(std::shared_ptr<VideoStream> stream);
  void SetUrl(const std::filesystem::path& file);
  const std::shared_ptr<VideoStream>& source() const { return stream_; }

  // Opens the source on the decode thread; prepareCompleted fires once the header is read.
  void Prepare();
  // Prepares when needed, then plays from the current time.
  void Play();
  void Pause();
  // Back to the start and the source let go.
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return prepared_ && started_ && !playing_ && !ended_; }

  // Playback position in seconds; setting it seeks (the frame shown lands within one frame).
  double time() const { return clock_; }
  void SetTime(double seconds);
  // Index of the frame shown, -1 before the first one.
  std::int64_t frame() const { return frame_; }
  void SetFrame(std::int64_t frame);
  double frameRate() const { return info_.frameRate; }
  std::int64_t frameCount() const { return info_.frameCount; }
  double length() const { return info_.duration; }
  int width() const { return info_.width; }
  int height() const { return info_.height; }
  const Texture2D* texture() const { return texture_.get(); }

  float playbackSpeed() const { return speed_; }
  // 0.5 to 2; the sound keeps its pitch.
  void SetPlaybackSpeed(float speed);
  float volume() const { return volume_; }
  void SetVolume(float volume);

  Event<> prepareCompleted;
  Event<> started;
  // The last frame has been shown; raised once per playing through.
  Event<> loopPointReached;
  // The file could not be played (not MP4/H.264/AAC, too large, damaged, cut short).
  Event<std::string> errorReceived;

  void Update() override;
  void OnDestroy() override;

 private:
  struct Slot {
    std::vector<std::uint8_t> rgba;
    double time = 0;
  };

  void StartThread();
  void StopThread();
  void DecodeLoop(std::shared_ptr<VideoStream> stream, int soundRate);
  void SeekTo(double seconds);
  // A fresh sound stream for the sound from the current time on.
  void NewSound();
  // Writes a block of sound into the stream, waiting for room; false when a seek or stop came.
  bool WriteSound(std::unique_lock<std::mutex>& lock, std::span<const float> frames, std::uint64_t serial);
  // Takes the frames that are due by the clock and shows the last of them.
  void ShowDueFrame();
  bool virtualDevice() const;
  // The decoder waits for bytes of the file that have not arrived and has no frame left: the
  // clock stands still until they come.
  bool Buffering();
  // Waits (bounded) until done holds; false when it gave up.
  bool WaitForDecoder(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);

  Ref<RawImage> target_;
  std::shared_ptr<VideoStream> stream_;
  std::shared_ptr<Texture2D> texture_;
  VideoInfo info_;

  // Main thread.
  bool prepared_ = false;
  bool playing_ = false;
  bool wantPlay_ = false;
  bool started_ = false;
  bool ended_ = false;
  bool errorRaised_ = false;
  bool showNext_ = false;  // after a seek the first frame that comes is shown at once
  double clock_ = 0;
  std::int64_t frame_ = -1;
  float speed_ = 1.0f;
  float volume_ = 1.0f;

  std::unique_ptr<AudioSource> voice_;
  std::int64_t heard_ = 0;  // frames of the current sound stream consumed at the last update

  // Shared with the decode thread, under mutex_.
  std::shared_ptr<AudioStream> sound_;  // replaced at every seek: a stream does not rewind
  std::mutex mutex_;
  std::condition_variable wake_;    // the decoder: a free slot, a seek, stop
  std::condition_variable filled_;  // the main thread: a frame, the end, an error
  std::thread thread_;
  std::vector<Slot> slots_;
  std::deque<int> ready_;
  std::vector<int> free_;
  std::uint64_t serial_ = 0;  // grows with every seek; frames of an older serial are dropped
  std::optional<double> seekRequest_;
  double tempoRequest_ = 1.0;
  bool opened_ = false;
  bool atEnd_ = false;
  bool stop_ = false;
  std::string error_;
  VideoInfo sharedInfo_;
};

}  // namespace engine

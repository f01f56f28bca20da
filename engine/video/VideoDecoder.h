#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class VideoStream;

// What a video file holds, read from its header.
struct VideoInfo {
  int width = 0;
  int height = 0;
  double frameRate = 0;  // frames per second
  double duration = 0;   // seconds
  std::int64_t frameCount = 0;
  bool hasAudio = false;
};

// Demuxes and decodes one MP4 file with H.264 picture and AAC sound, on whatever thread calls it
// (the player's decode thread, or a benchmark). It reads only through its VideoStream: FFmpeg gets
// no protocol, and only the MP4 demuxer and the two decoders. Pictures come out as RGBA at their
// own size; sound as interleaved stereo float at the rate asked for, stretched to the tempo set
// with the voice's pitch kept.
class VideoDecoder {
 public:
  static constexpr int kMaxWidth = 1920;
  static constexpr int kMaxHeight = 1080;
  static constexpr double kMaxDuration = 4 * 3600.0;

  enum class Got { Picture, Sound, End, Error };

  explicit VideoDecoder(std::shared_ptr<VideoStream> stream, int soundRate = 48000);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Reads the header and opens the decoders; false with error() set when the file is not one it
  // takes (not MP4, other codecs, too large, too long, damaged).
  bool Open();
  const VideoInfo& info() const { return info_; }
  const std::string& error() const { return error_; }

  // Whether to decode the sound at all; off, Next never gives Sound.
  void SetSoundEnabled(bool on) { soundEnabled_ = on; }
  // Speed of the sound, 0.5 to 2; the picture times are not changed.
  void SetTempo(double tempo);

  // Decodes until a picture or a block of sound is ready, the file ends, or it fails.
  Got Next();
  // After Picture: its time in seconds, and the conversion into width * height * 4 bytes.
  double pictureTime() const { return pictureTime_; }
  void ConvertPicture(std::uint8_t* rgba);
  // After Sound: interleaved stereo frames and the time of the first of them in the video.
  std::span<const float> sound() const { return sound_; }
  double soundTime() const { return soundTime_; }

  // Goes to the key frame at or before `seconds`; the next pictures come from there.
  bool Seek(double seconds);

 private:
  struct Impl;
  bool Fail(std::string why);
  bool ReceivePicture();
  bool ReceiveSound();
  bool ResetTempo();
  bool PullTempo();

  std::shared_ptr<VideoStream> stream_;
  std::unique_ptr<Impl> impl_;
  VideoInfo info_;
  std::string error_;
  int soundRate_;
  bool soundEnabled_ = true;
  double tempo_ = 1.0;
  double pictureTime_ = 0;
  double soundTime_ = 0;
  std::vector<float> sound_;
  bool draining_ = false;
};

}  // namespace engine

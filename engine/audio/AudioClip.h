#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: interleaved float PCM. Its length, channel count and rate are fixed when it
// is made; only the sample values change (SetData, or a microphone recording into it). Sample data
// may be read by the audio thread while the main thread writes it, so access is locked.
class AudioClip {
 public:
  // A silent clip, as the microphone records into. Bad arguments give nullptr and a log line.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
  // A clip holding the given interleaved samples; nullptr and a log line when they do not fit.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                int frequency);
  // Decoding: nullptr and an error log line naming the clip when the bytes are not a sound.
  static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name);
  static std::shared_ptr<AudioClip> FromOgg(std::span<const std::uint8_t> bytes, std::string name);
  // WAV or Ogg Vorbis, told apart by content.
  static std::shared_ptr<AudioClip> FromBytes(std::span<const std::uint8_t> bytes, std::string name);
  // Reads and decodes a file; the clip is named after the file without its extension.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Seconds.
  float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Sample frames per channel.
  int samples() const { return samples_; }

  // Copies data.size() interleaved values starting at sample frame offsetSamples, wrapping to
  // the start past the end (as a looping recording is read). False for a negative offset.
  bool GetData(std::span<float> data, int offsetSamples) const;
  // Writes the same way, wrapping past the end.
  bool SetData(std::span<const float> data, int offsetSamples);

 private:
  friend class AudioMixer;
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

  std::string name_;
  int channels_;
  int frequency_;
  int samples_;
  mutable std::mutex mutex_;
  std::vector<float> data_;
};

}  // namespace engine

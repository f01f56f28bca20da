/*
 * Builds clips from silence, raw samples or encoded bytes, and copies sample values in and out of
 * them. Load feeds FromBytes, and the three decoding factories meet in FromDecoded, which hands
 * good PCM to FromSamples. Create and FromSamples both pass CheckLayout before they construct
 * anything, so a clip has at least one channel and one frame. GetData and SetData rely on that
 * when they take remainders, and both hold the clip's mutex while they copy.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioDecoder.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {

// Logs the first problem found and returns false. The channel test comes before the product below,
// which therefore multiplies two positive numbers in 64 bits. The limit on that product also keeps
// the frame count within the int that the constructor stores.
bool CheckLayout(const std::string& name, long long lengthSamples, int channels, int frequency) {
  std::string problem;
  if (channels < 1 || channels > AudioDecoder::kMaxChannels) problem = "unsupported channel count " + std::to_string(channels);
  else if (frequency < 1 || frequency > AudioDecoder::kMaxFrequency) problem = "unsupported frequency " + std::to_string(frequency);
  else if (lengthSamples <= 0) problem = "length must be positive";
  else if (static_cast<unsigned long long>(lengthSamples) * static_cast<unsigned long long>(channels) >
           AudioDecoder::kMaxTotalSamples)
    problem = "clip too long";
  if (problem.empty()) return true;
  Debug::LogError("AudioClip '" + name + "': " + problem);
  return false;
}

std::shared_ptr<AudioClip> FromDecoded(std::optional<DecodedAudio> decoded, const std::string& error,
                                       std::string name) {
  if (!decoded) {
    Debug::LogError("AudioClip '" + name + "': " + error);
    return nullptr;
  }
  return AudioClip::FromSamples(std::move(name), std::move(decoded->samples), decoded->channels, decoded->frequency);
}

}  // namespace

// Needs channels of at least 1, because it divides by it. samples_ is declared before data_ and so
// is computed while the parameter still holds the values that data_ then takes over.
AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      samples_(static_cast<int>(data.size() / static_cast<std::size_t>(channels))),
      data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  // Has to come before the allocation: a negative length cast to size_t would ask for an enormous
  // vector.
  if (!CheckLayout(name, lengthSamples, channels, frequency)) return nullptr;
  std::vector<float> data(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0f);
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
  // The channels >= 1 guard avoids a remainder by zero. A count below 1 goes on with zero frames,
  // and CheckLayout then reports the channel count as the problem.
  if (channels >= 1 && interleaved.size() % static_cast<std::size_t>(channels) != 0) {
    Debug::LogError("AudioClip '" + name + "': sample count is not a whole number of frames");
    return nullptr;
  }
  long long frames = channels >= 1 ? static_cast<long long>(interleaved.size() / static_cast<std::size_t>(channels)) : 0;
  if (!CheckLayout(name, frames, channels, frequency)) return nullptr;
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name) {
  std::string error;
  auto decoded = AudioDecoder::DecodeWav(bytes, error);
  return FromDecoded(std::move(decoded), error, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::span<const std::uint8_t> bytes, std::string name) {
  std::string error;
  auto decoded = AudioDecoder::DecodeOgg(bytes, error);
  return FromDecoded(std::move(decoded), error, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::span<const std::uint8_t> bytes, std::string name) {
  std::string error;
  auto decoded = AudioDecoder::Decode(bytes, error);
  return FromDecoded(std::move(decoded), error, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
  std::string name = path.stem().string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Debug::LogError("AudioClip '" + name + "': cannot open " + path.string());
    return nullptr;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Debug::LogError("AudioClip '" + name + "': cannot read " + path.string());
    return nullptr;
  }
  return FromBytes(bytes, std::move(name));
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
  if (offsetSamples < 0) {
    Debug::LogError("AudioClip '" + name_ + "': GetData with a negative offset");
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t total = data_.size();
  // The remainder is taken in frames and then scaled to values, so a read starts on a frame
  // boundary. In a stereo clip of 10 frames, offset 13 becomes frame 3, value index 6.
  std::size_t at = (static_cast<std::size_t>(offsetSamples) % static_cast<std::size_t>(samples_)) *
                   static_cast<std::size_t>(channels_);
  std::size_t done = 0;
  while (done < data.size()) {
    // Each turn copies up to the end of the clip or of the request, whichever is nearer. A request
    // longer than the clip gets it repeated.
    std::size_t n = std::min(data.size() - done, total - at);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(at), n, data.begin() + static_cast<std::ptrdiff_t>(done));
    done += n;
    at = 0;
  }
  return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
  if (offsetSamples < 0) {
    Debug::LogError("AudioClip '" + name_ + "': SetData with a negative offset");
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t total = data_.size();
  // Writing more than the clip holds wraps over itself; only the last lap survives.
  std::size_t skip = data.size() > total ? data.size() - total : 0;
  // The start moves on by the skipped values, so the rest land where a full write would have left
  // them. With 8 values in the clip, 20 to write and offset 0, skip is 12 and writing starts at
  // index 4: source values 12 to 15 go to 4 to 7, then 16 to 19 to 0 to 3.
  std::size_t at = ((static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_)) + skip) % total;
  std::size_t done = skip;
  while (done < data.size()) {
    std::size_t n = std::min(data.size() - done, total - at);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(done), n, data_.begin() + static_cast<std::ptrdiff_t>(at));
    done += n;
    at = 0;
  }
  return true;
}

}  // namespace engine

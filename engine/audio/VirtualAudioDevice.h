#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// The headless output: each Advance(dt) renders exactly the frames that dt covers at the output
// rate (the fraction carried over), so positions move by dt × pitch, the same on every run.
// Tests may keep the rendered frames to check what was heard.
class VirtualAudioDevice : public AudioDevice {
 public:
  static constexpr int kDefaultRate = 48000;
  // Captured frames beyond this are dropped (a minute at the default rate).
  static constexpr std::size_t kCaptureLimit = std::size_t{kDefaultRate} * 60 * AudioMixer::kOutputChannels;

  explicit VirtualAudioDevice(std::shared_ptr<AudioMixer> mixer, int outputRate = kDefaultRate);

  std::string Name() const override { return "virtual"; }
  bool IsVirtual() const override { return true; }
  void Advance(double dt) override;

  int outputRate() const { return rate_; }
  // Seconds advanced so far.
  double time() const { return elapsed_; }

  // Keeps every rendered frame (interleaved stereo) from now on, up to kCaptureLimit values.
  void StartCapture();
  void StopCapture();
  bool capturing() const { return capturing_; }
  const std::vector<float>& captured() const { return captured_; }
  // Hands over what was captured and empties the buffer; capturing goes on.
  std::vector<float> TakeCaptured();

  // Raises the audio-configuration-changed event as a plugged or unplugged headset would.
  void SimulateConfigurationChange(bool deviceWasChanged);

 private:
  std::shared_ptr<AudioMixer> mixer_;
  int rate_;
  double elapsed_ = 0;
  std::uint64_t rendered_ = 0;
  bool capturing_ = false;
  std::vector<float> captured_;
  std::vector<float> scratch_;
};

}  // namespace engine

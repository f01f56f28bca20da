#include "engine/audio/VirtualAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

VirtualAudioDevice::VirtualAudioDevice(std::shared_ptr<AudioMixer> mixer, int outputRate)
    : mixer_(std::move(mixer)), rate_(outputRate > 0 ? outputRate : kDefaultRate) {
  mixer_->SetOutputRate(rate_);
}

void VirtualAudioDevice::Advance(double dt) {
  if (!std::isfinite(dt) || dt <= 0) return;
  elapsed_ += dt;
  // Counting from the total elapsed time, not adding per-frame counts, keeps rounding from drifting;
  // the small bias absorbs floating error in sums such as 0.1 + 0.2.
  auto target = static_cast<std::uint64_t>(std::floor(elapsed_ * rate_ + 1e-6));
  if (target <= rendered_) return;
  std::uint64_t remaining = target - rendered_;
  rendered_ = target;
  constexpr int kChunk = 1024;
  scratch_.resize(static_cast<std::size_t>(kChunk) * AudioMixer::kOutputChannels);
  while (remaining > 0) {
    int frames = static_cast<int>(std::min<std::uint64_t>(remaining, kChunk));
    mixer_->Render(scratch_.data(), frames);
    remaining -= static_cast<std::uint64_t>(frames);
    if (capturing_) {
      std::size_t n = std::min(static_cast<std::size_t>(frames) * AudioMixer::kOutputChannels,
                               kCaptureLimit - std::min(kCaptureLimit, captured_.size()));
      captured_.insert(captured_.end(), scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
}

void VirtualAudioDevice::StartCapture() { capturing_ = true; }
void VirtualAudioDevice::StopCapture() { capturing_ = false; }

std::vector<float> VirtualAudioDevice::TakeCaptured() {
  std::vector<float> out;
  out.swap(captured_);
  return out;
}

void VirtualAudioDevice::SimulateConfigurationChange(bool deviceWasChanged) {
  if (onConfigurationChanged) onConfigurationChanged(deviceWasChanged);
}

}  // namespace engine

#include "engine/audio/VirtualMicrophone.h"

#include <algorithm>
#include <cmath>

namespace engine {

VirtualMicrophone::VirtualMicrophone() : devices_{kDefaultDevice} {}

void VirtualMicrophone::SetDevices(std::vector<std::string> names) {
  devices_ = std::move(names);
  std::string current = recordingDevice();
  if (captureOpen() && std::find(devices_.begin(), devices_.end(), current) == devices_.end()) End(current);
}

int VirtualMicrophone::Feed(std::span<const float> samples) {
  constexpr std::size_t kMaxChunk = 1 << 30;
  return Write(samples.data(), static_cast<int>(std::min(samples.size(), kMaxChunk)));
}

bool VirtualMicrophone::OpenCapture(const std::string&, int, std::string&) {
  owed_ = 0;
  return true;
}

void VirtualMicrophone::CloseCapture() {}

void VirtualMicrophone::Advance(double dt) {
  Microphone::Advance(dt);
  int frequency = recordingFrequency();
  if (!autoFeed_ || frequency == 0 || !std::isfinite(dt) || dt <= 0) return;
  owed_ += dt * frequency;
  auto n = static_cast<std::size_t>(std::floor(owed_ + 1e-6));
  owed_ -= static_cast<double>(n);
  if (n == 0) return;
  silence_.assign(n, 0.0f);
  Feed(silence_);
}

}  // namespace engine

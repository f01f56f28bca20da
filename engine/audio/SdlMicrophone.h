#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Microphone.h"

namespace engine {

// Records from SDL capture devices; SDL's audio thread writes the samples as they arrive.
class SdlMicrophone : public Microphone {
 public:
  SdlMicrophone();
  ~SdlMicrophone() override;

  // False when SDL audio could not start; the microphone then lists no devices.
  bool available() const { return subsystem_; }
  std::vector<std::string> devices() const override;
  // Ends the recording when the removed device is the one recording.
  void HandleDeviceRemoved(std::uint32_t deviceId);
  std::uint32_t deviceId() const { return device_; }

 protected:
  // "" is SDL's default capture device, kept as "" since SDL does not say which device it is.
  bool ResolveDevice(const std::string& requested, std::string& resolved) const override;
  bool OpenCapture(const std::string& device, int frequency, std::string& error) override;
  void CloseCapture() override;

 private:
  static void Callback(void* self, std::uint8_t* stream, int len);

  bool subsystem_ = false;
  std::uint32_t device_ = 0;
};

}  // namespace engine

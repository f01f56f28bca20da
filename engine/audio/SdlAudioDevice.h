#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// The real output: SDL's audio thread pulls the mix, so positions follow what was really played.
class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the default output device and starts it; nullptr and the reason when that fails.
  static std::unique_ptr<SdlAudioDevice> Open(std::shared_ptr<AudioMixer> mixer, std::string& error);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  std::string Name() const override;
  bool IsVirtual() const override { return false; }
  void Advance(double) override {}

  // Closes and opens the default device again, as after a device was plugged in or removed.
  // False (device closed) when no device opens.
  bool Reopen(std::string& error);
  std::uint32_t deviceId() const { return device_; }
  int outputRate() const { return rate_; }

 private:
  explicit SdlAudioDevice(std::shared_ptr<AudioMixer> mixer);
  bool OpenDefault(std::string& error);
  void Close();
  static void Callback(void* self, std::uint8_t* stream, int len);

  std::shared_ptr<AudioMixer> mixer_;
  bool subsystem_ = false;
  std::uint32_t device_ = 0;
  int rate_ = 0;
};

}  // namespace engine

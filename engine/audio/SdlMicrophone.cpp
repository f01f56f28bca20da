#include "engine/audio/SdlMicrophone.h"

#include <SDL.h>

#include <algorithm>

#include "engine/runtime/Debug.h"

namespace engine {

SdlMicrophone::SdlMicrophone() {
  subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (subsystem_) SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
}

SdlMicrophone::~SdlMicrophone() {
  CloseCapture();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlMicrophone::devices() const {
  std::vector<std::string> names;
  if (!subsystem_) return names;
  int n = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < n; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 1);
    if (name) names.emplace_back(name);
  }
  return names;
}

bool SdlMicrophone::ResolveDevice(const std::string& requested, std::string& resolved) const {
  if (!subsystem_) return false;
  if (requested.empty()) {
    // A count of -1 means SDL cannot list devices but may still open the default one.
    if (SDL_GetNumAudioDevices(1) == 0) return false;
    resolved.clear();
    return true;
  }
  auto names = devices();
  if (std::find(names.begin(), names.end(), requested) == names.end()) return false;
  resolved = requested;
  return true;
}

bool SdlMicrophone::OpenCapture(const std::string& device, int frequency, std::string& error) {
  SDL_AudioSpec want{};
  want.freq = frequency;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlMicrophone::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts whatever the hardware gives into the clip's own format.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 1, &want, &have, 0);
  if (id == 0) {
    error = SDL_GetError();
    return false;
  }
  device_ = id;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void SdlMicrophone::CloseCapture() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
}

void SdlMicrophone::HandleDeviceRemoved(std::uint32_t deviceId) {
  if (deviceId == 0 || deviceId != device_) return;
  Debug::LogWarning("Microphone: the recording device was removed; recording ended");
  End(recordingDevice());
}

void SdlMicrophone::Callback(void* self, std::uint8_t* stream, int len) {
  auto* mic = static_cast<SdlMicrophone*>(self);
  mic->Write(reinterpret_cast<const float*>(stream), len / static_cast<int>(sizeof(float)));
}

}  // namespace engine

#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

namespace engine {

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::shared_ptr<AudioMixer> mixer, std::string& error) {
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(mixer)));
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  device->subsystem_ = true;
  // SDL announces every device present at start-up as "added"; those are no configuration change.
  SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
  if (!device->OpenDefault(error)) return nullptr;
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Close();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::Name() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string("SDL ") + (driver ? driver : "(none)");
}

bool SdlAudioDevice::OpenDefault(std::string& error) {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kOutputChannels;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Taking the device's own rate spares a second resampling inside SDL; format and channels are
  // converted by SDL when the device differs.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) {
    error = std::string("SDL audio output: ") + SDL_GetError();
    return false;
  }
  // The callback reads rate_ only through the mixer, which gets it before the device starts.
  rate_ = have.freq;
  mixer_->SetOutputRate(rate_);
  device_ = id;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void SdlAudioDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
  }
}

bool SdlAudioDevice::Reopen(std::string& error) {
  Close();
  return OpenDefault(error);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int len) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  int frames = len / static_cast<int>(sizeof(float) * AudioMixer::kOutputChannels);
  device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine

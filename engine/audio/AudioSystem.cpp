/*
 * Builds the mixer, output device and microphone as one set and keeps them running through the
 * engine's audio phase. The base pointers own the devices; the typed raw pointers beside them are
 * views for calls particular to one kind, and have to change whenever the owner does. If SDL
 * output cannot open, at the start or after a device change, the virtual device takes over on the
 * same mixer, so sources keep their state.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <string>

#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/SdlMicrophone.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/Engine.h"

namespace engine {

// An engine's audio: setting it adds its advance to the audio phase of that engine's frame.
AudioSystem& Engine::audio() {
  if (!audio_) SetAudio(AudioSystem::CreateVirtual());
  return *audio_;
}

void Engine::SetAudio(std::unique_ptr<AudioSystem> audio) {
  audio_ = std::move(audio);
  // Registered once. The callback looks up audio_ on each frame, so replacing the audio system
  // needs no second registration, and a null one is skipped.
  if (!audioSystem_) {
    audioSystem_ = AddSystem(FramePhase::Audio, [this](double dt) {
      if (audio_) audio_->Advance(dt);
    });
  }
}

AudioSystem::AudioSystem() : mixer_(std::make_shared<AudioMixer>()) {}

AudioSystem::~AudioSystem() {
  // Stop the audio threads before the parts they touch go away.
  microphone_.reset();
  device_.reset();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateVirtual(int outputRate) {
  std::unique_ptr<AudioSystem> system(new AudioSystem());
  // Set before UseVirtualDevice, which reads it; a rate of zero or less takes the default.
  system->virtualRate_ = outputRate > 0 ? outputRate : VirtualAudioDevice::kDefaultRate;
  system->UseVirtualDevice();
  auto mic = std::make_unique<VirtualMicrophone>();
  system->virtualMicrophone_ = mic.get();
  system->microphone_ = std::move(mic);
  return system;
}

std::unique_ptr<AudioSystem> AudioSystem::CreateSdl() {
  std::unique_ptr<AudioSystem> system(new AudioSystem());
  std::string error;
  auto device = SdlAudioDevice::Open(system->mixer_, error);
  if (device) {
    system->sdlDevice_ = device.get();
    system->SetDevice(std::move(device));
  } else {
    Debug::LogWarning("Audio: " + error + "; playing on the virtual device");
    system->UseVirtualDevice();
  }
  auto mic = std::make_unique<SdlMicrophone>();
  system->sdlMicrophone_ = mic.get();
  system->microphone_ = std::move(mic);
  return system;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  device_ = std::move(device);
  device_->onConfigurationChanged = [this](bool changed) { OnAudioConfigurationChanged.Invoke(changed); };
}

void AudioSystem::UseVirtualDevice() {
  auto device = std::make_unique<VirtualAudioDevice>(mixer_, virtualRate_);
  virtualDevice_ = device.get();
  // Cleared before SetDevice, whose assignment destroys the SDL device this pointer may refer to.
  sdlDevice_ = nullptr;
  SetDevice(std::move(device));
}

void AudioSystem::Advance(double dt) {
  // Neither pointer is checked: both factories fill them before handing the system out.
  device_->Advance(dt);
  microphone_->Advance(dt);
}

bool AudioSystem::HandleSdlEvent(const SDL_Event& event) {
  if (event.type != SDL_AUDIODEVICEADDED && event.type != SDL_AUDIODEVICEREMOVED) return false;
  const SDL_AudioDeviceEvent& e = event.adevice;
  if (e.iscapture) {
    if (event.type == SDL_AUDIODEVICEREMOVED && sdlMicrophone_) sdlMicrophone_->HandleDeviceRemoved(e.which);
    return true;
  }
  // The virtual device hears no hardware; a removal names an opened device, so one not ours is
  // none of our business.
  if (!sdlDevice_) return true;
  // Only a removal is compared by id, because SDL gives an added device's index in this field, not
  // the id of an opened one.
  if (event.type == SDL_AUDIODEVICEREMOVED && e.which != sdlDevice_->deviceId()) return true;
  std::string error;
  if (!sdlDevice_->Reopen(error)) {
    Debug::LogWarning("Audio: " + error + "; playing on the virtual device");
    UseVirtualDevice();
  }
  // Raised after a reopen or a fallback alike, once the device is settled, so handlers see the one
  // now in use.
  OnAudioConfigurationChanged.Invoke(true);
  return true;
}

}  // namespace engine

#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Microphone.h"
#include "engine/runtime/Event.h"

union SDL_Event;

namespace engine {

class SdlAudioDevice;
class SdlMicrophone;
class VirtualAudioDevice;
class VirtualMicrophone;

// The engine's audio: one mixer, the output device it plays through and the microphone. The frame
// loop calls Advance(dt) once per frame; the window's event pump hands SDL audio device events to
// HandleSdlEvent.
class AudioSystem {
 public:
  // Headless: virtual output (positions move only with Advance) and a virtual microphone with
  // one device.
  static std::unique_ptr<AudioSystem> CreateVirtual(int outputRate = 48000);
  // SDL output and SDL capture. Without an output device it falls back to the virtual device,
  // saying so in one log line; without SDL audio at all the microphone lists no devices.
  static std::unique_ptr<AudioSystem> CreateSdl();

  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Once per frame, main thread.
  void Advance(double dt);

  // Takes SDL_AUDIODEVICEADDED / SDL_AUDIODEVICEREMOVED: an output device coming or going reopens
  // the default output and raises OnAudioConfigurationChanged(true); a recording device that goes
  // away ends its recording. Returns whether the event was an audio device event.
  bool HandleSdlEvent(const SDL_Event& event);

  // The output configuration changed, e.g. headphones were plugged in or pulled out.
  Event<bool /*deviceWasChanged*/> OnAudioConfigurationChanged;

  AudioMixer& mixer() { return *mixer_; }
  const std::shared_ptr<AudioMixer>& mixerHandle() const { return mixer_; }
  AudioDevice& device() { return *device_; }
  Microphone& microphone() { return *microphone_; }
  // The virtual faces, or nullptr when the real ones are in use.
  VirtualAudioDevice* virtualDevice() { return virtualDevice_; }
  VirtualMicrophone* virtualMicrophone() { return virtualMicrophone_; }

 private:
  AudioSystem();
  void SetDevice(std::unique_ptr<AudioDevice> device);
  void UseVirtualDevice();

  std::shared_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::unique_ptr<Microphone> microphone_;
  VirtualAudioDevice* virtualDevice_ = nullptr;
  SdlAudioDevice* sdlDevice_ = nullptr;
  VirtualMicrophone* virtualMicrophone_ = nullptr;
  SdlMicrophone* sdlMicrophone_ = nullptr;
  int virtualRate_ = 48000;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/runtime/Event.h"

namespace engine {

// Where the mix goes. A device pulls frames from the mixer; how often decides how the sources move.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual std::string Name() const = 0;
  // True for the headless device whose positions advance only with Advance.
  virtual bool IsVirtual() const = 0;
  // Called once per engine frame on the main thread.
  virtual void Advance(double dt) = 0;

  // Set by the audio system; the device calls it when the output configuration changed.
  Action<bool /*deviceWasChanged*/> onConfigurationChanged;
};

}  // namespace engine

#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/audio/Microphone.h"

namespace engine {

// A microphone that hears only what tests feed it. It starts with one device; tests may take it
// away (no microphone) or name others.
class VirtualMicrophone : public Microphone {
 public:
  static constexpr const char* kDefaultDevice = "Virtual Microphone";

  VirtualMicrophone();

  std::vector<std::string> devices() const override { return devices_; }
  // A running recording whose device is no longer listed ends.
  void SetDevices(std::vector<std::string> names);

  // Records the samples into the running recording; returns how many were kept (0 when not
  // recording, fewer when a one-off recording filled up).
  int Feed(std::span<const float> samples);
  // When on, each Advance(dt) feeds dt worth of silence at the recording's frequency, so a
  // recording fills with time as a real one does.
  void SetAutoFeed(bool on) { autoFeed_ = on; }

  void Advance(double dt) override;

 protected:
  bool OpenCapture(const std::string& device, int frequency, std::string& error) override;
  void CloseCapture() override;

 private:
  std::vector<std::string> devices_;
  bool autoFeed_ = false;
  double owed_ = 0;  // fraction of a sample carried between frames
  std::vector<float> silence_;
};

}  // namespace engine

/*
 * Records from a capture device into an AudioClip, with opening and closing the hardware left to
 * the subclass. Start sets up the recording and opens the capture, Write fills the clip as samples
 * arrive, and End or Advance closes it again. mutex_ guards the recording state that Write shares
 * with the control calls; captureOpen_ is used outside it and belongs to the thread that makes
 * those calls.
 */
#include "engine/audio/Microphone.h"

#include <algorithm>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Debug.h"

namespace engine {

Microphone::~Microphone() = default;

// An empty request means the first listed device; a named one must match exactly. On false,
// resolved is left untouched.
bool Microphone::ResolveDevice(const std::string& requested, std::string& resolved) const {
  auto names = devices();
  if (names.empty()) return false;
  if (requested.empty()) {
    resolved = names.front();
    return true;
  }
  if (std::find(names.begin(), names.end(), requested) == names.end()) return false;
  resolved = requested;
  return true;
}

// Unlike ResolveDevice, does not check a given name against the list, so a recording can still be
// ended by name after its device has gone.
std::string Microphone::Resolved(const std::string& deviceName) const {
  std::string resolved;
  if (!deviceName.empty() || !ResolveDevice(deviceName, resolved)) return deviceName;
  return resolved;
}

std::shared_ptr<AudioClip> Microphone::Start(const std::string& deviceName, bool loop, int lengthSec, int frequency) {
  if (lengthSec <= 0 || lengthSec > kMaxLengthSec) {
    Debug::LogError("Microphone: length of " + std::to_string(lengthSec) + " seconds is out of range");
    return nullptr;
  }
  if (frequency <= 0 || frequency > 192000) {
    Debug::LogError("Microphone: frequency " + std::to_string(frequency) + " is out of range");
    return nullptr;
  }
  std::string device;
  if (!ResolveDevice(deviceName, device)) {
    Debug::LogError(deviceName.empty() ? std::string("Microphone: no recording device")
                                       : "Microphone: no recording device named '" + deviceName + "'");
    return nullptr;
  }
  // Reached only after the arguments pass, so a bad call leaves a running recording alone.
  // recording_ goes false first to make Write refuse samples, and the lock is dropped before
  // CloseCapture: a close that waits for the capture thread would hang if that thread were waiting
  // for mutex_ in Write.
  if (captureOpen_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      recording_ = false;
    }
    CloseCapture();
    captureOpen_ = false;
  }
  auto clip = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency);
  if (!clip) return nullptr;
  {
    // Everything is in place before the capture opens, since samples may arrive at once; a failed
    // open undoes it below.
    std::lock_guard<std::mutex> lock(mutex_);
    clip_ = clip;
    device_ = device;
    loop_ = loop;
    position_ = 0;
    frequency_ = frequency;
    recording_ = true;
  }
  std::string error;
  if (!OpenCapture(device, frequency, error)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      recording_ = false;
      clip_.reset();
    }
    Debug::LogError("Microphone: cannot record from '" + device + "': " + error);
    return nullptr;
  }
  captureOpen_ = true;
  return clip;
}

void Microphone::End(const std::string& deviceName) {
  if (!captureOpen_) return;
  std::string name = Resolved(deviceName);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A finished one-off recording is no longer recording, but its device may still be open.
    if (name != device_) return;
    recording_ = false;
  }
  CloseCapture();
  captureOpen_ = false;
}

// A named device is compared as it is, without a copy: streamers ask every frame.
bool Microphone::IsRecording(const std::string& deviceName) const {
  const std::string resolved = deviceName.empty() ? Resolved(deviceName) : std::string();
  const std::string& name = deviceName.empty() ? resolved : deviceName;
  std::lock_guard<std::mutex> lock(mutex_);
  return recording_ && name == device_;
}

// 0 also comes back when nothing is recording, and just after a looping clip wraps, so pair it
// with IsRecording.
int Microphone::GetPosition(const std::string& deviceName) const {
  const std::string resolved = deviceName.empty() ? Resolved(deviceName) : std::string();
  const std::string& name = deviceName.empty() ? resolved : deviceName;
  std::lock_guard<std::mutex> lock(mutex_);
  return recording_ && name == device_ ? position_ : 0;
}

// Still names the last device after its recording has ended, whereas recordingFrequency drops to
// 0.
std::string Microphone::recordingDevice() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_;
}

// Can stay true after IsRecording turns false, until Advance or End closes the device.
bool Microphone::captureOpen() const { return captureOpen_; }

int Microphone::recordingFrequency() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return recording_ ? frequency_ : 0;
}

void Microphone::Advance(double) {
  bool finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished = captureOpen_ && !recording_;
  }
  // A one-off recording that filled its clip releases the device here, off the capture thread.
  if (finished) {
    CloseCapture();
    captureOpen_ = false;
  }
}

int Microphone::Write(const float* samples, int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!recording_ || !clip_ || count <= 0) return 0;
  int length = clip_->samples();
  int kept = 0;
  // Splits the input at the end of the clip. With 100 samples, position 90 and 30 arriving, a
  // looping recording writes 10 at 90 and 20 at 0, ending at position 20; a one-off keeps 10,
  // stops and returns 10. Resetting the position at the end keeps it below length, so each pass
  // makes progress.
  while (kept < count && recording_) {
    int n = std::min(count - kept, length - position_);
    clip_->SetData(std::span<const float>(samples + kept, static_cast<std::size_t>(n)), position_);
    kept += n;
    position_ += n;
    if (position_ >= length) {
      position_ = 0;
      if (!loop_) recording_ = false;
    }
  }
  return kept;
}

}  // namespace engine

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// Records from an input device into a clip, as a ring buffer: the clip is made at Start with room
// for lengthSec seconds of mono samples, the recording writes on from the position, and with loop
// the position wraps to 0 at the end and overwrites; without loop the recording ends when the clip
// is full. One recording at a time; starting another ends the running one.
//
// A device name of "" means the default device. Main thread, except that a capture device's thread
// writes samples through Write.
class Microphone {
 public:
  static constexpr int kMaxLengthSec = 3600;

  virtual ~Microphone();
  Microphone(const Microphone&) = delete;
  Microphone& operator=(const Microphone&) = delete;

  virtual std::vector<std::string> devices() const = 0;

  // The clip the recording fills (named "Microphone", one channel); nullptr and a log line when
  // the device does not exist or cannot be opened, or the length or frequency is out of range.
  std::shared_ptr<AudioClip> Start(const std::string& deviceName, bool loop, int lengthSec, int frequency);
  void End(const std::string& deviceName);
  bool IsRecording(const std::string& deviceName) const;
  // The next sample the recording writes; 0 when the device is not recording.
  int GetPosition(const std::string& deviceName) const;
  // The device the last Start opened, as it was resolved then ("" where the platform opens its
  // default device without a name). Asking by this name, as a streamer does every frame, needs
  // no lookup of the device list.
  std::string recordingDevice() const;

  // Called once per engine frame on the main thread.
  virtual void Advance(double dt);

 protected:
  Microphone() = default;

  // The device a request names, "" becoming the default device's name where it has one; false
  // when there is no such device. Not called with mutex_ held.
  virtual bool ResolveDevice(const std::string& requested, std::string& resolved) const;
  // Starts delivering samples into Write; Write may run before this returns.
  virtual bool OpenCapture(const std::string& device, int frequency, std::string& error) = 0;
  // Stops delivery; after it returns Write is no longer called. Never called with mutex_ held.
  virtual void CloseCapture() = 0;

  // Appends recorded samples; any thread. Returns how many were kept.
  int Write(const float* samples, int count);
  // The frequency of the running recording, 0 when none.
  int recordingFrequency() const;
  bool captureOpen() const;

 private:
  std::string Resolved(const std::string& deviceName) const;

  mutable std::mutex mutex_;
  std::shared_ptr<AudioClip> clip_;
  std::string device_;
  bool recording_ = false;
  bool captureOpen_ = false;  // main thread only
  bool loop_ = false;
  int position_ = 0;
  int frequency_ = 0;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A component that native code can reach by its object's name and a method name.
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // Runs the named method with its one text argument; false when there is no such method.
  virtual bool ReceiveMessage(std::string_view method, const std::string& arg) = 0;
};

// Messages from native code to game objects by name, as a phone's engine delivers them: sent
// from any thread, delivered later on the main thread to the active object of that name.
class NativeMessages {
 public:
  static void Send(std::string objectName, std::string method, std::string arg);
  // Main thread: delivers the messages sent so far, in order, to every receiver component on
  // the named object until one takes the method. A message nobody takes is logged as a warning
  // and dropped. Returns how many were delivered.
  static std::size_t Deliver();
  static std::size_t Pending();
  static void Clear();
};

}  // namespace platform

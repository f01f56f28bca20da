#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/runtime/Event.h"

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

const char* LogTypeName(LogType type);

// The engine log. Messages from the main thread reach the receivers at once; messages from other
// threads are queued and delivered on the main thread by Flush (the engine calls it every frame).
class Debug {
 public:
  using Receiver = Event<const std::string& /*condition*/, const std::string& /*stacktrace*/, LogType>;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogException(const std::exception& e);
  static void LogException(std::exception_ptr e);
  static void Write(LogType type, std::string_view message, std::string_view stacktrace = {});

  static Receiver& logMessageReceived();

  // Delivers messages queued from other threads. Main thread only.
  static void Flush();
  // The thread whose logs are delivered at once; the engine sets it when it is created.
  static void SetMainThread();
  static bool IsMainThread();
  // Whether messages are also printed to standard error (on by default).
  static void SetEcho(bool echo);
  static void SetEchoMinimum(LogType least);  // Log prints everything, Warning hides plain logs
};

// Runs fn, logging any exception at the Exception level instead of letting it escape.
template <class Fn>
void Guarded(Fn&& fn) noexcept {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

}  // namespace engine

/*
 * Subscribes to the engine's log event on construction and unsubscribes on destruction, storing
 * each line so that a test can search or count what was logged in between.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Debug.h"

namespace engine::testing {

// Collects log lines for the lifetime of the object.
class LogCapture {
 public:
  struct Line {
    std::string text;
    LogType type;
  };

  LogCapture() {
    token_ = Debug::logMessageReceived().Add(
        [this](const std::string& text, const std::string&, LogType type) { lines.push_back({text, type}); });
  }
  ~LogCapture() { Debug::logMessageReceived().Remove(token_); }
  // The registered handler holds this object's address, so a copy would receive no lines of its
  // own, yet remove the original's token when destroyed.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int Count(LogType type) const {
    int n = 0;
    for (const auto& l : lines) n += l.type == type;
    return n;
  }
  bool Contains(const std::string& part) const {
    for (const auto& l : lines)
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<Line> lines;

 private:
  Debug::Receiver::Token token_ = 0;
};

}  // namespace engine::testing

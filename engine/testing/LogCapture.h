/*
 * Keeps the type and text of each log message in order of arrival, so that a test can search,
 * count or clear them; the stack trace is received but not stored.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Debug.h"

namespace engine::testing {

// Collects engine log lines while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  struct Line {
    LogType type;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view fragment, LogType type) const;
  bool Contains(std::string_view fragment) const;
  int Count(LogType type) const;
  void Clear() { lines_.clear(); }

 private:
  void OnLog(const std::string& condition, const std::string& stacktrace, LogType type);
  std::vector<Line> lines_;
};

}  // namespace engine::testing

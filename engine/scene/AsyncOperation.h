#pragma once

#include <string>

#include "engine/runtime/Event.h"

namespace engine {

// Work that completes over frames (a scene load). Poll isDone, or wait for completed.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  // 0 until the work is done, then 1.
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // Empty when the work succeeded.
  const std::string& error() const { return error_; }
  // Told once, when the operation is done.
  Event<AsyncOperation&>& completed() { return completed_; }

  // Marks the operation done, by the code doing the work; later calls do nothing.
  void Finish(std::string error = {});

 private:
  bool done_ = false;
  std::string error_;
  Event<AsyncOperation&> completed_;
};

}  // namespace engine

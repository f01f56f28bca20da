#pragma once

#include <cstdint>

#include "engine/runtime/DateTime.h"

namespace engine {

// Measures time on the running engine's unscaled frame clock: it counts the frame time that
// passes while it runs (so a stepped test clock drives it exactly), and is unaffected by
// timeScale. Stopping keeps what it counted; starting again continues from there.
class Stopwatch {
 public:
  static Stopwatch StartNew();

  // Starting a running stopwatch or stopping a stopped one changes nothing.
  void Start();
  void Stop();
  // Stops and forgets what was counted.
  void Reset();
  // Reset, then Start.
  void Restart();

  bool IsRunning() const { return running_; }
  // Rounded to the 100 ns tick, so whole frames add up to whole values.
  TimeSpan Elapsed() const;
  std::int64_t ElapsedMilliseconds() const;

 private:
  double counted_ = 0;    // seconds of the finished runs
  double startedAt_ = 0;  // the clock when the current run began
  bool running_ = false;
};

}  // namespace engine

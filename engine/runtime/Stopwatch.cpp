/*
 * Sums the finished runs in counted_ and adds the open run, measured from startedAt_, only when
 * read.
 */
#include "engine/runtime/Stopwatch.h"

#include "engine/runtime/Time.h"

namespace engine {

Stopwatch Stopwatch::StartNew() {
  Stopwatch s;
  s.Start();
  return s;
}

void Stopwatch::Start() {
  // Returning here keeps startedAt_, so a second Start does not lose the time of the run under
  // way.
  if (running_) return;
  startedAt_ = Time::unscaledTime();
  running_ = true;
}

void Stopwatch::Stop() {
  if (!running_) return;
  counted_ += Time::unscaledTime() - startedAt_;
  running_ = false;
}

void Stopwatch::Reset() {
  counted_ = 0;
  running_ = false;
}

void Stopwatch::Restart() {
  Reset();
  Start();
}

TimeSpan Stopwatch::Elapsed() const {
  double seconds = counted_ + (running_ ? Time::unscaledTime() - startedAt_ : 0.0);
  // A clock of another (later) engine may stand behind the one it started on.
  return TimeSpan::FromSeconds(seconds > 0 ? seconds : 0.0);
}

// The part below a millisecond is dropped: 1.9996 s gives 1999.
std::int64_t Stopwatch::ElapsedMilliseconds() const { return Elapsed().Ticks() / TimeSpan::TicksPerMillisecond; }

}  // namespace engine

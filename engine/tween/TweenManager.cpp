/*
 * Moves the running tweens forward: Step gives each one its frame time, Advance takes it through
 * delay, start, cycles and end, Progress turns time into eased progress, and Write hands that to
 * the tween's driver. The `done` flag is the shared signal: a finished, killed or orphaned tween
 * is only flagged, and the lists are swept when no step is running. While stepping_ is set, new
 * tweens wait in added_, so tweens_ neither grows nor shrinks under the loop.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/runtime/Debug.h"
#include "engine/tween/PerEngine.h"

namespace engine {
namespace {

// Frame times are sums of many small steps; this keeps 15 steps of 1/60 s a full 0.25 s.
constexpr double kEps = 1e-6;

void Call(const std::function<void()>& fn) {
  if (fn) Guarded(fn);
}

}  // namespace

// Only sets the flag: no end value is written and no OnComplete runs. Handles share the cores and
// read `done` in IsActive.
TweenManager::~TweenManager() {
  for (auto& c : tweens_) c->done = true;
  for (auto& c : added_) c->done = true;
}

TweenManager& TweenManager::Get() { return PerEngine<TweenManager>::Get(); }
TweenManager* TweenManager::Find() { return PerEngine<TweenManager>::Find(); }

void TweenManager::Add(const std::shared_ptr<detail::TweenCore>& core) {
  (stepping_ ? added_ : tweens_).push_back(core);
}

// A tween without a targetLife is never orphaned; it runs until it ends or is killed.
bool TweenManager::TargetGone(const detail::TweenCore& core) {
  return core.targetLife && !core.targetLife->alive;
}

// A null target matches nothing, so tweens without a target cannot be picked out by passing null.
bool TweenManager::Matches(const detail::TweenCore& core, const Object* target) {
  return target && !core.done && (core.target == target || core.targetOwner == target);
}

// Odd Yoyo cycles run backwards before easing: 0.1 s into cycle 1 of a 0.25 s tween, raw goes from
// 0.4 to 0.6. A zero duration counts as fully played.
float TweenManager::Progress(const detail::TweenCore& core, double elapsed, int cycle) {
  double raw = core.duration > 0 ? elapsed / core.duration : 1;
  if (raw > 1) raw = 1;
  if (core.loopType == LoopType::Yoyo && cycle % 2 == 1) raw = 1 - raw;
  auto p = static_cast<float>(raw);
  if (core.curve) {
    // Starts as p, so linear progress remains if the curve yields no value.
    float eased = p;
    Guarded([&] { eased = core.curve(p); });
    return eased;
  }
  return Easing::Evaluate(core.ease, p, core.overshoot);
}

void TweenManager::Write(detail::TweenCore& core, float progress) {
  if (TargetGone(core)) {
    core.done = true;
    return;
  }
  try {
    core.driver->Apply(progress);
  } catch (...) {
    // A setter that throws would throw every frame; stop the tween after logging it once.
    Debug::LogException(std::current_exception());
    core.done = true;
  }
}

void TweenManager::Advance(detail::TweenCore& core, double dt) {
  if (core.done) return;
  if (TargetGone(core)) {
    core.done = true;
    return;
  }
  if (core.paused) return;

  double left = dt;
  if (!core.begun) {
    if (core.delayLeft > 0 && left + kEps < core.delayLeft) {
      core.delayLeft -= left;
      return;
    }
    // Time beyond the delay goes to the first cycle: with 0.010 s of delay left and a 0.016 s
    // step, 0.006 s is played.
    left = std::max(0.0, left - core.delayLeft);
    core.delayLeft = 0;
    core.begun = true;
    try {
      core.driver->Begin();
    } catch (...) {
      Debug::LogException(std::current_exception());
      core.done = true;
      return;
    }
    Call(core.onStart);
    // onStart may have killed the tween or destroyed its target, so both are tested again before
    // anything is written.
    if (core.done || TargetGone(core)) {
      core.done = true;
      return;
    }
  }

  core.elapsed += left;
  int cyclesEnded = 0;
  bool finished = false;
  // One long step can end several cycles: an endless 0.25 s tween at elapsed 0.6 ends two here and
  // keeps 0.1. Carrying the rest over stops loops from drifting with the frame rate.
  while (core.elapsed + kEps >= core.duration) {
    ++cyclesEnded;
    ++core.cycle;
    if (core.loops >= 0 && core.cycle >= core.loops) {
      finished = true;
      core.elapsed = core.duration;
      break;
    }
    core.elapsed = std::max(0.0, core.elapsed - core.duration);
    if (core.duration <= kEps) break;  // a zero-length endless loop runs one cycle per frame
  }

  // The counter has already moved on, so the cycle that just ended is cycle - 1; its parity
  // decides which end a Yoyo rests on.
  if (finished)
    Write(core, Progress(core, core.duration, core.cycle - 1));
  else if (cyclesEnded > 0 && core.elapsed <= kEps)
    Write(core, Progress(core, core.duration, core.cycle - 1));  // rest exactly on the cycle's end
  else
    Write(core, Progress(core, core.elapsed, core.cycle));
  if (core.done) return;

  Call(core.onUpdate);
  for (int i = 0; i < cyclesEnded && !core.done; ++i) Call(core.onStepComplete);
  if (finished && !core.done) {
    // Flagged before the callback, so a Kill from inside OnComplete returns at once instead of
    // calling it again.
    core.done = true;
    core.completed = true;
    Call(core.onComplete);
  }
}

void TweenManager::Kill(detail::TweenCore& core, bool complete) {
  if (core.done) return;
  core.done = true;
  if (!complete || TargetGone(core)) return;
  if (!core.begun) {
    core.begun = true;
    try {
      core.driver->Begin();
    } catch (...) {
      Debug::LogException(std::current_exception());
      return;
    }
  }
  // An endless tween completes at the end of its current cycle. With 4 Yoyo loops, last is 3, an
  // odd cycle, so the value written is the start value.
  int last = core.loops >= 0 ? core.loops - 1 : core.cycle;
  core.cycle = last + 1;
  core.elapsed = core.duration;
  Write(core, Progress(core, core.duration, last));
  core.completed = true;
  Call(core.onComplete);
}

void TweenManager::Step(double dt) {
  Engine* e = Engine::Find();
  if (!e) return;
  double scaled = dt * e->timeScale();
  std::uint64_t frame = e->frameCount();
  stepping_ = true;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    auto core = tweens_[i];  // a callback may kill every tween; keep this one alive meanwhile
    // A tween made this frame has had no frame time yet: it only begins.
    double d = core->createdFrame == frame ? 0 : (core->unscaled ? dt : scaled);
    Advance(*core, d);
  }
  stepping_ = false;
  std::erase_if(tweens_, [](const auto& c) { return c->done; });
  // Tweens made during the loop join now and get their first step next frame; those killed
  // meanwhile are dropped.
  for (auto& c : added_)
    if (!c->done) tweens_.push_back(c);
  added_.clear();
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  int n = 0;
  auto killIn = [&](std::vector<std::shared_ptr<detail::TweenCore>>& list) {
    // Walks by index because an OnComplete may add a tween and reallocate the vector, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto core = list[i];
      if (!Matches(*core, target)) continue;
      ++n;
      Kill(*core, complete);
    }
  };
  killIn(tweens_);
  killIn(added_);
  // During a step the entries must stay, as Step is indexing this vector; it sweeps them itself
  // afterwards.
  if (!stepping_) std::erase_if(tweens_, [](const auto& c) { return c->done; });
  return n;
}

int TweenManager::KillAll(bool complete) {
  int n = 0;
  auto killIn = [&](std::vector<std::shared_ptr<detail::TweenCore>>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto core = list[i];
      if (core->done) continue;
      ++n;
      Kill(*core, complete);
    }
  };
  killIn(tweens_);
  killIn(added_);
  if (!stepping_) std::erase_if(tweens_, [](const auto& c) { return c->done; });
  return n;
}

bool TweenManager::IsTweening(const Object* target) const {
  auto match = [&](const auto& c) { return Matches(*c, target) && !TargetGone(*c); };
  return std::any_of(tweens_.begin(), tweens_.end(), match) || std::any_of(added_.begin(), added_.end(), match);
}

int TweenManager::ActiveCount() const {
  auto live = [](const auto& c) { return !c->done && !TargetGone(*c); };
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                          std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace engine

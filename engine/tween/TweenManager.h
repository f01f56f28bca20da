#pragma once

#include <memory>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

// The running tweens of one engine, stepped in its animate phase. Made on first use by the
// factories of Tween, which hook it into the current engine's frame themselves.
class TweenManager {
 public:
  static constexpr FramePhase kPhase = FramePhase::Animate;

  TweenManager() = default;
  // Handles that outlive their engine read as stopped.
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of the running engine (made and hooked in on first use).
  static TweenManager& Get();
  // The same, or null when the running engine has no tween yet.
  static TweenManager* Find();

  void Add(const std::shared_ptr<detail::TweenCore>& core);
  // Advances every tween by this frame's time (scaled or unscaled, as each asks).
  void Step(double dt);

  int KillTweensOf(const Object* target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const Object* target) const;
  int ActiveCount() const;

  // Stops one tween; with complete, writes its end value first and calls its OnComplete.
  static void Kill(detail::TweenCore& core, bool complete);

 private:
  static void Advance(detail::TweenCore& core, double dt);
  static bool TargetGone(const detail::TweenCore& core);
  static float Progress(const detail::TweenCore& core, double elapsed, int cycle);
  static void Write(detail::TweenCore& core, float progress);
  static bool Matches(const detail::TweenCore& core, const Object* target);

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::vector<std::shared_ptr<detail::TweenCore>> added_;  // made while stepping
  bool stepping_ = false;
};

}  // namespace engine

#include "ui/AnimatorExternal.h"

#include <algorithm>

#include "engine/runtime/Debug.h"

namespace AnimatorExternal {

engine::Routine WaitForPlay(engine::Ref<engine::Animator> animator, std::string clipName, float normalizedTime) {
  const engine::AnimatorState* state = animator ? animator->FindState(clipName) : nullptr;
  if (!state) {
    engine::Debug::LogWarning("Not Found Animation Clip: " + clipName);
    co_return;
  }
  normalizedTime = std::clamp(normalizedTime, 0.0f, 1.0f);
  const float speed = state->speed * animator->speed();
  // A state that does not move would never end; then its length is the wait.
  const double seconds = speed > 0 ? state->length * (1.0f - normalizedTime) / speed : state->length;
  const bool unscaled = animator->unscaledTime();
  animator->Play(clipName, normalizedTime);
  if (unscaled)
    co_await engine::RealSeconds(seconds);
  else
    co_await engine::Seconds(seconds);
}

}  // namespace AnimatorExternal

#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

namespace AnimatorExternal {

// Plays the named state from normalizedTime (0 its start, 1 its end) and waits until one pass
// of it has played: the rest of its length at the state's and the animator's speed, in the
// animator's time (scaled, or unscaled when it runs on unscaled time). A name the animator does
// not have logs "Not Found Animation Clip" and ends at once.
engine::Routine WaitForPlay(engine::Ref<engine::Animator> animator, std::string clipName, float normalizedTime = 0);

}  // namespace AnimatorExternal

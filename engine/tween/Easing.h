#pragma once

namespace engine {

// The standard easing curves. Each maps progress 0..1 to eased progress; every curve starts at 0
// and ends at 1, while back and elastic pass beyond the ends on the way.
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

class Easing {
 public:
  // How far the back curves swing past their ends (about 10 %).
  static constexpr float kBackOvershoot = 1.70158f;

  // Eased progress at t (clamped to 0..1). overshoot is used by the back curves only.
  static float Evaluate(Ease ease, float t, float overshoot = kBackOvershoot);
  // The name as written in templates ("OutBack"); null for a value out of range.
  static const char* Name(Ease ease);
  // Parses a name written by Name; false (and ease unchanged) for an unknown name.
  static bool Parse(const char* name, Ease& ease);
};

}  // namespace engine

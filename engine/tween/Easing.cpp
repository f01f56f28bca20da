/*
 * Evaluates easing curves and converts between ease values and their names. Evaluate clamps
 * progress, then computes the curve in place or calls the bounce and elastic helpers, whose in and
 * in-out forms are derived from the out form by mirroring and halving. Name and Parse share one
 * table indexed by the enum's numeric value, so the table and the enum must keep the same order.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four pieces of one parabola, each moved to its own low point, which meet at height 1. At t =
// 1/2.75 the first gives 7.5625 / 2.75² = 1, and the second gives 0.25 + 0.75 = 1 at t = 2/2.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float OutElastic(float t) {
  if (t <= 0) return 0;
  // The formula alone would end at about 1.0005, so the end is returned exactly.
  if (t >= 1) return 1;
  constexpr float c = 2 * kPi / 3;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c) + 1;
}

// Runs the out curve backwards and upside down, which turns its settling at the end into a
// build-up at the start.
float InElastic(float t) { return 1 - OutElastic(1 - t); }

constexpr const char* kNames[] = {
    "Linear",
    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",
    "InSine",    "OutSine",    "InOutSine",
    "InBack",    "OutBack",    "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float Easing::Evaluate(Ease ease, float t, float s) {
  // Comparisons with NaN are false, so the negated test catches it where t <= 0 would not.
  if (!(t > 0)) t = 0;  // NaN reads as the start
  if (t > 1) t = 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
    // Dips below zero first: with the default overshoot, t = 0.5 gives 0.25 * (1.351 - 1.702),
    // about -0.088.
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + u * u * ((s + 1) * u + s);
    }
    case Ease::InOutBack: {
      float k = s * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((k + 1) * u - k) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic:
      // Each half runs a full curve at double speed and half height, so the two meet at 0.5.
      return t < 0.5f ? InElastic(2 * t) / 2 : 0.5f + OutElastic(2 * t - 1) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached for an ease value outside the enum's list, which then behaves as linear.
  return t;
}

const char* Easing::Name(Ease ease) {
  // A negative value turns into a huge unsigned one, so the single upper bound rejects it too.
  auto i = static_cast<std::size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : nullptr;
}

bool Easing::Parse(const char* name, Ease& ease) {
  if (!name) return false;
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (std::strcmp(kNames[i], name) == 0) {
      ease = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace engine

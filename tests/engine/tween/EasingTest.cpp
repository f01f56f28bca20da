/*
 * Evaluates the easing curves as plain functions of progress, without any tween or engine. Fixed
 * points, known sample values, symmetry and overshoot together pin down the shape of the curves.
 * Names are converted to text and parsed back. Comparisons allow a small tolerance where float
 * arithmetic is involved.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The list is kept by hand. A curve left out of it is skipped by the end point test and the name
// test without any failure.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InQuad,     Ease::OutQuad,      Ease::InOutQuad, Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,       Ease::OutSine,   Ease::InOutSine,
    Ease::InBack,    Ease::OutBack,    Ease::InOutBack,    Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,   Ease::InOutBounce,
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAll) {
    SCOPED_TRACE(Easing::Name(e));
    EXPECT_NEAR(Easing::Evaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(Easing::Evaluate(e, 1), 1, 1e-5);
    // progress outside 0..1 is clamped
    EXPECT_NEAR(Easing::Evaluate(e, -3), 0, 1e-5);
    EXPECT_NEAR(Easing::Evaluate(e, 7), 1, 1e-5);
  }
}

TEST(EasingTest, SamplePoints) {
  // The expected values follow from the usual formulas. At 0.5, OutCubic is 1 - 0.5^3 = 0.875 and
  // InSine is 1 - cos(45 degrees) = 0.29289. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},       {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289f},   {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f},
      // the back curves with the standard overshoot
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4);
  }
}

// The second half must be the first half turned about the middle point, so the values at t and 1 -
// t add up to 1. For InOutQuad, 0.125 at 0.25 goes with 0.875 at 0.75.
TEST(EasingTest, InOutCurvesArePointSymmetric) {
  for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack, Ease::InOutElastic,
                 Ease::InOutBounce}) {
    SCOPED_TRACE(Easing::Name(e));
    EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-5);
    // Adding 0.05 repeatedly gathers rounding error, which does no harm: the symmetry holds for
    // any t, not just for round values.
    for (float t = 0.05f; t < 0.5f; t += 0.05f)
      EXPECT_NEAR(Easing::Evaluate(e, t) + Easing::Evaluate(e, 1 - t), 1, 1e-4) << "t=" << t;
  }
}

TEST(EasingTest, BackOutOvershootsThenSettlesAndBounceStaysInside) {
  float peak = 0;
  float bouncePeak = 0;
  // Both ends are included, and t is computed afresh from i so that the last sample is exactly 1.
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.0f;
    peak = std::max(peak, Easing::Evaluate(Ease::OutBack, t));
    bouncePeak = std::max(bouncePeak, Easing::Evaluate(Ease::OutBounce, t));
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);  // the standard constant overshoots by about 10 %
  EXPECT_LE(bouncePeak, 1.0f);
  // a larger overshoot swings further
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f, 4), Easing::Evaluate(Ease::OutBack, 0.6f));
}

TEST(EasingTest, NamesRoundTrip) {
  for (Ease e : kAll) {
    // Starting from Linear means that a Parse which returned true without writing its output would
    // fail for the other curves.
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(Easing::Parse(Easing::Name(e), parsed)) << Easing::Name(e);
    EXPECT_EQ(parsed, e);
  }
  // Parsing is case-sensitive and accepts null. On failure the output keeps its earlier value, so
  // a caller can fill it with a default beforehand.
  Ease keep = Ease::OutBack;
  EXPECT_FALSE(Easing::Parse("outback", keep));
  EXPECT_FALSE(Easing::Parse(nullptr, keep));
  EXPECT_EQ(keep, Ease::OutBack);
}

}  // namespace
}  // namespace engine

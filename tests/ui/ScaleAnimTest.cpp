#include "ui/ScaleAnim.h"

#include <gtest/gtest.h>

#include "engine/runtime/Transform.h"
#include "engine/testing/EngineTest.h"

namespace {

class ScaleAnimTest : public engine::testing::EngineTest {};

TEST_F(ScaleAnimTest, PulsesMaxCountTimesThenRestsAndStartsAgain) {
  auto* anim = engine::GameObject::Create("mic")->AddComponent<ScaleAnim>();
  anim->upScale = {2, 2, 1};
  anim->maxCount = 2;
  anim->animTime = 0.25f;
  anim->term = 0.5f;
  StepFrames(1);
  anim->AnimState(true);

  // Samples of the x scale at 0.05 s steps; a pulse is growing to 2 and back to 1.
  std::vector<float> xs;
  for (int i = 0; i < 60; ++i) {
    StepSeconds(0.05, 0.05);
    xs.push_back(anim->transform()->localScale().x);
  }
  auto peaksIn = [&](std::size_t from, std::size_t to) {
    int peaks = 0;
    for (std::size_t i = from; i < to; ++i)
      if (xs[i] >= 1.99f) ++peaks;
    return peaks;
  };
  // Rest for 0.5 s (10 samples) at unit scale, two pulses of 0.5 s each, then rest again.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(xs[i], 1.0f) << i;
  EXPECT_EQ(peaksIn(9, 30), 2);
  for (std::size_t i = 31; i < 39; ++i) EXPECT_FLOAT_EQ(xs[i], 1.0f) << i;
  EXPECT_GE(peaksIn(39, 60), 1);

  anim->AnimState(false);
  EXPECT_EQ(anim->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  StepSeconds(1);
  EXPECT_EQ(anim->transform()->localScale(), (engine::Vector3{1, 1, 1}));
}

}  // namespace

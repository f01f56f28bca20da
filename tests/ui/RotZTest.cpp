#include "ui/RotZ.h"

#include <gtest/gtest.h>

#include "engine/runtime/Transform.h"
#include "tests/ui/ControlTest.h"

namespace {

class RotZTest : public ControlTest {};

TEST_F(RotZTest, TurnsClockwiseByTheSpeed) {
  auto* spinner = MakeRect("imgSpinner", canvasObject(), {0, 0}, {10, 10})->AddComponent<RotZ>();
  spinner->speed = 2;
  StepFrames(1);  // the first frame starts it
  const float from = spinner->transform()->localEulerAngles().z;
  StepSeconds(0.5);
  EXPECT_NEAR(spinner->transform()->localEulerAngles().z - from, -100.0f, 0.5f);
}

}  // namespace

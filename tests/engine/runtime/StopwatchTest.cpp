#include <gtest/gtest.h>

#include "engine/runtime/Stopwatch.h"
#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

class StopwatchTest : public testing::EngineTest {};

TEST_F(StopwatchTest, CountsUnscaledFrameTimeWhileRunning) {
  Stopwatch s;
  StepSeconds(1);
  EXPECT_EQ(s.Elapsed(), TimeSpan::Zero);
  EXPECT_FALSE(s.IsRunning());

  s.Start();
  StepSeconds(1);
  // Sixty summed frame times fall short of 1 in doubles; whole frames still read whole.
  EXPECT_EQ(s.Elapsed(), TimeSpan::FromSeconds(1));
  EXPECT_EQ(s.ElapsedMilliseconds(), 1000);

  engine().SetTimeScale(0);  // a paused game does not pause the stopwatch
  StepSeconds(0.5);
  engine().SetTimeScale(1);
  EXPECT_EQ(s.ElapsedMilliseconds(), 1500);

  // Stop keeps the count; Start goes on from it (a pause and a continue).
  s.Stop();
  StepSeconds(2);
  EXPECT_EQ(s.ElapsedMilliseconds(), 1500);
  s.Start();
  s.Start();  // twice changes nothing
  StepSeconds(0.5);
  EXPECT_EQ(s.ElapsedMilliseconds(), 2000);

  s.Reset();
  EXPECT_FALSE(s.IsRunning());
  StepSeconds(1);
  EXPECT_EQ(s.Elapsed(), TimeSpan::Zero);

  Stopwatch r = Stopwatch::StartNew();
  StepFrames(3594);  // 59.9 s
  EXPECT_EQ(static_cast<int>(r.Elapsed().TotalSeconds()), 59);
  r.Restart();
  EXPECT_TRUE(r.IsRunning());
  StepFrames(6);
  EXPECT_EQ(r.ElapsedMilliseconds(), 100);
}

}  // namespace
}  // namespace engine

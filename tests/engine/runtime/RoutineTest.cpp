/*
 * Drives routines frame by frame and checks when they start, resume, wait, nest, stop and fail.
 * StartRoutine on an active object runs a body up to its first suspension, and stepping frames
 * moves it on from there. Bodies report through shared step lists and flags, which stay readable
 * after the routine's frame is gone. Most tests use the engine fixture with a lazily made host;
 * the last two build their own Engine and call Step directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/StopCases.h"

namespace engine {
namespace {

class Host : public Behaviour {};

struct Tracker {
  std::vector<std::string> steps;
};

// Holds a flag that tells when the routine frame was destroyed (RAII release).
struct Releases {
  std::shared_ptr<bool> flag;
  ~Releases() {
    if (flag) *flag = true;
  }
};

// The tracker is taken by value, so the coroutine frame holds its own reference across
// suspensions. With frames = 2, started before the first step, it records begin, frame1, frame2
// and end, the last two in the same resumption.
Routine Counter(std::shared_ptr<Tracker> t, int frames) {
  t->steps.push_back("begin");
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    t->steps.push_back("frame" + std::to_string(Time::frameCount()));
  }
  t->steps.push_back("end");
}

Routine Child(std::shared_ptr<Tracker> t) {
  t->steps.push_back("child-begin");
  co_await NextFrame();
  t->steps.push_back("child-end");
}

Routine Parent(std::shared_ptr<Tracker> t) {
  t->steps.push_back("parent-begin");
  co_await Child(t);
  t->steps.push_back("parent-after-child");
  co_await Child(t);
  t->steps.push_back("parent-end");
}

Routine Holder(std::shared_ptr<bool> released) {
  // A local of the coroutine frame: since the loop below has no exit, its destructor runs only
  // when somebody destroys the suspended frame.
  Releases r{released};
  while (true) co_await NextFrame();
}

class RoutineTest : public testing::EngineTest {
 protected:
  Host* host() {
    // Made on first use and then reused, so routines started through host() within a test share
    // one behaviour.
    if (!host_) host_ = GameObject::Create("host")->AddComponent<Host>();
    return host_;
  }
  Host* host_ = nullptr;
  std::shared_ptr<Tracker> t = std::make_shared<Tracker>();
};

TEST_F(RoutineTest, StartsSynchronouslyAndResumesOncePerFrame) {
  auto h = host()->StartRoutine(Counter(t, 2));
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(h.IsRunning());
  StepFrames(1);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin", "frame1"}));
  StepFrames(1);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin", "frame1", "frame2", "end"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEnd) {
  host()->StartRoutine(Parent(t));
  EXPECT_EQ(t->steps, (std::vector<std::string>{"parent-begin", "child-begin"}));
  StepFrames(1);
  // A single step ends the first child, resumes the parent and runs the second child up to its own
  // wait, so nesting adds no extra frame.
  EXPECT_EQ(t->steps, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-after-child",
                                                "child-begin"}));
  StepFrames(1);
  EXPECT_EQ(t->steps.back(), "parent-end");
}

TEST_F(RoutineTest, WaitsTable) {
  struct Case {
    const char* name;
    // Every factory takes both arguments so that the table can hold one signature; the two timed
    // waits ignore the flag.
    std::function<Routine(std::shared_ptr<bool>, bool*)> make;
    double timeScale;
    int framesBeforeDone;  // at 60 frames per second
  };
  // State comes in as parameters, not captures: parameters are copied into the coroutine frame,
  // while captures stay in the closure object and dangle if it goes first.
  auto seconds = [](std::shared_ptr<bool> done, bool*) -> Routine {
    co_await Seconds(0.5);
    *done = true;
  };
  auto real = [](std::shared_ptr<bool> done, bool*) -> Routine {
    co_await RealSeconds(0.5);
    *done = true;
  };
  auto until = [](std::shared_ptr<bool> done, bool* flag) -> Routine {
    co_await Until([flag] { return *flag; });
    *done = true;
  };
  auto whileWait = [](std::shared_ptr<bool> done, bool* flag) -> Routine {
    co_await While([flag] { return !*flag; });
    *done = true;
  };
  std::vector<Case> cases = {
      {"scaled seconds", seconds, 1.0, 30},
      {"scaled seconds at half speed", seconds, 0.5, 60},
      {"real seconds ignore the time scale", real, 0.0, 30},
      {"until", until, 1.0, 10},
      {"while", whileWait, 1.0, 10},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs the fixture's teardown and setup again between cases. Clearing host_ afterwards is
    // needed, or host() would return the pointer made before the teardown.
    TearDown();
    SetUp();
    host_ = nullptr;
    engine().SetTimeScale(static_cast<float>(c.timeScale));
    auto done = std::make_shared<bool>(false);
    bool flag = false;
    host()->StartRoutine(c.make(done, &flag));
    int frames = 0;
    // The limit of 200 turns a wait that never ends into a failed check instead of a hang.
    while (!*done && frames < 200) {
      // Set before the tenth step, so the two predicate waits are expected to end with frames at
      // 10.
      if (frames == 9) flag = true;
      StepFrames(1);
      ++frames;
    }
    // Float sums of 1/60 may land one frame either side of the exact boundary.
    EXPECT_NEAR(frames, c.framesBeforeDone, 1);
  }
}

TEST_F(RoutineTest, StopByHandleDeactivateDestroyAndStopAll) {
  for (const auto& c : stopcases::All()) {
    SCOPED_TRACE(c.name);
    Ref<GameObject> parent = GameObject::Create("parent");
    auto* h = GameObject::Create("h", parent)->AddComponent<Host>();
    auto released = std::make_shared<bool>(false);
    auto handle = h->StartRoutine(Holder(released));
    StepFrames(2);
    EXPECT_TRUE(handle.IsRunning());
    c.stop(h, handle);
    // Some stops, such as Destroy, take effect only during the following frame, so the checks come
    // after one more step.
    StepFrames(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(*released) << "stopping destroys the routine's frame";
    DestroyImmediate(parent);
  }
}

TEST_F(RoutineTest, DisablingTheBehaviourDoesNotStopItsRoutines) {
  // Counter needs exactly three resumptions to finish, so a single frame skipped while disabled
  // would fail the checks below.
  auto handle = host()->StartRoutine(Counter(t, 3));
  host()->SetEnabled(false);
  StepFrames(3);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(t->steps.back(), "end");
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  auto released = std::make_shared<bool>(false);
  struct Self : Behaviour {};
  auto* s = GameObject::Create("s")->AddComponent<Self>();
  auto body = [](Self* self, std::shared_ptr<bool> rel) -> Routine {
    Releases r{rel};
    co_await NextFrame();
    // This call returns into the very body it stops, so the frame has to outlive the call. The
    // body then suspends at the next co_await and must not be resumed from there.
    self->StopAllRoutines();
    co_await NextFrame();
    ADD_FAILURE() << "ran past its own stop";
  };
  auto handle = s->StartRoutine(body(s, released));
  StepFrames(3);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(*released);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
  auto boom = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  };
  // The closure captures boom and the coroutine reads it through that closure, so parentOfBoom
  // must stay alive until the routine has ended; as a local of the test it does.
  auto parentOfBoom = [boom](std::shared_ptr<Tracker> tr) -> Routine {
    co_await boom();
    tr->steps.push_back("must not run");
  };
  auto h1 = host()->StartRoutine(parentOfBoom(t));
  // A second routine on the same behaviour, to show that the failure of the first leaves it
  // running to its end.
  auto h2 = host()->StartRoutine(Counter(t, 2));
  StepFrames(3);
  EXPECT_TRUE(log_->Contains("routine failed", LogType::Exception));
  EXPECT_FALSE(h1.IsRunning());
  EXPECT_EQ(t->steps.back(), "end");
  for (auto& s : t->steps) EXPECT_NE(s, "must not run");
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  host()->gameObject()->SetActive(false);
  auto h = host()->StartRoutine(Counter(t, 1));
  EXPECT_FALSE(h.IsRunning());
  // Not even "begin" is recorded: calling Counter only creates the coroutine, and the refused
  // start never enters its body.
  EXPECT_TRUE(t->steps.empty());
  EXPECT_TRUE(log_->Contains("inactive", LogType::Warning));
}

TEST_F(RoutineTest, WaitForStartedRoutine) {
  auto first = host()->StartRoutine(Counter(t, 3));
  auto waiter = [](RoutineHandle h, std::shared_ptr<Tracker> tr) -> Routine {
    co_await WaitFor(h);
    tr->steps.push_back("after");
  };
  host()->StartRoutine(waiter(first, t));
  // The first routine ends in its third frame; the two further steps leave the waiter room to
  // resume.
  StepFrames(5);
  ASSERT_GE(t->steps.size(), 2u);
  EXPECT_EQ(t->steps.back(), "after");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RoutineTimingTest, WaitEndsOnTheFrameWhoseTimeReachesIt) {
  Engine engine;
  struct H : Behaviour {};
  auto* h = GameObject::Create("h")->AddComponent<H>();
  int frame = 0;
  auto wait = [](int* at) -> Routine {
    co_await Seconds(0.25);
    *at = static_cast<int>(Time::frameCount());
  };
  h->StartRoutine(wait(&frame));
  // Zero means "not resumed yet", which works because the count is already 1 in the first stepped
  // frame.
  for (int i = 0; i < 20 && frame == 0; ++i) engine.Step(1.0 / 60.0);
  EXPECT_EQ(frame, 15) << "fifteen 1/60 s frames make 0.25 s even though their float sum falls short";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Waits whose predicate owns something: the temporary lambda lives across the suspension and must
// be destroyed exactly once.
TEST(RoutineTemporaryTest, PredicateCapturesAreReleasedOnce) {
  Engine engine;
  struct H : Behaviour {};
  auto* h = GameObject::Create("h")->AddComponent<H>();
  auto shared = std::make_shared<int>(0);
  auto body = [](std::shared_ptr<int> p) -> Routine {
    co_await Until([p] { return *p > 0; });
    co_await While([p] { return *p < 2; });
    // A string of 64 characters exceeds the small-string buffer of the common standard libraries,
    // so this capture owns heap memory and destroying it twice would free that memory twice.
    co_await Until([p, s = std::string(64, 'x')] { return !s.empty() && *p == 2; });
  };
  auto handle = h->StartRoutine(body(shared));
  for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60.0);
  *shared = 1;
  for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60.0);
  *shared = 2;
  for (int i = 0; i < 5; ++i) engine.Step(1.0 / 60.0);
  EXPECT_FALSE(handle.IsRunning());
  // Only the local pointer is left: the body's parameter and each predicate's copy have been
  // released. A leaked capture would leave the count above 1.
  EXPECT_EQ(shared.use_count(), 1);
}

}  // namespace
}  // namespace engine

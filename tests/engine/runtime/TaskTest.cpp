/*
 * Checks tasks, coroutines that hand a value or an exception to whoever awaits them, by awaiting
 * them from routines started on a host behaviour. The bodies write through pointers to data owned
 * by the test, which has to outlive the routine, and stepping frames moves their waits on. The
 * shared stop cases show that a stop reaches nested frames too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/EngineTest.h"
#include "tests/engine/runtime/StopCases.h"

namespace engine {
namespace {

class Host : public Behaviour {};

// Sets its flag when the frame holding it is destroyed.
struct Releases {
  std::shared_ptr<bool> flag;
  ~Releases() {
    if (flag) *flag = true;
  }
};

Task<int> Sum(int a, int b) {
  co_await NextFrame();
  co_return a + b;
}

// The name is taken by value because it is read only after the wait, when a caller's temporary
// would be gone.
Task<std::unique_ptr<std::string>> Named(std::string name) {
  co_await Seconds(0.1);
  co_return std::make_unique<std::string>("named " + name);
}

Task<int> Fails(std::string why) {
  // Waiting first makes the throw happen in a later resumption, not inside StartRoutine.
  co_await NextFrame();
  throw std::runtime_error(why);
}

// Counts down nested tasks that finish without waiting: every level starts and ends within one
// resumption, so only symmetric transfer keeps the stack flat.
Task<int> Depth(int n) {
  if (n == 0) co_return 0;
  co_return 1 + co_await Depth(n - 1);
}

Task<int> WaitsForever(std::shared_ptr<bool> released) {
  Releases r{released};
  while (true) co_await NextFrame();
  co_return 0;
}

class TaskTest : public testing::EngineTest {
 protected:
  Host* host() {
    if (!host_) host_ = GameObject::Create("host")->AddComponent<Host>();
    return host_;
  }
  Host* host_ = nullptr;
  std::vector<std::string> steps;
};

TEST_F(TaskTest, GivesItsValueToTheAwaitingRoutineAfterItsWaits) {
  auto body = [](std::vector<std::string>* out) -> Routine {
    out->push_back("begin");
    int v = co_await Sum(2, 3);
    out->push_back("sum " + std::to_string(v) + " at frame " + std::to_string(Time::frameCount()));
    // With x = 4, Sum gives 4 + 1 = 5 and the result is 50. Its wait starts in frame 1, so the
    // value arrives in frame 2.
    auto inner = [](int x) -> Task<int> { co_return 10 * co_await Sum(x, 1); };
    out->push_back("nested " + std::to_string(co_await inner(4)));
  };
  auto h = host()->StartRoutine(body(&steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
  StepFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "sum 5 at frame 1"}));
  StepFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "sum 5 at frame 1", "nested 50"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(TaskTest, MoveOnlyValueArrives) {
  std::unique_ptr<std::string> got;
  auto body = [](std::unique_ptr<std::string>* out) -> Routine { *out = co_await Named("owl"); };
  host()->StartRoutine(body(&got));
  // Longer than the 0.1 s wait in Named, so the result has arrived by the check.
  StepSeconds(0.2);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(*got, "named owl");
}

TEST_F(TaskTest, LongChainsOfImmediateTasksDoNotGrowTheStack) {
  int got = -1;
  auto body = [](int* out) -> Routine { *out = co_await Depth(100000); };
  host()->StartRoutine(body(&got));
  // No frame is stepped before this check: the whole chain runs inside StartRoutine. Each level
  // above zero adds 1, giving 100000, while -1 would mean that no result was written.
  EXPECT_EQ(got, 100000);
}

TEST_F(TaskTest, ExceptionReachesTheAwaitingRoutine) {
  auto body = [](std::vector<std::string>* out) -> Routine {
    try {
      // The exception is rethrown at the co_await, before push_back is called, so the list gets
      // only the text from the handler.
      out->push_back(std::to_string(co_await Fails("no reply")));
    } catch (const std::runtime_error& e) {
      out->push_back(std::string("caught ") + e.what());
    }
    // Another wait after the handler shows that the routine can still suspend and resume once it
    // has caught the exception.
    co_await NextFrame();
    out->push_back("went on");
  };
  auto h = host()->StartRoutine(body(&steps));
  StepFrames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"caught no reply", "went on"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_FALSE(log_->Contains("no reply", LogType::Exception)) << "a caught exception is not logged";
}

TEST_F(TaskTest, UncaughtExceptionIsLoggedAndEndsTheChain) {
  auto body = [](std::vector<std::string>* out) -> Routine {
    out->push_back(std::to_string(co_await Fails("bad page")));
    out->push_back("must not run");
  };
  auto h = host()->StartRoutine(body(&steps));
  StepFrames(3);
  EXPECT_TRUE(log_->Contains("bad page", LogType::Exception));
  EXPECT_FALSE(h.IsRunning());
  // The first push_back never happens either, because its argument is the await that throws.
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(TaskTest, StoppingOrLosingTheOwnerStopsTheNestedTask) {
  for (const auto& c : stopcases::All()) {
    SCOPED_TRACE(c.name);
    Ref<GameObject> parent = GameObject::Create("parent");
    auto* h = GameObject::Create("h", parent.get())->AddComponent<Host>();
    auto released = std::make_shared<bool>(false);
    auto after = std::make_shared<bool>(false);
    auto body = [](std::shared_ptr<bool> rel, std::shared_ptr<bool> ran) -> Routine {
      // A task inside a task: the stop must reach the innermost frame.
      auto outer = [](std::shared_ptr<bool> r) -> Task<int> { co_return co_await WaitsForever(r); };
      // Three frames are now nested: this body, outer and WaitsForever. The flag below is set only
      // if this body resumes after the await, which a stop must prevent.
      co_await outer(rel);
      *ran = true;
    };
    auto handle = h->StartRoutine(body(released, after));
    StepFrames(2);
    ASSERT_TRUE(handle.IsRunning());
    c.stop(h, handle);
    StepFrames(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(*released) << "the nested task's frame is destroyed";
    EXPECT_FALSE(*after);
    if (parent) DestroyImmediate(parent.get());
  }
}

TEST_F(TaskTest, PollWaitChecksItsContextFromTheNextFrameOn) {
  struct Flag {
    bool set = false;
    int checks = 0;
  };
  auto body = [](Flag* f, std::vector<std::string>* out) -> Routine {
    // The predicate captures nothing and reaches its state through the context pointer passed as
    // the second argument, so the Flag must live as long as the wait.
    co_await Poll(
        [](const void* c) {
          // The context arrives as a pointer to const; casting that away to count checks is valid
          // because the Flag object itself is not const.
          auto* flag = const_cast<Flag*>(static_cast<const Flag*>(c));
          ++flag->checks;
          return flag->set;
        },
        f);
    out->push_back("ready at frame " + std::to_string(Time::frameCount()));
  };
  Flag flag;
  flag.set = true;  // already true: still no resumption in the frame the wait began
  host()->StartRoutine(body(&flag, &steps));
  // Zero checks shows that the predicate is not even called when the wait begins, rather than
  // called with its result put off.
  EXPECT_EQ(flag.checks, 0);
  StepFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"ready at frame 1"}));
}

}  // namespace
}  // namespace engine

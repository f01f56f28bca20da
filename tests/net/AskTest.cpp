/*
 * Tests co_await Ask, which sends a request and resumes the caller with a typed reply or null.
 * Asker awaits it from a behaviour's routine and records the outcome, while the fixture counts
 * waiters so each test can prove that none is lost. The tests follow a request through success,
 * error replies, a failed transfer with cancel or retry, a destroyed caller, and a task nested
 * inside a routine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Task.h"
#include "engine/runtime/Time.h"
#include "net/Ask.h"
#include "net/packets/AccountPackets.h"
#include "tests/support/TransportTest.h"
#include "ui/Lt.h"

namespace {

using transporttest::TransportTest;

// A screen that asks once and records what it got.
class Asker : public engine::Behaviour {
 public:
  bool done = false;
  // Frame in which the caller went on, compared with the frame in which an alert was closed.
  std::uint64_t resumedFrame = 0;
  std::shared_ptr<ResPacket> reply;

  template <class T>
  void Start(std::shared_ptr<ReqPacket> request) {
    // The routine belongs to this behaviour, so destroying its game object ends the wait.
    StartRoutine(Run<T>(std::move(request)));
  }

 private:
  template <class T>
  engine::Routine Run(std::shared_ptr<ReqPacket> request) {
    reply = co_await Ask<T>(std::move(request));
    resumedFrame = engine::Time::frameCount();
    done = true;
  }
};

class AskTest : public TransportTest {
 protected:
  Asker* NewAsker() { return engine::GameObject::Create("asker")->AddComponent<Asker>(); }
  void SetUp() override {
    TransportTest::SetUp();
    // Baseline taken before any request, since the pool may already hold a number of waiters.
    resting_ = conn->waiterPool->capacity();
    madeAtStart_ = conn->waiterPool->instances();
  }
  // Waiters lent out and not yet back at rest (the pool makes new ones only when it is empty).
  int waitersLent() const {
    // With 4 at rest at the start and 5 lent, the pool makes 1 and has 0 left: 4 + 1 - 0 = 5.
    // Counting capacity alone would miss the new one.
    return resting_ + (conn->waiterPool->instances() - madeAtStart_) - conn->waiterPool->capacity();
  }

 private:
  int resting_ = 0;
  int madeAtStart_ = 0;
};

TEST_F(AskTest, GivesTheTypedReplyOrNullAndHandsTheWaiterBack) {
  struct Case {
    const char* name;
    std::string body;
    bool askForOtherType;
    bool replied;
    std::size_t alerts;
  };
  const std::vector<Case> cases = {
      {"reply", Envelope(0), false, true, 0},
      {"error reply: its alert is shown, the caller gets null", Envelope(106), false, false, 1},
      {"reply of another type", Envelope(0), true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.ui.alerts.clear();
    ReplyJson(PathOf(Protocol::GET_ROOM_INFO), c.body);
    Asker* asker = NewAsker();
    // The reply itself is good here, but it is not the type asked for. The caller gets null
    // without an alert, and the waiter must still go back.
    if (c.askForOtherType)
      asker->Start<SC_Login>(std::make_shared<CS_GetRoomInfo>());
    else
      asker->Start<SC_GetRoomInfo>(std::make_shared<CS_GetRoomInfo>());
    EXPECT_FALSE(asker->done) << "the reply comes in a later frame";
    ASSERT_TRUE(StepUntilReal([&] { return asker->done; }));
    EXPECT_EQ(asker->reply != nullptr, c.replied);
    if (c.replied) EXPECT_NE(std::dynamic_pointer_cast<SC_GetRoomInfo>(asker->reply), nullptr);
    EXPECT_EQ(net.ui.alerts.size(), c.alerts);
    EXPECT_EQ(waitersLent(), 0) << "the reply was taken, so the waiter is back in its pool";
    EXPECT_EQ(overlayHolds(), 0);
  }
}

TEST_F(AskTest, FailedRequestGivesNullOnceItsAlertIsClosed) {
  server->ReplyText(PathOf(Protocol::LOGOUT), 500, "broken");
  Asker* asker = NewAsker();
  asker->Start<SC_Logout>(std::make_shared<CS_Logout>());
  ASSERT_TRUE(StepUntilReal([&] { return !net.ui.alerts.empty(); }));
  EXPECT_EQ(net.ui.alerts[0].text, Lt::text("NETWORK_ERROR"));
  StepFrames(3);
  EXPECT_FALSE(asker->done) << "the caller waits while the retry alert is open";
  // Answers the retry alert with cancel. This happens between frames, so the frame count read next
  // is that of the last finished frame.
  net.ui.CloseLast(false);
  const std::uint64_t closedIn = engine::Time::frameCount();
  StepFrames(1);
  ASSERT_TRUE(asker->done);
  EXPECT_EQ(asker->resumedFrame, closedIn + 1) << "the same frame the waiter's own wait would end";
  EXPECT_EQ(asker->reply, nullptr);
  // A failed waiter rests for this many frames before it returns to the pool, so that its caller
  // can still read it; one more frame gets past that limit.
  StepFrames(static_cast<int>(GSConn::kFailedWaiterRestFrames) + 1);
  EXPECT_EQ(waitersLent(), 0);
  EXPECT_EQ(overlayHolds(), 0);
}

TEST_F(AskTest, RetryKeepsTheCallerWaitingForTheSameRequest) {
  server->ReplyText(PathOf(Protocol::GET_ROOM_INFO), 500, "broken");
  Asker* asker = NewAsker();
  asker->Start<SC_GetRoomInfo>(std::make_shared<CS_GetRoomInfo>());
  ASSERT_TRUE(StepUntilReal([&] { return !net.ui.alerts.empty(); }));
  // Swapped before the retry is accepted, because the resent request must meet the good reply.
  ReplyJson(PathOf(Protocol::GET_ROOM_INFO), Envelope(0));
  net.ui.CloseLast(true);
  ASSERT_TRUE(StepUntilReal([&] { return asker->done; }));
  EXPECT_NE(asker->reply, nullptr);
  EXPECT_EQ(overlayHolds(), 0);
}

TEST_F(AskTest, OwnerDestroyedMidWaitLeavesTheReplyToAutoRelease) {
  HoldReplies(PathOf(Protocol::GET_ROOM_INFO), Envelope(0));
  Asker* asker = NewAsker();
  asker->Start<SC_GetRoomInfo>(std::make_shared<CS_GetRoomInfo>());
  StepFramesReal(3);
  // Ends the routine while the request is still out, so nobody is left to take the reply.
  engine::DestroyImmediate(asker->gameObject());
  ReleaseHeld();
  // The reply has arrived and released the overlay, yet its waiter is still lent out because it
  // holds an untaken reply.
  ASSERT_TRUE(StepUntilReal([&] { return overlayHolds() == 0 && waitersLent() == 1; }));
  // Just past the five seconds after which a waiter drops an untaken reply.
  StepSeconds(5.1);
  EXPECT_EQ(waitersLent(), 0) << "nobody took the reply; the waiter releases itself";
}

TEST_F(AskTest, TasksAskInTurnAndGiveBackWhatTheyGot) {
  ReplyJson(PathOf(Protocol::GET_ROOM_INFO), Envelope(0));
  ReplyJson(PathOf(Protocol::LOGOUT), Envelope(0));
  struct Both : engine::Behaviour {
    // Starts below any possible count, so a finished task that got 0 replies is told apart from
    // one still running.
    int got = -1;
    static engine::Task<int> Count() {
      int n = 0;
      // The second request is not sent until the first has been answered, and a null reply from
      // either would lower the count.
      if (co_await Ask<SC_GetRoomInfo>(std::make_shared<CS_GetRoomInfo>())) ++n;
      if (co_await Ask<SC_Logout>(std::make_shared<CS_Logout>())) ++n;
      co_return n;
    }
    engine::Routine Run() { got = co_await Count(); }
  };
  auto* both = engine::GameObject::Create("both")->AddComponent<Both>();
  both->StartRoutine(both->Run());
  ASSERT_TRUE(StepUntilReal([&] { return both->got >= 0; }));
  EXPECT_EQ(both->got, 2);
  EXPECT_EQ(waitersLent(), 0);
}

}  // namespace

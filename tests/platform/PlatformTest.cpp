#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "platform/DesktopNativePlugin.h"
#include "platform/DesktopPermissions.h"
#include "platform/DesktopPushService.h"
#include "platform/NativeMessages.h"

namespace {

// Accepts exactly one method name and writes what it got to a log that the test owns. The log
// pointer must be set before a matching message is delivered.
class Receiver : public engine::Behaviour, public platform::MessageReceiver {
 public:
  std::string takes;
  std::vector<std::string>* log = nullptr;
  bool ReceiveMessage(std::string_view method, const std::string& arg) override {
    // Returning false passes the message on, so another component on the same object can still
    // take it.
    if (method != takes) return false;
    log->push_back(name() + ":" + std::string(method) + ":" + arg);
    return true;
  }
  bool WantsUpdate() const override { return false; }
};

// The queue is static and outlives a test, so it is emptied before and after; otherwise messages
// left undelivered would turn up in the next test's counts.
class PlatformTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::NativeMessages::Clear();
  }
  void TearDown() override {
    platform::NativeMessages::Clear();
    EngineTest::TearDown();
  }
};

// Sends one message for each outcome: two that are taken, one to an inactive object and one that
// no component knows.
TEST_F(PlatformTest, MessagesReachTheNamedObjectInOrder) {
  std::vector<std::string> log;
  engine::GameObject* a = engine::GameObject::Create("Bridge");
  auto* first = a->AddComponent<Receiver>();
  first->takes = "OnA";
  first->log = &log;
  auto* second = a->AddComponent<Receiver>();
  second->takes = "OnB";
  second->log = &log;
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  auto* off = hidden->AddComponent<Receiver>();
  off->takes = "OnA";
  off->log = &log;
  hidden->SetActive(false);

  platform::NativeMessages::Send("Bridge", "OnB", "1");
  platform::NativeMessages::Send("Bridge", "OnA", "2");
  platform::NativeMessages::Send("Hidden", "OnA", "3");
  platform::NativeMessages::Send("Bridge", "OnC", "4");
  // Nothing is delivered by Send itself, so all four are still waiting.
  EXPECT_EQ(platform::NativeMessages::Pending(), 4u);
  // Counts the messages that found a receiver, 2 of 4; the others end as the warnings checked
  // below.
  EXPECT_EQ(platform::NativeMessages::Deliver(), 2u);
  // The order is that of sending: OnB comes first although its receiver was added second.
  EXPECT_EQ(log, (std::vector<std::string>{"Bridge:OnB:1", "Bridge:OnA:2"}));
  EXPECT_TRUE(log_->Contains("OnA has no receiver on object Hidden", engine::LogType::Warning));
  EXPECT_TRUE(log_->Contains("OnC has no receiver on object Bridge", engine::LogType::Warning));
}

TEST_F(PlatformTest, MessagesSentFromManyThreadsAreAllDelivered) {
  std::vector<std::string> log;
  auto* r = engine::GameObject::Create("Bridge")->AddComponent<Receiver>();
  r->takes = "On";
  r->log = &log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // The threads only queue. Receivers run inside Deliver on the test thread, so the plain
      // vector log needs no lock.
      for (int i = 0; i < 50; ++i) platform::NativeMessages::Send("Bridge", "On", std::to_string(t));
    });
  // Joining first makes the count exact: 4 threads times 50 messages is 200.
  for (auto& t : threads) t.join();
  EXPECT_EQ(platform::NativeMessages::Deliver(), 200u);
  EXPECT_EQ(log.size(), 200u);
}

TEST_F(PlatformTest, DependencyCheckReportsOnAWorkerThread) {
  platform::DesktopPushService push(platform::DependencyStatus::Available, std::chrono::milliseconds(5));
  std::atomic<bool> done{false};
  std::thread::id reportedOn;
  // Starts at a value other than the expected one, so Available can only have come from the
  // callback.
  platform::DependencyStatus status = platform::DependencyStatus::UnavailableOther;
  // The callback writes to locals by reference, so WaitForChecks has to return before this test
  // does.
  push.CheckAndFixDependenciesAsync([&](platform::DependencyStatus s) {
    reportedOn = std::this_thread::get_id();
    status = s;
    done = true;
  });
  push.WaitForChecks();
  ASSERT_TRUE(done.load());
  EXPECT_NE(reportedOn, std::this_thread::get_id());
  EXPECT_EQ(status, platform::DependencyStatus::Available);
  ASSERT_NE(push.DefaultInstance(), nullptr);
  // The explicit std::int64_t picks the integer type held in the parameter, and the comparison
  // below expects the same type.
  push.DefaultInstance()->LogEvent("E", {{"n", std::int64_t{3}}});
  ASSERT_EQ(push.loggedEvents().size(), 1u);
  EXPECT_EQ(push.loggedEvents()[0].params[0].value, platform::PushParamValue(std::int64_t{3}));
}

// An open dialog takes the application's focus, and answering gives it back; a permission that is
// already granted opens none.
TEST_F(PlatformTest, PermissionDialogHoldsTheFocusUntilAnswered) {
  platform::DesktopPermissions perms;
  EXPECT_TRUE(perms.HasUserAuthorizedPermission(platform::Permissions::Microphone));
  perms.RequestUserPermission(platform::Permissions::Microphone);  // granted: no dialog
  EXPECT_FALSE(perms.openDialog());
  EXPECT_TRUE(engine::Application::isFocused());

  std::vector<bool> focusEvents;
  // Added after the first request, so the list holds only the changes made by the real dialog:
  // false when it opens, true when it is answered.
  engine::Application::focusChanged().Add([&](bool f) { focusEvents.push_back(f); });
  perms.SetGranted(platform::Permissions::Microphone, false);
  perms.RequestUserPermission(platform::Permissions::Microphone);
  EXPECT_EQ(perms.openDialog(), std::string(platform::Permissions::Microphone));
  EXPECT_FALSE(engine::Application::isFocused());
  perms.Answer(true);
  EXPECT_TRUE(engine::Application::isFocused());
  EXPECT_TRUE(perms.HasUserAuthorizedPermission(platform::Permissions::Microphone));
  EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
  // Both requests are recorded, including the one that needed no dialog.
  EXPECT_EQ(perms.requests().size(), 2u);
}

TEST_F(PlatformTest, PluginRecordsCallsAndRefusesOtherClasses) {
  platform::DesktopNativePlugin plugin("com.example.Main");
  // A class name other than the one given to the constructor yields null, not an exception.
  EXPECT_EQ(plugin.GetInstance("com.example.Other"), nullptr);
  auto instance = plugin.GetInstance("com.example.Main");
  ASSERT_NE(instance, nullptr);
  instance->Call("ShowToast", {std::string("hi")});
  instance->Call("SetContext", {plugin.CurrentActivity()});
  auto calls = plugin.calls();
  // Two entries are recorded ahead of the explicit calls, which is why ShowToast sits at index 2
  // and SetContext at 3.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].method, "ShowToast");
  // Arguments are recorded as text, so the activity object appears as the word "activity".
  EXPECT_EQ(calls[3].args, std::vector<std::string>{"activity"});
  EXPECT_TRUE(log_->Contains("Toast: hi", engine::LogType::Log));
}

}  // namespace

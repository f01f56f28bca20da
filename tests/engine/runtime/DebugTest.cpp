/*
 * Checks how Debug delivers log messages: one sent from a worker thread is held and reaches
 * receivers on the main thread during the next frame, and a receiver that throws does not stop
 * later logging.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/testing/EngineTest.h"

namespace engine {
namespace {

class DebugTest : public testing::EngineTest {};

TEST_F(DebugTest, OtherThreadsLogsArriveOnTheMainThreadAtTheNextFrame) {
  std::thread::id receivedOn;
  auto token = Debug::logMessageReceived().Add([&](const std::string& text, const std::string&, LogType) {
    if (text == "from worker") receivedOn = std::this_thread::get_id();
  });
  std::thread worker([] { Debug::LogWarning("from worker"); });
  worker.join();
  EXPECT_FALSE(log_->Contains("from worker")) << "held until the main thread takes it";
  StepFrames(1);
  EXPECT_TRUE(log_->Contains("from worker", LogType::Warning));
  EXPECT_EQ(receivedOn, std::this_thread::get_id());
  // The receiver refers to a local variable, so it has to be removed before the test returns.
  Debug::logMessageReceived().Remove(token);
}

TEST_F(DebugTest, ReceiverThatThrowsDoesNotStopTheLog) {
  auto token = Debug::logMessageReceived().Add([](const std::string&, const std::string&, LogType) {
    throw std::runtime_error("receiver failed");
  });
  Debug::Log("still delivered");
  Debug::logMessageReceived().Remove(token);
  Debug::Log("and after");
  EXPECT_TRUE(log_->Contains("and after"));
}

}  // namespace
}  // namespace engine

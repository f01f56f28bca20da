/*
 * Logs errors through the engine and follows each one to its three destinations: an ERROR
 * analytics event, the crash alert and a request to the backend's error log. The fixture creates a
 * model first, and the tests step frames until that model says no error-log request is running.
 * The event and the alert are expected at once for a main-thread error, while the request needs
 * frames to finish. The rule behind most cases is that a fault raised while a report is under way
 * starts no second report, or a failing report could repeat without end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "app/HBError.h"
#include "app/Model.h"
#include "engine/runtime/Debug.h"
#include "platform/AnalyticsService.h"
#include "tests/app/ModelFixture.h"
#include "ui/Lt.h"

namespace {

using model_test::ModelFixture;

// Used both to count requests and to aim the server's delays and failures, so it has to match the
// path the client really posts to.
constexpr const char* kErrorLogPath = "/asp/User/AddErrorLog";

// An analytics service that itself fails while it takes the ERROR event.
class FailingAnalytics : public platform::DesktopAnalyticsService {
 public:
  // The event is recorded by the base class first, so the test can still count it. The error is
  // then logged from inside the reporting call, which is the re-entry that must not lead to
  // another report.
  void CustomEvent(std::string_view name, const platform::AnalyticsParams& params) override {
    DesktopAnalyticsService::CustomEvent(name, params);
    if (name == "ERROR") engine::Debug::LogError("analytics could not send the event");
  }
};

class HBErrorTest : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    model = CreateModel();
  }

  // Title and text are both compared, because another alert, such as the generic error one, would
  // also count as shown.
  bool CrashAlertShown() const {
    return AlertShown() && AlertTitle() == Lt::text("APP_CRASH_HEADER") && AlertText() == Lt::text("APP_CRASH");
  }
  // Steps until every error-log request has ended.
  bool ReportDone() {
    return StepUntilReal([&] { return !model->isSendingErrorLog(); });
  }
  std::string ErrorEventMessage(int index) const {
    int seen = 0;
    for (const auto& e : analytics->events()) {
      if (e.name != "ERROR") continue;
      if (seen++ != index) continue;
      for (const auto& [key, value] : e.params)
        if (key == "Message") return std::get<std::string>(value);
    }
    return "<none>";
  }

  Model* model = nullptr;
};

// No frame is stepped between the error and the first checks, so the event and the alert must come
// from within the logging call itself.
TEST_F(HBErrorTest, AnErrorIsReportedOnceWithTheCrashAlert) {
  engine::Debug::LogError("boom: the shelf has no row 3");
  EXPECT_EQ(EventCount("ERROR"), 1);
  EXPECT_EQ(ErrorEventMessage(0), "boom: the shelf has no row 3");
  EXPECT_TRUE(CrashAlertShown());
  EXPECT_FALSE(NoButtonShown());

  ASSERT_TRUE(ReportDone());
  ASSERT_EQ(server->ErrorLogs().size(), 1u);
  EXPECT_EQ(server->ErrorLogs()[0].queryString, "boom: the shelf has no row 3");
  EXPECT_EQ(server->ErrorLogs()[0].pathInfo, "Login");
  // Extra frames give a repeated report time to appear before the counts are checked again.
  StepFrames(30);
  EXPECT_EQ(EventCount("ERROR"), 1);
  EXPECT_EQ(server->RequestCount(kErrorLogPath), 1u);
  EXPECT_TRUE(CrashAlertShown());
  EXPECT_FALSE(engine::Application::isQuitRequested());

  // Quitting waits for the button: the request to quit is absent before this click and present
  // after it.
  ASSERT_TRUE(ClickYes());
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

// A stack trace longer than the backend takes is still reported: its start, and how much was
// cut.
TEST_F(HBErrorTest, ALongStackTraceIsReportedCutToFit) {
  // The "&", "=" and "%" in each line have a meaning in URL-encoded text, so comparing the kept
  // part exactly also shows that they arrive unchanged.
  std::string trace;
  for (int i = 0; trace.size() < 20000; ++i)
    trace += "  at Shelf::Row(int) in lobby/Shelf.cpp:" + std::to_string(i) + " & more=100%\n";
  model->SendErrorLog("deep fault", trace);
  ASSERT_TRUE(ReportDone());
  ASSERT_EQ(server->ErrorLogs().size(), 1u);
  EXPECT_EQ(server->ErrorLogs()[0].queryString, "deep fault");
  const std::string got = server->ErrorLogs()[0].description;
  // The position of the marker equals the number of trace characters kept. With a trace of 20,040
  // characters and the marker at 6,000, the marker would have to say 14,040 more characters.
  const std::size_t mark = got.rfind("\n[cut: ");
  ASSERT_NE(mark, std::string::npos) << got.substr(got.size() - 80);
  EXPECT_GT(mark, 5000u) << "most of what fits is kept";
  EXPECT_EQ(got.substr(0, mark), trace.substr(0, mark)) << "the start of the trace is kept as it was";
  EXPECT_EQ(got.substr(mark), "\n[cut: " + std::to_string(trace.size() - mark) + " more characters]");
}

// Warnings, plain messages and assertions must leave no trace in any of the three destinations. A
// few frames pass before that is checked, so a report that was merely queued would be noticed.
TEST_F(HBErrorTest, ExceptionsAndErrorsFromOtherThreadsAreReportedTooOthersNot) {
  engine::Debug::LogWarning("a warning");
  engine::Debug::Log("a message");
  engine::Debug::Write(engine::LogType::Assert, "an assertion");
  StepFrames(5);
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(EventCount("ERROR"), 0);
  EXPECT_EQ(server->RequestCount(kErrorLogPath), 0u);

  // Joining first means the exception has been logged by the time of the next check, so a missing
  // alert shows queueing and not a slow thread.
  std::thread([] { engine::Debug::LogException(std::runtime_error("worker failed")); }).join();
  EXPECT_FALSE(AlertShown());  // queued for the main thread
  StepFrames(1);
  EXPECT_TRUE(CrashAlertShown());
  EXPECT_EQ(ErrorEventMessage(0).find("worker failed") != std::string::npos, true) << ErrorEventMessage(0);
  ASSERT_TRUE(ReportDone());
  EXPECT_EQ(server->ErrorLogs().size(), 1u);
}

// Events are counted on the failing service itself, as ErrorEventMessage reads the fixture's own
// one. The nested error must still reach the log; it is only kept out of the reporting.
TEST_F(HBErrorTest, AnErrorRaisedByTheReportIsNotReportedAgain) {
  auto failing = std::make_shared<FailingAnalytics>();
  platform::AnalyticsService::Install(failing);
  engine::Debug::LogError("first fault");
  ASSERT_TRUE(ReportDone());
  StepFrames(10);
  int errorEvents = 0;
  for (const auto& e : failing->events()) errorEvents += e.name == "ERROR";
  EXPECT_EQ(errorEvents, 1);
  EXPECT_TRUE(log_->Contains("analytics could not send the event", engine::LogType::Error));
  ASSERT_EQ(server->ErrorLogs().size(), 1u);
  EXPECT_EQ(server->ErrorLogs()[0].queryString, "first fault");
  EXPECT_TRUE(CrashAlertShown());
}

// How the error-log request goes wrong.
enum class LogFailure { Status500, Reset, ErrorCode };

// Adding the parameter interface to the existing fixture lets the cases run with the same model,
// server and helpers.
class HBErrorLogFailureTest : public HBErrorTest, public ::testing::WithParamInterface<LogFailure> {};

// The alert is up before the request has failed, so the test can show that no failure path puts a
// retry offer or another alert in its place.
TEST_P(HBErrorLogFailureTest, NeitherReplacesTheCrashAlertNorRepeats) {
  switch (GetParam()) {
    // The transport would offer a retry.
    case LogFailure::Status500: server->FailReplies(devserver::ReplyRule::Action::Status500, kErrorLogPath); break;
    // Twice: the web client tries a reset kept-alive connection once more by itself.
    case LogFailure::Reset: server->FailReplies(devserver::ReplyRule::Action::Reset, kErrorLogPath, 2); break;
    // The reply would show the generic error alert.
    case LogFailure::ErrorCode: server->AnswerResultCode(3001, "", kErrorLogPath); break;
  }
  engine::Debug::LogError("fault under test");
  ASSERT_TRUE(CrashAlertShown());
  ASSERT_TRUE(ReportDone());
  EXPECT_TRUE(server->ErrorLogs().empty());
  // Taken as a baseline instead of a fixed number, because the reset case may send the request
  // twice and the others need not.
  const std::size_t sent = server->RequestCount(kErrorLogPath);
  StepFrames(30);
  EXPECT_TRUE(CrashAlertShown());
  EXPECT_FALSE(engine::Application::isQuitRequested());
  // Nothing tried it again, and its failure was not reported as a fault of its own.
  EXPECT_EQ(server->RequestCount(kErrorLogPath), sent);
  EXPECT_EQ(EventCount("ERROR"), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, HBErrorLogFailureTest,
                         ::testing::Values(LogFailure::Status500, LogFailure::Reset, LogFailure::ErrorCode));

// An error during a running report is dropped, not kept for later: once the first report is done,
// the next ERROR event is "second". After that, reporting works again, with the alert from the
// first error still open.
TEST_F(HBErrorTest, LaterErrorsAreReportedWhileTheOneAlertStays) {
  engine::Debug::LogError("first");
  // While the first report is under way, what goes wrong is not reported again.
  server->DelayReplies(std::chrono::milliseconds(200), kErrorLogPath);
  engine::Debug::LogError("during the report");
  EXPECT_EQ(EventCount("ERROR"), 1);
  ASSERT_TRUE(ReportDone());

  engine::Debug::LogError("second");
  ASSERT_TRUE(ReportDone());
  EXPECT_EQ(EventCount("ERROR"), 2);
  EXPECT_EQ(ErrorEventMessage(1), "second");
  ASSERT_EQ(server->ErrorLogs().size(), 2u);
  EXPECT_EQ(server->ErrorLogs()[1].queryString, "second");
  // Showing it again would have closed the first one, which quits.
  EXPECT_TRUE(CrashAlertShown());
  EXPECT_FALSE(engine::Application::isQuitRequested());
}

}  // namespace

/*
 * Checks how one event sent through AT reaches two sinks: the engine's analytics service, which
 * gets it at once, and the push analytics, which gets it only after its platform dependencies have
 * come up. ATValue turns a parameter into the type each sink takes. The fixture binds AT to a host
 * and a mobile manager, then the tests step frames until the waiting events have been passed on.
 * Common parameters are read from the net state at sending time and put before the event's own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AT.h"
#include "app/LoginType.h"
#include "tests/app/PlatformFixture.h"
#include "tests/net/NetTestSupport.h"

namespace {

using platform::AnalyticsValue;
using platform::PushParamValue;

TEST(ATValueTest, EachSinkTakesTheValueInItsOwnType) {
  struct Case {
    const char* label;
    ATValue value;
    AnalyticsValue analytics;
    PushParamValue push;
  };
  // The 64-bit number is 2^53 + 1, the first whole number a double cannot hold: a detour through
  // double would give ...992 instead of ...993. The float is 0.5 because that widens to double
  // without rounding. The push side has no flag type in use here, so true arrives as the text
  // "True", with a capital.
  const Case cases[] = {
      {"double", ATValue(2.25), AnalyticsValue(2.25), PushParamValue(2.25)},
      {"float widens to double", ATValue(0.5f), AnalyticsValue(0.5f), PushParamValue(0.5)},
      {"int becomes 64-bit", ATValue(42), AnalyticsValue(std::int32_t{42}), PushParamValue(std::int64_t{42})},
      {"64-bit stays", ATValue(std::int64_t{9007199254740993}), AnalyticsValue(std::int64_t{9007199254740993}),
       PushParamValue(std::int64_t{9007199254740993})},
      {"flag becomes its text", ATValue(true), AnalyticsValue(true), PushParamValue(std::string("True"))},
      {"text", ATValue("Book & Co"), AnalyticsValue(std::string("Book & Co")), PushParamValue(std::string("Book & Co"))},
      {"enum by its name", ATValue(LoginType::Kakao), AnalyticsValue(std::string("Kakao")),
       PushParamValue(std::string("Kakao"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.ForAnalytics(), c.analytics);
    EXPECT_EQ(c.value.ForPush(), c.push);
  }
}

class ATTest : public app_test::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    mobile = CreateMobileManager();
    // Comes last, as it needs the manager created just above and the host that the base fixture
    // sets up.
    AT::Bind(host, mobile);
  }
  std::vector<std::string> Names(const platform::AnalyticsParams& params) {
    std::vector<std::string> names;
    for (auto& [n, v] : params) names.push_back(n);
    return names;
  }
  std::vector<std::string> PushNames() {
    std::vector<std::string> names;
    for (auto& e : push->loggedEvents()) names.push_back(e.name);
    return names;
  }

  net_test::ScopedNet net;
  MobileManager* mobile = nullptr;
};

TEST_F(ATTest, CommonParametersComeFirst) {
  AT::SendEvent(ATType::USER_REGISTER_START);
  // Changed between the two events on purpose: the first must still carry "EN" and the second
  // "KR". AcademyUser appears only once there is a current avatar.
  net.state.locale = "KR";
  net.state.curAvatar = NetAvatar{5, true};
  AT::SendEvent(ATType::ERROR, {{"Message", ATValue("boom")}});

  auto events = analytics->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "USER_REGISTER_START");
  EXPECT_EQ(events[0].params, (platform::AnalyticsParams{{"Nation", std::string("EN")}}));
  EXPECT_EQ(events[1].name, "ERROR");
  EXPECT_EQ(Names(events[1].params), (std::vector<std::string>{"Nation", "AcademyUser", "Message"}));
  EXPECT_EQ(events[1].params[0].second, AnalyticsValue(std::string("KR")));
  EXPECT_EQ(events[1].params[1].second, AnalyticsValue(true));
  EXPECT_TRUE(log_->Contains("<color=#FE2EF7>AT: ERROR</color>", engine::LogType::Log));
}

TEST_F(ATTest, PushAnalyticsGetsEventsInOrderOnceReady) {
  AT::SendEvent(ATType::OPEN_SETTING);
  AT::SendEvent(ATType::USER_LOGIN_START, {{"LoginType", ATValue(LoginType::Kakao)}});
  AT::Login(LoginType::Naver);
  EXPECT_TRUE(push->loggedEvents().empty());
  EXPECT_EQ(analytics->events().size(), 3u);  // the engine's service gets them at once

  // Three events were sent before the push analytics was ready, so they are held back and then
  // delivered in the order of sending.
  ASSERT_TRUE(StepUntilReal([&] { return push->loggedEvents().size() == 3; }));
  auto logged = push->loggedEvents();
  EXPECT_EQ(PushNames(), (std::vector<std::string>{"OPEN_SETTING", "USER_LOGIN_START", "USER_LOGIN"}));
  ASSERT_EQ(logged[1].params.size(), 2u);
  // Index 0 holds the common Nation parameter, so the event's own parameter is at index 1.
  EXPECT_EQ(logged[1].params[1].name, "LoginType");
  EXPECT_EQ(logged[1].params[1].value, PushParamValue(std::string("Kakao")));
  EXPECT_EQ(logged[2].params[1].value, PushParamValue(std::string("Naver")));

  AT::SendEvent(ATType::OPEN_HOMEWORK);
  StepFrames(2);
  EXPECT_EQ(PushNames().back(), "OPEN_HOMEWORK");
}

TEST_F(ATTest, EnteringASceneSendsTwoEvents) {
  // Waits until the push side is ready, so that the order seen below comes from the two ways of
  // sending and not from the start-up.
  ASSERT_TRUE(StepUntilReal([&] { return mobile->firebaseApp() != nullptr; }));
  AT::EnterScene("Lobby");
  auto events = analytics->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "ENTER_SCENE");
  EXPECT_EQ(events[0].params.back(), (std::pair<std::string, AnalyticsValue>{"SceneName", std::string("Lobby")}));
  EXPECT_EQ(events[1].name, "ENTER_Lobby");
  EXPECT_TRUE(events[1].params.empty());
  // The scene-name event reaches the push analytics at once, with the common parameters.
  ASSERT_EQ(PushNames(), std::vector<std::string>{"ENTER_Lobby"});
  EXPECT_EQ(push->loggedEvents()[0].params.size(), 1u);
  // ENTER_SCENE takes the queued way and arrives within the next frames. The push analytics
  // therefore sees the two events in the reverse of the order the engine's service got them.
  StepFrames(2);
  EXPECT_EQ(PushNames(), (std::vector<std::string>{"ENTER_Lobby", "ENTER_SCENE"}));
}

class ATNeverReadyTest : public ATTest {
 protected:
  void SetUp() override {
    // Set before the base set-up, which creates the manager that works with this status.
    pushStatus = platform::DependencyStatus::UnavailableOther;
    ATTest::SetUp();
  }
};

TEST_F(ATNeverReadyTest, EventsReachOnlyTheEngineService) {
  AT::SendEvent(ATType::OPEN_SETTING);
  AT::EnterScene("Login");
  ASSERT_TRUE(StepUntilReal([&] { return log_->Contains("UnavailableOther", engine::LogType::Warning); }));
  StepFrames(5);
  // One event from SendEvent and two from EnterScene. The push side stays empty even after extra
  // frames, as its dependencies never become available.
  EXPECT_EQ(analytics->events().size(), 3u);
  EXPECT_TRUE(push->loggedEvents().empty());
}

}  // namespace

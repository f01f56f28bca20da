#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "account/UIKakaoCalenderEvent.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneBase.h"
#include "app/ScreenLoading.h"
#include "devserver/BookContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyHooks.h"
#include "lobby/UIDownBook.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "net/Address.h"
#include "net/Protocol.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

namespace {

namespace fs = std::filesystem;

// A new learner, as a person would: a guest signs in, sees the shelf the backend grants, downloads
// a book, deletes it, and meets a download that fails.
class LobbyShelfFlowTest : public apptest::GuestLobbyTest {
 protected:
  bool TapNo() { return Tap(Alert::instance()->btnNo->gameObject()); }
  bool CoversLoaded() {
    return StepUntilReal([&] {
      if (!menu() || menu()->uiBookCoverList().empty()) return false;
      for (const auto& tile : menu()->uiBookCoverList())
        if (!tile->isDownImage) return false;
      return true;
    });
  }
  // The backend's requests for every sample cover (its path without the version query).
  std::size_t CoverRequests() const {
    std::size_t n = 0;
    for (const auto& course : devserver::BookContent::SampleCourses()) {
      const std::string path = devserver::BookContent::CoverPath(course);
      n += server->RequestCount(path.substr(0, path.find('?')));
    }
    return n;
  }
};

// The lobby's buttons and the dialogs over it click like the sign-in screens do.
TEST_F(LobbyShelfFlowTest, LobbyAndDialogButtonsClick) {
  ASSERT_TRUE(SignInAsGuest());
  auto clicks = [&] {
    int n = 0;
    for (const auto& played : engine().audio().mixer().History()) n += played.oneShot && played.clip == "eff_click";
    return n;
  };
  UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
  struct Press {
    const char* what;
    std::function<engine::GameObject*()> target;
  } presses[] = {
      {"a tile's download button", [&] { return cover->btnDown->gameObject(); }},
      {"the alert's no button", [&] { return Alert::instance()->btnNo->gameObject(); }},
  };
  for (const Press& press : presses) {
    const int before = clicks();
    ASSERT_TRUE(Tap(press.target())) << press.what;
    StepFramesReal(2);
    EXPECT_EQ(clicks(), before + 1) << press.what;
  }
  EXPECT_FALSE(AlertShown());
  EXPECT_FALSE(OverlayUp());
}

// Covers are fetched once; the versions are kept, so a relaunch reads them from the device.
TEST_F(LobbyShelfFlowTest, AnUnchangedCoverIsNotFetchedAgainAfterARelaunch) {
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(CoversLoaded());
  for (const engine::Text* text : scene()->gameObject()->GetComponentsInChildren<engine::Text>(true))
    EXPECT_NE(text->text().rfind("[ ", 0), 0u) << "a raw text key on the lobby: " << text->text();
  const std::size_t first = CoverRequests();
  EXPECT_EQ(first, devserver::BookContent::SampleCourses().size());

  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(StepUntilReal([&] {
    auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
    return lobby && lobby->isInit && menu() && !menu()->isRunningActions();
  }));
  ASSERT_TRUE(CoversLoaded());
  EXPECT_EQ(CoverRequests(), first);
  EXPECT_FALSE(OverlayUp());
}

TEST_F(LobbyShelfFlowTest, GuestSeesTheShelfDownloadsABookDeletesItAndIsToldOfAFailedDownload) {
  ASSERT_TRUE(SignInAsGuest());
  UILobbyMenu* m = menu();
  const auto courses = devserver::BookContent::SampleCourses();
  ASSERT_EQ(m->uiBookCoverList().size(), courses.size()) << "one tile per granted book";
  for (std::size_t i = 0; i < courses.size(); ++i)
    EXPECT_EQ(m->uiBookCoverList()[i]->bookCover().courseId, courses[i].courseId);

  // Download: asked first, "no" starts nothing, "yes" downloads with progress up to the end.
  UIQNBookCover* cover = m->uiBookCoverList()[0].get();
  float lastRate = -1;
  cover->OnUpdateDownPrg.Add([&](float r) { lastRate = std::max(lastRate, r); });
  ASSERT_TRUE(cover->goDown->activeSelf());
  ASSERT_TRUE(Tap(cover->btnDown->gameObject()));
  ASSERT_TRUE(AlertShown());
  ASSERT_TRUE(TapNo());
  StepFramesReal(5);
  EXPECT_FALSE(cover->stopDownBook.IsRunning());
  ASSERT_TRUE(Tap(cover->btnDown->gameObject()));
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(StepUntilReal([&] { return m->uiDownBook->gameObject()->activeSelf(); }));
  ASSERT_TRUE(StepUntilReal([&] { return !cover->stopDownBook.IsRunning(); }, 30));
  EXPECT_FLOAT_EQ(lastRate, 1.0f);
  ASSERT_TRUE(AlertShown());
  EXPECT_EQ(AlertText(), Lt::text("BOOK_DOWNLOAD_COMPLETE"));
  ASSERT_TRUE(TapAlertYes());
  EXPECT_TRUE(Utils::CheckDownBook(cover->bookCover()));
  EXPECT_FALSE(cover->goDown->activeSelf()) << "the tile shows the book downloaded";
  ASSERT_TRUE(cover->btnDelete->gameObject()->activeInHierarchy());

  // Delete: asked, then the book's folder goes and the tile offers the download again.
  ASSERT_TRUE(Tap(cover->btnDelete->gameObject()));
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(StepUntilReal([&] { return !OverlayUp() && cover->goDown->activeSelf(); }));
  EXPECT_FALSE(fs::exists(fs::path(Address::GetVexmoorPath(cover->bookCover())).parent_path()));
  EXPECT_FALSE(cover->btnDelete->gameObject()->activeSelf());

  // A package the backend no longer has: the learner is told, and nothing counts as downloaded.
  UIQNBookCover* broken = m->uiBookCoverList()[1].get();
  ASSERT_TRUE(server->books());
  fs::remove(server->books()->PackageFile(server->books()->courses()[1]));
  ASSERT_TRUE(Tap(broken->btnDown->gameObject()));
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(StepUntilReal([&] { return !broken->stopDownBook.IsRunning(); }, 30));
  ASSERT_TRUE(AlertShown());
  EXPECT_EQ(AlertText(), Lt::text("BOOK_DOWNLOAD_FAIL"));
  ASSERT_TRUE(TapAlertYes());
  EXPECT_FALSE(Utils::CheckDownBook(broken->bookCover()));
  EXPECT_TRUE(broken->goDown->activeSelf());
}

}  // namespace

namespace {

// The survey offer reads its end date from the constants table: a missing or unreadable date
// means no survey, and never the crash alert. One process per case: the table is fetched once
// per app life.
struct SurveyCase {
  const char* name;
  const char* finish;
  bool offered;
};

class SurveyOfferTest : public LobbyShelfFlowTest, public ::testing::WithParamInterface<SurveyCase> {};

TEST_P(SurveyOfferTest, OfferedOnlyForAReadableFutureDate) {
  const SurveyCase& c = GetParam();
  server->content().SetConstant("QN_SURVEY_FINISH", "STR", c.finish);
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(StepUntilReal([&] {
    auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
    return lobby && lobby->isInit;
  }));
  StepFramesReal(10);
  EXPECT_EQ(AlertShown() && AlertText() == Lt::text("META_SURVEY_DESC"), c.offered);
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

// An offer pushed aside by another alert was not answered, so it is not marked as taken.
TEST_F(LobbyShelfFlowTest, ASurveyOfferReplacedByAnotherAlertIsNotCountedAsAnswered) {
  server->content().SetConstant("QN_SURVEY_FINISH", "STR", "2099-01-31 23:59:59.000");
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(StepUntilReal([] { return AlertShown() && AlertText() == Lt::text("META_SURVEY_DESC"); }));
  Alert::Show(Lt::text("NETWORK_ERROR_HEADER"), Lt::text("NETWORK_ERROR"), AlertAction(), AlertType::Yes);
  ASSERT_TRUE(TapAlertYes());
  EXPECT_FALSE(Model::instance()->saveData()->isSurvey);
  EXPECT_FALSE(OverlayUp());
}

// Taking part opens the survey's address from the constants table only when it is a web page;
// the offer counts as answered either way.
struct SurveyAddressCase {
  const char* name;
  const char* url;
  bool opened;
};

class SurveyAddressTest : public LobbyShelfFlowTest, public ::testing::WithParamInterface<SurveyAddressCase> {};

TEST_P(SurveyAddressTest, TakingPartOpensOnlyAWebPage) {
  const SurveyAddressCase& c = GetParam();
  server->content().SetConstant("QN_SURVEY_FINISH", "STR", "2099-01-31 23:59:59.000");
  server->content().SetConstant("QN_SURVEY_URL", "STR", c.url);
  engine::Application::ClearOpenedURLs();
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(StepUntilReal([] { return AlertShown() && AlertText() == Lt::text("META_SURVEY_DESC"); }));
  ASSERT_TRUE(TapAlertYes());
  const auto opened = engine::Application::openedURLs();
  EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  EXPECT_TRUE(Model::instance()->saveData()->isSurvey);
  EXPECT_FALSE(OverlayUp());
}

INSTANTIATE_TEST_SUITE_P(Addresses, SurveyAddressTest,
                         ::testing::Values(SurveyAddressCase{"web", "https://survey.test/q?id=1", true},
                                           SurveyAddressCase{"mail", "mailto:someone@example.com", false},
                                           SurveyAddressCase{"file", "file:///etc/passwd", false}),
                         [](const ::testing::TestParamInfo<SurveyAddressCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Dates, SurveyOfferTest,
                         ::testing::Values(SurveyCase{"missing", "", false}, SurveyCase{"unreadable", "next spring", false},
                                           SurveyCase{"past", "2024-01-31 23:59:59.000", false},
                                           SurveyCase{"future", "2099-01-31 23:59:59.000", true}),
                         [](const ::testing::TestParamInfo<SurveyCase>& info) { return std::string(info.param.name); });

// The lobby's start-up queue: the Kakao event only in Korea, and on its result page only for a
// first sign-in with Kakao; the guest hint only for guests.
struct QueueCase {
  const char* name;
  const char* country;
  bool guest;
  bool eventPeriod;
  bool first, kakao;
  std::size_t firstLoginAsked;
  int popupPage;  // -1 none, 0 main page, 1 result page
};

class StartUpQueueTest : public LobbyShelfFlowTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(StartUpQueueTest, KakaoEventAndGuestHintFollowCountryAndAccount) {
  const QueueCase& c = GetParam();
  server->SetCountry(c.country);
  server->SetFirstLogin(c.first, c.kakao);
  server->content().SetConstant("KAKAO_EVENT_START_DATE", "STR", "2020-01-01 00:00:00.000");
  server->content().SetConstant("KAKAO_EVENT_END_DATE", "STR", c.eventPeriod ? "2099-01-01 00:00:00.000" : "2020-02-01 00:00:00.000");
  int page = -1;
  // The event popup is read and closed as soon as it shows, which lets the queue go on.
  auto closeEvent = [&] {
    UIKakaoCalenderEvent* popup = menu() ? menu()->uiKakaoEvent.get() : nullptr;
    if (!popup || !popup->gameObject()->activeInHierarchy()) return;
    page = popup->state() == UIKakaoCalenderEvent::State::Result ? 1 : 0;
    Tap(popup->btnClose->gameObject());
  };
  if (c.guest) {
    ASSERT_TRUE(SignInAsGuest());
  } else {
    server->accounts().AddEmailAccount("member@example.com", "password1", 1);
    ASSERT_TRUE(Launch());
    MarkMainTutorialSeen();
    ASSERT_TRUE(Tap("UILogin/goBeforeLogin/btnLogin"));
    ASSERT_TRUE(TypeInto("UILogin/UILoginPage/window/inpId", "member@example.com"));
    ASSERT_TRUE(TypeInto("UILogin/UILoginPage/window/inpPW", "password1"));
    ASSERT_TRUE(Tap("UILogin/UILoginPage/window/btnLogin"));
    ASSERT_TRUE(StepUntilReal([&] {
      closeEvent();
      auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
      return lobby && lobby->isInit && menu() && !menu()->isRunningActions();
    }));
  }
  EXPECT_EQ(server->RequestCount("/asp/" + Protocol::GET_USER_FIRST_LOGIN.packetId), c.firstLoginAsked);
  EXPECT_EQ(page, c.popupPage);
  EXPECT_EQ(menu()->goGuestTalkBox->activeSelf(), c.guest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpQueueTest,
    ::testing::Values(QueueCase{"KoreanGuest", "kr", true, true, false, false, 1, -1},
                      QueueCase{"GuestElsewhere", "us", true, true, true, true, 0, -1},
                      QueueCase{"KoreanMemberFirstWithKakao", "kr", false, true, true, true, 1, 1},
                      QueueCase{"KoreanMemberFirstNotKakao", "kr", false, true, true, false, 1, -1},
                      QueueCase{"KoreanMemberOutsideTheEvent", "kr", false, false, true, true, 1, -1}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A shelf that cannot be had at lobby entry: the learner is told (the retry alert for a failed
// transfer, the error alert for an error code), and closing it without a retry leads back to
// the login scene with nothing left holding the screen.
struct FailedShelfCase {
  const char* name;
  devserver::ReplyRule::Action how;
};

class FailedShelfTest : public LobbyShelfFlowTest, public ::testing::WithParamInterface<FailedShelfCase> {};

TEST_P(FailedShelfTest, TellsTheLearnerAndReturnsToLogin) {
  const FailedShelfCase& c = GetParam();
  const std::string path = "/" + Protocol::QN_BOOK_LIST.packetId;
  ASSERT_TRUE(Launch());
  if (c.how == devserver::ReplyRule::Action::ResultCode)
    server->AnswerResultCode(1, "down", path);
  else  // twice: the client tries a request again once when a reused connection is cut
    server->FailReplies(c.how, path, 2);
  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(StepUntilReal([&] { return AlertShown(); })) << "no alert told the failure";
  const std::size_t sent = server->RequestCount(path);
  if (c.how == devserver::ReplyRule::Action::ResultCode) {
    ASSERT_TRUE(TapAlertYes());
  } else {
    EXPECT_EQ(AlertText(), Lt::text("NETWORK_ERROR"));
    ASSERT_TRUE(TapNo()) << "the retry alert offers a cancel";
  }
  ASSERT_TRUE(StepUntilReal([&] { return InScene("Login"); })) << "still in " << scene()->gameObject()->name;
  EXPECT_FALSE(AlertShown());
  EXPECT_FALSE(OverlayUp());
  EXPECT_FALSE(HBBehaviour::screenLoading()->isShow());
  EXPECT_EQ(server->RequestCount(path), sent) << "cancel sends nothing again";
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedShelfTest,
                         ::testing::Values(FailedShelfCase{"Status500", devserver::ReplyRule::Action::Status500},
                                           FailedShelfCase{"ConnectionCut", devserver::ReplyRule::Action::Reset},
                                           FailedShelfCase{"ErrorCode", devserver::ReplyRule::Action::ResultCode}),
                         [](const ::testing::TestParamInfo<FailedShelfCase>& info) { return std::string(info.param.name); });

}  // namespace

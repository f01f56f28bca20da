#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/SceneBase.h"
#include "app/ScreenLoading.h"
#include "devserver/BookContent.h"
#include "engine/gui/Button.h"
#include "lobby/Lobby.h"
#include "lobby/UIDownBook.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "net/Address.h"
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
};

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

INSTANTIATE_TEST_SUITE_P(Dates, SurveyOfferTest,
                         ::testing::Values(SurveyCase{"missing", "", false}, SurveyCase{"unreadable", "next spring", false},
                                           SurveyCase{"past", "2024-01-31 23:59:59.000", false},
                                           SurveyCase{"future", "2099-01-31 23:59:59.000", true}),
                         [](const ::testing::TestParamInfo<SurveyCase>& info) { return std::string(info.param.name); });

}  // namespace

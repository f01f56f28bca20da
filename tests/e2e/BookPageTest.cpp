#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneBase.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/UIBookActivity.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "engine/gui/Button.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/testing/UiInput.h"
#include "lobby/Lobby.h"
#include "lobby/UIDownBook.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"
#include "tests/e2e/BookPageTestScreen.h"

namespace {

// A guest goes from the shelf into the first sample book and back, as a learner would.
class BookPageTest : public apptest::GuestLobbyTest {
 protected:
  // Taps the shelf tile and waits for the page with its rows and for its shortcut to end.
  bool OpenBook(UIQNBookCover* cover) {
    if (!Tap(cover->btnCover->gameObject())) return false;
    return StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); });
  }
  static std::string ScoreOn(UIBtnBookActivity* btn) { return btn->lbScore->text(); }
  std::vector<std::string> ActivityEvents() const {
    std::vector<std::string> names;
    for (const auto& e : analytics->events())
      if (e.name.ends_with("_ACTIVITY")) names.push_back(e.name);
    return names;
  }
};

TEST_F(BookPageTest, AGuestOpensABookPlaysAnActivityAndFindsItsBestAfterARelaunch) {
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_NE(page(), nullptr) << "the lobby holds the book page";
  UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
  ASSERT_TRUE(Download(cover));
  ASSERT_TRUE(OpenBook(cover));
  UIVXBook* book = page();
  EXPECT_FALSE(OverlayUp()) << "no last activity in this book: no shortcut";
  EXPECT_EQ(book->lbTitle->text(), cover->bookCover().name);

  // One row per unit, none done yet, each bar showing a tenth.
  const std::vector<engine::Ref<UIBookUnitItem>> rows = book->outUnits();
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row->unit()->name);
    EXPECT_EQ(row->lbPrgValue->text(), Lt::text("ACTI_PROGRESS", 0, static_cast<int>(row->unit()->activitiList.size())));
    EXPECT_FLOAT_EQ(row->prgUnit->value(), 0.1f);
    EXPECT_FALSE(row->goActivityList->activeSelf());
  }

  // The board is for members.
  ASSERT_TRUE(Tap(book->btnStudyTalk->gameObject()));
  ASSERT_TRUE(AlertShown());
  EXPECT_EQ(AlertText(), Lt::text("YOURE_A_GUEST"));
  ASSERT_TRUE(TapAlertYes());

  // A row opens with a button per entry, "-" on each; opening another closes it and returns its
  // buttons, which the next row borrows again.
  UIBookUnitItem* first = rows[0].get();
  ASSERT_TRUE(Tap(first->btnUnit->gameObject()));
  ASSERT_EQ(first->actiBtnOutList().size(), 4u);
  for (const auto& btn : first->actiBtnOutList()) EXPECT_EQ(ScoreOn(btn.get()), "-");
  EXPECT_EQ(first->actiBtnOutList()[2]->lbText->text(), "Word Match");
  UIBookUnitItem* fourth = rows[3].get();
  ASSERT_TRUE(Tap(fourth->btnUnit->gameObject()));
  EXPECT_FALSE(first->isActivate());
  EXPECT_TRUE(first->actiBtnOutList().empty());
  ASSERT_EQ(fourth->actiBtnOutList().size(), 5u);
  EXPECT_EQ(UIActiBtnPoolBase::actiBtnPool()->instances(), 5) << "the four returned buttons were lent again";
  EXPECT_EQ(UIBookUnitItem::Current.get(), fourth);

  // An entry without a screen (the page's shadowing screen is taken away): it becomes the page's
  // entry and the last activity, and nothing is fetched.
  book->uiShadowing = nullptr;
  UIBtnBookActivity* shadowing = fourth->actiBtnOutList()[0].get();
  ASSERT_TRUE(Tap(shadowing->gameObject()));
  StepFramesReal(5);
  EXPECT_EQ(book->curActiInfo().get(), shadowing->info().get());
  const SaveBookActiInfo& last = Model::instance()->saveData()->bookActiInfo;
  EXPECT_EQ(last, SaveBookActiInfo(cover->bookCover().courseId, 4, 41));
  EXPECT_FALSE(OverlayUp());

  // Back closes the page: progress saved, rows given back; the shelf is there again.
  Model::instance()->saveData()->bookProgress.clear();
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(book->gameObject()->activeSelf());
  EXPECT_FALSE(Model::instance()->saveData()->bookProgress.empty()) << "the progress is saved on closing";
  EXPECT_TRUE(book->outUnits().empty());
  EXPECT_EQ(UIBookUnitItem::Current.get(), nullptr);
  EXPECT_FALSE(rows[0]->gameObject()->activeSelf());
  EXPECT_TRUE(cover->gameObject()->activeInHierarchy());

  // Again: the list glides to the fourth unit over a second and opens it.
  ASSERT_TRUE(Tap(cover->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return book->isShortCutRunning(); }));
  EXPECT_TRUE(OverlayUp());
  const float startY = book->unitParent->transform()->localPosition().y;
  StepSeconds(0.5);
  const float midY = book->unitParent->transform()->localPosition().y;
  EXPECT_GT(midY, startY);
  EXPECT_LT(midY, 273.0f);
  ASSERT_TRUE(StepUntilReal([&] { return !book->isShortCutRunning(); }));
  EXPECT_NEAR(book->unitParent->transform()->localPosition().y, 273.0f, 0.5f);
  ASSERT_EQ(book->outUnits().size(), 4u);
  UIBookUnitItem* opened = book->outUnits()[3].get();
  EXPECT_TRUE(opened->isActivate());
  EXPECT_EQ(UIBookUnitItem::Current.get(), opened);
  EXPECT_FALSE(OverlayUp());

  // The result path, for the word match entry of the first unit (sent by the backend as VXWSM).
  book->unitParent->transform()->SetLocalPosition({0, 0, 0});
  StepFrames(1);
  first = book->outUnits()[0].get();
  ASSERT_TRUE(Tap(first->btnUnit->gameObject()));
  UIBtnBookActivity* match = first->actiBtnOutList()[2].get();
  // The test's own screen plays this entry: the page's word match screen is taken away.
  book->uiWordMatch = nullptr;
  ASSERT_TRUE(Tap(match->gameObject()));
  ASSERT_EQ(book->curActiInfo()->realType, BookActiType::VXWSM);

  engine::ComponentRegistry::Register<BookPageTestScreen>();
  engine::GameObject* screenGo = HBBehaviour::SpawnObj(
      engine::Template::Parse(kTestScreen, "BookPageTestScreen.json", "BookPageTestScreen"),
      book->transform()->parent()->gameObject(), true);
  auto* screen = screenGo->GetComponent<BookPageTestScreen>();
  screen->Open(book, book->courseId(), book->curUnit(), book->curActiInfo());
  screen->SetPageCount(2);
  screen->SetScore(0, 100);
  screen->SetScore(1, 60);
  screen->StartRoutine(screen->WaitForResultPopup(true));
  EXPECT_TRUE(OverlayUp());
  ASSERT_TRUE(StepUntilReal([&] { return !screen->isProgress(); }));
  EXPECT_FALSE(screenGo->activeSelf()) << "the screen closes at its end";

  const auto results = server->backend().results().List();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].activityType, "VXWSM");
  EXPECT_EQ(results[0].score, 80);
  EXPECT_EQ(results[0].actiId, 13);

  EXPECT_EQ(ScoreOn(match), "80");
  EXPECT_EQ(first->lbPrgValue->text(), Lt::text("ACTI_PROGRESS", 1, 4));
  EXPECT_FLOAT_EQ(first->prgUnit->value(), 0.2f);

  UIBookActivityResult* result = book->uiActiResult.get();
  ASSERT_TRUE(result->isShown());
  EXPECT_EQ(result->lbScore->text(), Lt::text("SCORE_TXT", 80));
  EXPECT_EQ(result->lbBestScore->text(), Lt::text("BEST_SCORE_TXT", 80));
  ASSERT_EQ(result->actiBtnOutList().size(), 4u);
  EXPECT_EQ(ScoreOn(result->actiBtnOutList()[2].get()), "80");
  EXPECT_TRUE(result->actiBtnOutList()[0]->goScope->activeSelf()) << "the first entry not done is suggested";
  EXPECT_TRUE(result->actiBtnOutList()[0]->isBubbling());
  ASSERT_TRUE(result->nextActiInfo());
  EXPECT_EQ(result->nextActiInfo()->id, 11);
  EXPECT_TRUE(result->btnNext->gameObject()->activeSelf());
  EXPECT_FALSE(result->btnFinish->gameObject()->activeSelf());
  EXPECT_EQ(ActivityEvents(), (std::vector<std::string>{"START_ACTIVITY", "END_ACTIVITY", "QUIT_ACTIVITY"}));

  // Back over the result screen closes only the result screen.
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(result->isShown());
  EXPECT_TRUE(result->actiBtnOutList().empty());
  EXPECT_TRUE(book->gameObject()->activeSelf());
  ASSERT_FALSE(UIPopup::openPopups().empty());
  EXPECT_EQ(UIPopup::openPopups().back(), book);
  EXPECT_FALSE(OverlayUp());

  // After a relaunch the row shows the best the backend kept.
  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(EnterLobbyAgain());
  cover = menu()->uiBookCoverList()[0].get();
  ASSERT_TRUE(OpenBook(cover));
  book = page();
  ASSERT_TRUE(StepUntilReal([&] { return !book->isShortCutRunning(); }));
  first = book->outUnits()[0].get();
  EXPECT_TRUE(first->isActivate()) << "the last activity's unit opens by itself";
  ASSERT_EQ(first->actiBtnOutList().size(), 4u);
  EXPECT_EQ(ScoreOn(first->actiBtnOutList()[2].get()), "80");
  EXPECT_EQ(first->lbPrgValue->text(), Lt::text("ACTI_PROGRESS", 1, 4));
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

}  // namespace

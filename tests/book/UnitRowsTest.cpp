#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/BookStamp.h"
#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/ScreenLoading.h"
#include "book/QNProgress.h"
#include "book/UIActiBtnPoolBase.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/Files.h"
#include "engine/testing/UiInput.h"
#include "lobby/HomeWork.h"
#include "lobby/UIVXBook.h"
#include "net/Address.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "platform/AnalyticsService.h"
#include "tests/book/BookTestScreens.h"
#include "tests/support/ShellTest.h"
#include "ui/Lt.h"

namespace {

struct EntrySpec {
  int id;
  BookActiType realType;
  int score;
  const char* name = "Entry";
};

std::shared_ptr<BookInfo> BookOf(std::vector<std::vector<EntrySpec>> units) {
  auto book = std::make_shared<BookInfo>();
  book->courseId = 31;
  book->name = "Sample";
  int n = 0;
  for (const auto& entries : units) {
    BookUnit unit;
    unit.bookId = 31;
    unit.id = ++n;
    unit.name = "Unit " + std::to_string(n);
    unit.subName = "Sub " + std::to_string(n);
    for (const EntrySpec& s : entries) {
      BookActiInfo e;
      e.id = s.id;
      e.realType = s.realType;
      e.type = BookActiInfo::Fold(s.realType);
      e.score = s.score;
      e.name = s.name;
      unit.activitiList.push_back(e);
    }
    book->unitList.push_back(std::move(unit));
  }
  return book;
}

std::shared_ptr<SC_BookActiResult> Reply(int actiId, const char* type, int score, int best) {
  return std::make_shared<SC_BookActiResult>(R"({"result":{"code":0,"message":"","data":{"activity_id":)" +
                                             std::to_string(actiId) + R"(,"activity_type":")" + type +
                                             R"(","current_record":)" + std::to_string(score) +
                                             R"(,"best_record":)" + std::to_string(best) + "}}}");
}

// The shipped book page made as the lobby makes it, with the app model for the save record.
class UnitRowsTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartInLogin();
    QNProgress::Clear();
    analytics = std::make_shared<platform::DesktopAnalyticsService>();
    platform::AnalyticsService::Install(analytics);
    model = engine::GameObject::Create("Model")->AddComponent<Model>();
    model->SetUser(SC_Login());
    page = HBBehaviour::SpawnObj<UIVXBook>(HBBehaviour::LoadTemplate("Prefabs/UIVXBook"), sceneCanvas());
    page->gameObject()->SetActive(false);
    page->SetData(nullptr);
  }
  void TearDown() override {
    UIActiBtnPoolBase::SwitchSceen();
    platform::AnalyticsService::Install(nullptr);
    QNProgress::Clear();
    ShellTest::TearDown();
  }

  void OpenPage(std::shared_ptr<BookInfo> book) {
    QNBookCover cover;
    cover.courseId = book->courseId;
    page->Open(std::move(book), cover);
    StepFrames(2);
  }
  UIBookUnitItem* Row(std::size_t i) { return page->outUnits().at(i).get(); }
  UIBookUnitItem* OpenRow(std::size_t i) {
    UIBookUnitItem* row = Row(i);
    EXPECT_TRUE(engine::testing::Click(row->btnUnit->gameObject()));
    return row;
  }
  std::shared_ptr<BookActiInfo> EntryOf(std::size_t unit, std::size_t i) {
    auto u = std::shared_ptr<BookUnit>(page->bookInfo(), &page->bookInfo()->unitList[unit]);
    return std::shared_ptr<BookActiInfo>(u, &u->activitiList[i]);
  }
  std::shared_ptr<BookUnit> UnitOf(std::size_t unit) {
    return std::shared_ptr<BookUnit>(page->bookInfo(), &page->bookInfo()->unitList[unit]);
  }
  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics->events()) n += e.name == name;
    return n;
  }

  std::shared_ptr<platform::DesktopAnalyticsService> analytics;
  Model* model = nullptr;
  UIVXBook* page = nullptr;
};

TEST_F(UnitRowsTest, TheResultScreenShowsTheRunTheBestAndWhatToDoNext) {
  struct Case {
    const char* name;
    std::vector<EntrySpec> entries;
    std::size_t finished;
    std::shared_ptr<SC_BookActiResult> reply;
    std::string score, best;
    int suggested;  // index of the entry marked next, -1 for none
  } cases[] = {
      {"a video shows its viewing time", {{11, BookActiType::VXPB, 0}, {12, BookActiType::VXWF, 0}}, 0,
       Reply(11, "VXPB", 187, 187), Lt::text("ACTIVITY_CLEAR"), Lt::text("VIDEO_PLAYTIME", "00:03:07"), 1},
      {"the first entry not done is suggested", {{11, BookActiType::VXWF, 0}, {12, BookActiType::VXUNS, 0}, {13, BookActiType::VXITR, 0}}, 1,
       Reply(12, "VXUNS", 70, 90), Lt::text("SCORE_TXT", 70), Lt::text("BEST_SCORE_TXT", 90), 0},
      {"a best of 0 suggests nothing", {{11, BookActiType::VXWF, 0}, {12, BookActiType::VXUNS, 0}}, 1,
       Reply(12, "VXUNS", 0, 0), Lt::text("SCORE_TXT", 0), Lt::text("BEST_SCORE_TXT", 0), -1},
      {"all done suggests nothing", {{11, BookActiType::VXWF, 100}, {12, BookActiType::VXUNS, 10}}, 1,
       Reply(12, "VXUNS", 40, 40), Lt::text("SCORE_TXT", 40), Lt::text("BEST_SCORE_TXT", 40), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPage(BookOf({c.entries}));
    UIBookActivityResult* result = page->uiActiResult.get();
    result->Open(page, UnitOf(0), EntryOf(0, c.finished), *c.reply);
    EXPECT_TRUE(result->isShown());
    EXPECT_EQ(result->lbTitle->text(), "Unit 1 - Entry");
    EXPECT_EQ(result->lbSubTitle->text(), "Sub 1");
    EXPECT_EQ(result->lbScore->text(), c.score);
    EXPECT_EQ(result->lbBestScore->text(), c.best);
    EXPECT_EQ(page->bookInfo()->unitList[0].activitiList[c.finished].score, c.reply->bestScore) << "changed in place";
    ASSERT_EQ(result->actiBtnOutList().size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      UIBtnBookActivity* btn = result->actiBtnOutList()[i].get();
      EXPECT_EQ(btn->transform()->GetSiblingIndex(), static_cast<int>(i));
      EXPECT_EQ(btn->goScope->activeSelf(), static_cast<int>(i) == c.suggested);
    }
    EXPECT_EQ(result->btnNext->gameObject()->activeSelf(), c.suggested >= 0);
    EXPECT_EQ(result->btnFinish->gameObject()->activeSelf(), c.suggested < 0);
    EXPECT_FALSE(HBBehaviour::screenLoading()->isShow());
    StepSeconds(2);
    EXPECT_TRUE(result->isPulsing());
    // Closing the page closes its result screen and every lent button comes back.
    page->Close();
    EXPECT_FALSE(result->isShown());
    EXPECT_TRUE(result->actiBtnOutList().empty());
    EXPECT_FALSE(result->isPulsing());
    EXPECT_EQ(UIActiBtnPoolBase::actiBtnPool()->capacity(), UIActiBtnPoolBase::actiBtnPool()->instances());
    StepFrames(1);
  }
}

TEST_F(UnitRowsTest, RowsShowProgressAndAResultUpdatesThePlayedEntry) {
  OpenPage(BookOf({{{11, BookActiType::VXWF, 100}, {12, BookActiType::VXUNS, 99}},
                   {{21, BookActiType::VXWM, 0}, {22, BookActiType::VXWSM, 0}, {23, BookActiType::VXITR, 0}}}));
  EXPECT_EQ(Row(0)->lbPrgValue->text(), Lt::text("SUCCESS_SCORE", 99)) << "the mean of 100 and 99, truncated";
  EXPECT_EQ(Row(1)->lbPrgValue->text(), Lt::text("ACTI_PROGRESS", 0, 3));

  // Two entries of one folded type: the reply's activity id says which was played.
  UIBookUnitItem* row = OpenRow(1);
  ASSERT_EQ(row->actiBtnOutList().size(), 3u);
  row->UpdateUnit(*Reply(22, "VXWSM", 70, 70));
  EXPECT_EQ(row->actiBtnOutList()[0]->lbScore->text(), "-");
  EXPECT_EQ(row->actiBtnOutList()[1]->lbScore->text(), "70");
  EXPECT_EQ(page->bookInfo()->unitList[1].activitiList[1].score, 70);
  EXPECT_EQ(page->bookInfo()->unitList[1].activitiList[0].score, 0);
  EXPECT_FLOAT_EQ(row->prgUnit->value(), 0.23f);
  EXPECT_EQ(row->lbPrgValue->text(), Lt::text("ACTI_PROGRESS", 1, 3));

  // A row reopened later shows the entry's new best.
  OpenRow(0);
  EXPECT_FALSE(row->isActivate());
  OpenRow(1);
  EXPECT_EQ(row->actiBtnOutList()[1]->lbScore->text(), "70");
}

TEST_F(UnitRowsTest, AHomeworkUnitShowsItsItemsAndLeavesEntriesWithoutOneAlone) {
  OpenPage(BookOf({{{11, BookActiType::VXWF, 60}, {12, BookActiType::VXLSN, 50}}}));
  auto hw = std::make_shared<HomeWork>();
  hw->bookId = 31;
  hw->title = "Read it";
  HomeWorkItem item;
  item.actiId = 11;
  item.type = item.realType = BookActiType::VXWF;
  item.status = "S0";
  item.score = 30;
  hw->itemList.push_back(item);
  page->bookInfo()->unitList[0].homework = hw;

  UIBookUnitItem* row = OpenRow(0);
  UIBtnBookActivity* listed = row->actiBtnOutList()[0].get();
  UIBtnBookActivity* unlisted = row->actiBtnOutList()[1].get();
  EXPECT_EQ(listed->lbScore->text(), "30") << "the homework item's score";
  EXPECT_FALSE(listed->goDone->activeSelf());
  EXPECT_EQ(unlisted->lbScore->text(), "50") << "the entry's own score";
  EXPECT_FALSE(unlisted->goDone->activeSelf());

  ASSERT_TRUE(engine::testing::Click(unlisted->gameObject()));
  EXPECT_EQ(Events("CLICK_HOMEWORK"), 0);
  ASSERT_TRUE(engine::testing::Click(listed->gameObject()));
  EXPECT_EQ(Events("CLICK_HOMEWORK"), 1);

  int cleared = 0;
  listed->OnSetHomework.Add([&] { ++cleared; });
  unlisted->OnSetHomework.Add([&] { ++cleared; });
  unlisted->UpdateActi(80);
  EXPECT_EQ(hw->itemList[0].status, "S0") << "another entry marks nothing";
  EXPECT_FALSE(unlisted->goDone->activeSelf());
  EXPECT_EQ(unlisted->lbScore->text(), "80");
  listed->UpdateActi(80);
  EXPECT_EQ(hw->itemList[0].status, "S2");
  EXPECT_TRUE(listed->goDone->activeSelf());
  EXPECT_EQ(cleared, 1) << "the homework is clear now";

  // On the result screen the same entries show their best scores and no done mark.
  page->uiActiResult->Open(page, UnitOf(0), EntryOf(0, 0), *Reply(11, "VXWF", 90, 90));
  UIBtnBookActivity* onResult = page->uiActiResult->actiBtnOutList()[0].get();
  EXPECT_EQ(onResult->lbScore->text(), "90");
  EXPECT_FALSE(onResult->goDone->activeSelf());
  page->Close();
}

TEST_F(UnitRowsTest, APageClosedUnderAnOpenScreenLeavesTheScreenItsEntry) {
  OpenPage(BookOf({{{11, BookActiType::VXUNS, 0}}}));
  engine::GameObject* go = MakeStretched("Screen", sceneCanvas(), true);
  go->SetActive(false);
  auto* screen = go->AddComponent<booktest::ProbeActivity>();
  screen->screenType = BookActiType::VXUNS;
  screen->Open(page, 31, UnitOf(0), EntryOf(0, 0));
  page->Close();
  // The page's next book replaces the record; the open screen still holds its own.
  OpenPage(BookOf({{{91, BookActiType::VXWF, 0}}}));
  screen->SetPageCount(1);
  screen->SetScore(0, 100);
  std::shared_ptr<CS_BookActiResult> packet = screen->MakePacket(true);
  EXPECT_EQ(packet->actiId, 11);
  EXPECT_EQ(packet->score, 100);
  screen->SetTitle(*page->bookInfo()->unitList.data());
  screen->Close();
  page->Close();
}

TEST_F(UnitRowsTest, OpeningMarksTheBookUsedAndTheBadgeFollowsBothReasons) {
  engine::testing::TempFolder data("quendle-bookpage");
  Address::bookdataDir = data.path().string();
  const std::filesystem::path folder = data.path() / "31";
  std::filesystem::create_directories(folder);
  const engine::DateTime longAgo(2020, 1, 1, 0, 0, 0);
  ASSERT_TRUE(BookStamp::Write(folder, BookStamp{longAgo, longAgo}));
  auto book = BookOf({{{11, BookActiType::VXUNS, 0}}});
  book->isNewTalk = true;
  OpenPage(book);
  EXPECT_GT(BookStamp::LastUsed(folder), longAgo) << "the shelf's clean-up keeps the book just opened";
  EXPECT_TRUE(page->goNew->activeSelf());
  page->ActiveNewNotice(false);
  EXPECT_TRUE(page->goNew->activeSelf()) << "new posts still";
  page->ActiveNewTalk(false);
  EXPECT_FALSE(page->goNew->activeSelf());
  EXPECT_FALSE(page->bookInfo()->isNewTalk);
  page->ActiveNewNotice(true);
  EXPECT_TRUE(page->goNew->activeSelf());
  EXPECT_TRUE(page->isNewNotice());
  page->Close();
  Address::bookdataDir.clear();
}

TEST_F(UnitRowsTest, TheResultScreenOpenedAgainLendsNoMoreButtonsAndASceneSwitchDropsThePool) {
  OpenPage(BookOf({{{11, BookActiType::VXWF, 0}, {12, BookActiType::VXUNS, 0}, {13, BookActiType::VXITR, 0}}}));
  UIBookActivityResult* result = page->uiActiResult.get();
  result->Open(page, UnitOf(0), EntryOf(0, 0), *Reply(11, "VXWF", 50, 50));
  result->Open(page, UnitOf(0), EntryOf(0, 1), *Reply(12, "VXUNS", 60, 60));
  EXPECT_EQ(result->actiBtnOutList().size(), 3u);
  EXPECT_EQ(UIActiBtnPoolBase::actiBtnPool()->instances(), 3);
  EXPECT_EQ(result->nextActiInfo()->id, 13);
  page->Close();
  ASSERT_NE(UIActiBtnPoolBase::actiBtnPool(), nullptr);
  HBBehaviour::SwitchScene();
  EXPECT_EQ(UIActiBtnPoolBase::actiBtnPool(), nullptr);
}

}  // namespace

/*
 * Drives one activity screen of a book page through opening, paging, scoring and closing, and
 * checks the result packet, the stored progress and the visible buttons, banner and tutorial that
 * follow. The fixture builds a page, a one-unit book and a hand-wired screen; a test then opens
 * the screen on an entry of that unit and sets its page count before it pages or scores. Progress
 * sits in the static QNProgress store under course, unit and entry id, so it outlives the screen
 * and has to be in place before the screen opens. Tests with several cases reuse the one screen,
 * closing it between runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "book/QNProgress.h"
#include "book/UIBook.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/HomeWork.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "net/packets/UserInfo.h"
#include "tests/book/BookTestScreens.h"
#include "tests/book/TestBookPage.h"
#include "tests/support/ShellTest.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/TutorialPager.h"

namespace {

using booktest::ProbeActivity;

// A pager that marks its key seen, as the real one does, and closes with its button.
class TestPager : public TutorialPager {
  ENGINE_COMPONENT(TestPager)
 public:
  // Keys in the order they were opened. The pager outlives a closed screen, so an unchanged size
  // after a second opening shows that the tutorial stayed away.
  std::vector<std::string> opened;
  using TutorialPager::Open;
  // Declaring this override would hide the base's other Open overloads, which the using line above
  // keeps visible. The key is marked as seen on opening, not on closing, so a tutorial cut short
  // by its screen still counts as seen.
  void Open(const std::string& key) override {
    UIPopup::Open();
    opened.push_back(key);
    if (SaveData* save = HBBehaviour::_saveData()) {
      save->tutorialData.SetBool(key, true);
      save->Save();
    }
  }
  void Close() override {
    // Handlers run while the popup is still open, and are dropped right after, so a second Close
    // invokes nothing.
    OnTutorialClose.Invoke();
    OnTutorialClose.Clear();
    UIPopup::Close();
  }
};

// One activity screen with paging buttons, a banner and (when asked) a tutorial pager, opened
// from a book page for unit 4 of course 31, with the app model for the save record and the user.
class UIBookActivityTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartInLogin();
    // The store is static: pages left by an earlier test would make a screen here resume in the
    // middle.
    QNProgress::Clear();
    model = engine::GameObject::Create("Model")->AddComponent<Model>();
    model->SetUser(SC_Login());
    engine::GameObject* root = sceneCanvas();
    page = MakeStretched("Page", root, false)->AddComponent<TestBookPage>();
    auto book = std::make_shared<BookInfo>();
    book->courseId = 31;
    book->name = "Sample";
    BookUnit unit;
    unit.bookId = 31;
    unit.id = 4;
    unit.name = "Unit 4";
    unit.subName = "Cats";
    // Only the first pair names its type; the braced ones take theirs from it. Tests open by type
    // but store progress by id, so a case has to pair them as here, such as VXWM with 43.
    for (auto [id, type] : {std::pair{41, BookActiType::VXUNS}, {42, BookActiType::VXITR}, {43, BookActiType::VXWM},
                            {44, BookActiType::VXMQ}}) {
      BookActiInfo e;
      e.id = id;
      e.type = e.realType = type;
      e.name = NCore::EnumToString(type);
      unit.activitiList.push_back(e);
    }
    // The unit is copied into the book, so its entries must be complete by now; later changes to
    // the local would not reach the page.
    book->unitList.push_back(unit);
    page->SetBook(book);
    // Points at the unit inside the book while sharing ownership of the whole book. Adding another
    // unit to unitList could move the elements and leave this pointer dangling.
    unitRef = std::shared_ptr<BookUnit>(book, &book->unitList[0]);

    // Wired before it first runs, as a template's screen is.
    engine::GameObject* go = MakeStretched("Screen", root, true);
    // Deactivated before the component is added, so that the screen does not start running while
    // its button and label fields are still unset.
    go->SetActive(false);
    screen = go->AddComponent<ProbeActivity>();
    screen->btnPrev = Button("btnPrev", go, {100, 40});
    screen->btnNext = Button("btnNext", go, {300, 40});
    // Takes the same place as Next, so it starts hidden; the two are meant to be shown in turn.
    screen->btnComplete = Button("btnComplete", go, {300, 40});
    screen->btnComplete->gameObject()->SetActive(false);
    engine::GameObject* info = MakeRect("goInfo", go, {500, 600}, {400, 60});
    screen->goInfo = info->AddComponent<engine::Image>();
    screen->lbInfo = MakeRect("lbInfo", info, {0, 0}, {400, 60})->AddComponent<engine::Text>();
    info->SetActive(false);
    screen->lbProgress = MakeRect("lbProgress", go, {600, 40}, {100, 40})->AddComponent<engine::Text>();
    screen->screenType = BookActiType::VXUNS;
  }
  void TearDown() override {
    QNProgress::Clear();
    ShellTest::TearDown();
  }

  // The box's own graphic becomes the target graphic, whose colour the paging test reads to
  // recognise a disabled Prev.
  engine::Ref<UICButton> Button(const std::string& name, engine::GameObject* parent, engine::Vector2 pos) {
    engine::GameObject* go = MakeBox(name, parent, pos, {120, 60});
    auto* btn = go->AddComponent<UICButton>();
    btn->SetTargetGraphic(go->GetComponent<engine::Graphic>());
    return btn;
  }

  // Must run before Open for the screen to find a tutorial. Without it uiTutorial is never set
  // here, and the banner can come up at once.
  TestPager* AddPager() {
    engine::GameObject* go = MakeStretched("Tutorial", sceneCanvas(), true);
    auto* pager = go->AddComponent<TestPager>();
    go->SetActive(false);
    screen->uiTutorial = pager;
    return pager;
  }

  // Shares ownership of the book through unitRef. A type the unit lacks, such as VXWF, gives null.
  std::shared_ptr<BookActiInfo> Entry(BookActiType type) {
    for (BookActiInfo& e : unitRef->activitiList)
      if (e.type == type) return std::shared_ptr<BookActiInfo>(unitRef, &e);
    return nullptr;
  }

  // The screen's own type is set before it opens, separately from the type that picks the entry.
  void Open(BookActiType entryType, BookActiType screenType) {
    screen->screenType = screenType;
    screen->Open(page, 31, unitRef, Entry(entryType));
  }

  // Each score's position is its page index, and its state follows from the score: {100, 40, 0}
  // stores page 0 as COMPLETE, page 1 as PROGRESS and page 2 as NONE. An empty list stores no
  // pages.
  static void StorePages(int actiId, std::vector<int> scores) {
    std::shared_ptr<ActiProgress> acti = QNProgress::GetActi(31, 4, actiId);
    for (std::size_t i = 0; i < scores.size(); ++i) {
      const int s = scores[i];
      acti->Add(ActiProgressInfo(static_cast<int>(i), s,
                                 s >= 100  ? ActiProgressStatus::COMPLETE
                                 : s > 0   ? ActiProgressStatus::PROGRESS
                                           : ActiProgressStatus::NONE));
    }
  }

  // Reads the button object's own flag, so a hidden parent does not change the answer.
  bool NextShown() const { return screen->btnNext->gameObject()->activeSelf(); }
  bool CompleteShown() const { return screen->btnComplete->gameObject()->activeSelf(); }
  bool PrevOn() const { return screen->btnPrev->interactable(); }
  bool NextOn() const { return screen->btnNext->interactable(); }

  Model* model = nullptr;
  TestBookPage* page = nullptr;
  ProbeActivity* screen = nullptr;
  std::shared_ptr<BookUnit> unitRef;
};

TEST_F(UIBookActivityTest, ResumesAtTheFirstUnfinishedPageAndScoresTheRunByTheWholePageCount) {
  struct Case {
    const char* name;
    BookActiType type;
    int actiId;
    std::vector<int> stored;
    int pages;
    // Index of the first page not stored as complete: five pages at 100 followed by a 40 give 5.
    // With every page complete it is 0, and word match gives 0 even though its page 2 is
    // unfinished.
    int resumeAt;
    std::vector<std::pair<int, int>> scored;  // page, score, in order
    // Best scores of this run, summed and divided by the whole page count: five pages at 100 out
    // of ten give 500 / 10 = 50, and one out of three gives 33. Pages stored earlier do not count,
    // so the finished VXITR case with no new scores gives 0, as does a run without pages.
    int runScore;
  } cases[] = {
      {"ten pages resumed at five", BookActiType::VXUNS, 41, {100, 100, 100, 100, 100, 40}, 10, 5,
       {{5, 100}, {6, 100}, {7, 100}, {8, 100}, {9, 100}}, 50},
      {"no pages", BookActiType::VXUNS, 41, {}, 0, 0, {}, 0},
      {"a page scored 100 then 40 keeps 100 for the run", BookActiType::VXUNS, 41, {}, 1, 0, {{0, 100}, {0, 40}}, 100},
      {"word match never resumes", BookActiType::VXWM, 43, {100, 100, 0}, 3, 0, {{0, 100}}, 33},
      {"all pages done starts again at the first", BookActiType::VXITR, 42, {100, 100}, 2, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QNProgress::Clear();
    StorePages(c.actiId, c.stored);
    Open(c.type, c.type);
    screen->SetPageCount(c.pages);
    EXPECT_EQ(screen->curIdx(), c.resumeAt);
    for (auto [idx, score] : c.scored) screen->SetScore(idx, score);
    // With true the packet carries the run's score; the homework test passes false and finds 0
    // there.
    std::shared_ptr<CS_BookActiResult> packet = screen->MakePacket(true);
    EXPECT_EQ(packet->score, c.runScore);
    EXPECT_EQ(packet->courseId, 31);
    EXPECT_EQ(packet->unitId, 4);
    EXPECT_EQ(packet->actiId, c.actiId);
    screen->Close();
    StepFrames(1);
  }
  // The last score of a page is what the device keeps, the best is what the run counts.
  QNProgress::Clear();
  Open(BookActiType::VXUNS, BookActiType::VXUNS);
  screen->SetPageCount(1);
  screen->SetScore(0, 100);
  screen->SetScore(0, 40);
  const ActiProgressInfo* stored = QNProgress::GetActi(31, 4, 41)->scoreList.Find(0);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->score, 40);
  EXPECT_EQ(stored->state, ActiProgressStatus::PROGRESS);
  EXPECT_EQ(screen->scoreList().at(0), 100);
  // A count of pages, not the last index, which would be 0 here.
  EXPECT_EQ(QNProgress::GetActi(31, 4, 41)->maxStep, 1);
}

TEST_F(UIBookActivityTest, PagingButtonsFollowThePageThroughTheRealButtons) {
  // A three-page run first leaves the screen on its last page; the next run has five pages.
  Open(BookActiType::VXUNS, BookActiType::VXUNS);
  screen->SetPageCount(3);
  EXPECT_FALSE(PrevOn());
  EXPECT_TRUE(NextOn());
  EXPECT_TRUE(NextShown());
  // Asserted rather than expected, since the page checks below mean nothing if the click never
  // reached the button.
  ASSERT_TRUE(engine::testing::Click(screen->btnNext->gameObject()));
  EXPECT_EQ(screen->curIdx(), 1);
  EXPECT_TRUE(PrevOn());
  ASSERT_TRUE(engine::testing::Click(screen->btnNext->gameObject()));
  EXPECT_EQ(screen->curIdx(), 2);
  EXPECT_TRUE(CompleteShown()) << "the last page offers Complete";
  EXPECT_FALSE(NextShown());
  ASSERT_TRUE(engine::testing::Click(screen->btnPrev->gameObject()));
  EXPECT_EQ(screen->curIdx(), 1);
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(CompleteShown());
  screen->Close();

  Open(BookActiType::VXUNS, BookActiType::VXUNS);
  screen->SetPageCount(5);
  // The first run paged without scoring, so there is no stored progress to resume from, and the
  // new run starts at 0 although the old one closed on page 1.
  EXPECT_EQ(screen->curIdx(), 0);
  EXPECT_TRUE(NextShown()) << "not laid out from the last run's page count";
  EXPECT_FALSE(CompleteShown());
  EXPECT_FALSE(PrevOn());
  EXPECT_EQ(screen->btnPrev->targetGraphic()->color(), UIBookActivity::NoneColor);
  screen->Close();

  // Intro listening's last page disables Next instead of offering Complete.
  Open(BookActiType::VXITR, BookActiType::VXITR);
  screen->SetPageCount(2);
  ASSERT_TRUE(engine::testing::Click(screen->btnNext->gameObject()));
  EXPECT_EQ(screen->curIdx(), 1);
  EXPECT_FALSE(NextOn());
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(CompleteShown());
  screen->Close();

  // The quiz has no paging buttons of its own.
  screen->btnPrev = nullptr;
  screen->btnNext = nullptr;
  screen->btnComplete = nullptr;
  Open(BookActiType::VXMQ, BookActiType::VXMQ);
  screen->SetPageCount(4);
  EXPECT_EQ(screen->curIdx(), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

TEST_F(UIBookActivityTest, TheTutorialOpensUntilSeenAndTheBannerFollowsItsClose) {
  struct Case {
    const char* name;
    // No value leaves the key out of the save record, while false stores it; both count as not yet
    // seen.
    std::optional<bool> flag;
    bool pager;
  } cases[] = {{"never seen", std::nullopt, true}, {"added but not opened", false, true}, {"seen", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPager* pager = AddPager();
    SaveData* save = model->saveData();
    // The pager marks the key as seen when it opens, so without a fresh record the second case
    // would start from the first one's flag.
    save->tutorialData = JSONObject();
    if (c.flag) save->tutorialData.SetBool("VXUNS", *c.flag);
    Open(BookActiType::VXUNS, BookActiType::VXUNS);
    EXPECT_EQ(pager->opened.size(), c.pager ? 1u : 0u);
    EXPECT_EQ(screen->goInfo->gameObject()->activeSelf(), !c.pager) << "no banner over the tutorial";
    // Holds in all three cases: the pager sets the flag in the first two, and the third starts
    // with it.
    EXPECT_TRUE(save->tutorialData.GetBool("VXUNS"));
    if (c.pager) {
      pager->Close();
      EXPECT_TRUE(screen->goInfo->gameObject()->activeSelf()) << "the banner comes once the tutorial closes";
      pager->Close();  // a second close has no handler left
    }
    EXPECT_TRUE(screen->isInfo());
    EXPECT_EQ(screen->lbInfo->text(), Lt::text("ACTIVITY_INFO_VXUNS"));
    // Long enough to outlast the banner, including its fade.
    StepSeconds(5.5);
    EXPECT_FALSE(screen->goInfo->gameObject()->activeSelf()) << "the banner fades out by itself";
    EXPECT_FALSE(screen->isInfo());
    screen->Close();
    // Each case adds a pager of its own, and the next AddPager points the screen at the new one.
    engine::Destroy(pager->gameObject());
    StepFrames(1);
  }
}

TEST_F(UIBookActivityTest, AResultBelongsToTheLastOpenHomeworkOfThisBookAndUnit) {
  struct Row {
    int bookId, unitId;
    BookActiType type;
    const char* status;
    int chw, hw;
  };
  struct Case {
    const char* name;
    std::vector<Row> list;
    // Ids expected in the packet, with 0 and 0 when no homework fits. A row fits when book, unit
    // and item type match and its status is still open: with S0 on homework 11 and S2 on the later
    // 22, the packet names 11.
    int chw, hw;
  } cases[] = {
      {"none", {}, 0, 0},
      {"the later open one wins", {{31, 4, BookActiType::VXUNS, "S0", 1, 11}, {31, 4, BookActiType::VXUNS, "S0", 2, 22}}, 2, 22},
      {"a done one is passed over", {{31, 4, BookActiType::VXUNS, "S0", 1, 11}, {31, 4, BookActiType::VXUNS, "S2", 2, 22}}, 1, 11},
      {"another book's unit 4 is not this one", {{77, 4, BookActiType::VXUNS, "S0", 3, 33}}, 0, 0},
      {"another unit", {{31, 5, BookActiType::VXUNS, "S0", 3, 33}}, 0, 0},
      {"an item of another type", {{31, 4, BookActiType::VXWF, "S0", 3, 33}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A reference to the user's own list, so clearing and filling it here changes what the screen
    // searches.
    std::vector<std::shared_ptr<HomeWork>>& list = model->userInfo()->homeWorkList;
    list.clear();
    for (const Row& r : c.list) {
      auto hw = std::make_shared<HomeWork>();
      hw->bookId = r.bookId;
      hw->unitId = r.unitId;
      hw->chwId = r.chw;
      hw->hwId = r.hw;
      HomeWorkItem item;
      item.type = item.realType = r.type;
      item.status = r.status;
      hw->itemList.push_back(item);
      list.push_back(hw);
    }
    Open(BookActiType::VXUNS, BookActiType::VXUNS);
    std::shared_ptr<CS_BookActiResult> packet = screen->MakePacket(false);
    EXPECT_EQ(packet->chwId, c.chw);
    EXPECT_EQ(packet->hwId, c.hw);
    EXPECT_EQ(packet->score, 0) << "the screen fills the score itself";
    screen->Close();
  }
  // A unit the homework page built around its homework answers for it.
  model->userInfo()->homeWorkList.clear();
  auto own = std::make_shared<HomeWork>();
  own->chwId = 9;
  own->hwId = 99;
  own->bookId = 31;
  HomeWorkItem item;
  item.type = item.realType = BookActiType::VXUNS;
  item.status = "S0";
  own->itemList.push_back(item);
  // The user's list is empty and this homework has no unitId set, so 9 and 99 can come only from
  // the unit's own link.
  unitRef->homework = own;
  Open(BookActiType::VXUNS, BookActiType::VXUNS);
  std::shared_ptr<CS_BookActiResult> packet = screen->MakePacket(false);
  EXPECT_EQ(packet->chwId, 9);
  EXPECT_EQ(packet->hwId, 99);
  screen->Close();
}

TEST_F(UIBookActivityTest, FilesOfAReplyStayInsideTheBookFolder) {
  Open(BookActiType::VXUNS, BookActiType::VXUNS);
  ASSERT_FALSE(screen->dirPath().empty());
  EXPECT_TRUE(screen->dirPath().ends_with("/31"));
  std::optional<std::filesystem::path> ok = screen->BookFile("sounds/unit4.ogg");
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, std::filesystem::path(screen->dirPath()) / "sounds" / "unit4.ogg");
  // In turn: a step up out of the folder, an absolute path, an empty name and an empty segment in
  // the middle. Each gives no path, and a refusal leaves a warning in the log.
  for (const char* bad : {"../other/x.ogg", "/etc/passwd", "", "a//b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(screen->BookFile(bad));
  }
  EXPECT_TRUE(log_->Contains("Activity file refused", engine::LogType::Warning));
  screen->Close();
  EXPECT_TRUE(screen->dirPath().empty()) << "no page bound after closing";
}

TEST_F(UIBookActivityTest, AScreenThatClosesOverItsHelpClosesTheHelpWithoutABanner) {
  TestPager* pager = AddPager();
  Open(BookActiType::VXUNS, BookActiType::VXUNS);
  ASSERT_TRUE(pager->gameObject()->activeSelf());
  // Closing the pager normally fires OnTutorialClose, which brings up the banner; here the help
  // has to close along with its screen without that happening.
  ASSERT_TRUE(screen->CloseWhenEmpty(true));
  EXPECT_FALSE(pager->gameObject()->activeSelf());
  for (UIPopup* open : UIPopup::openPopups()) EXPECT_NE(open, pager) << "no help left listed";
  EXPECT_FALSE(screen->isInfo());
  EXPECT_FALSE(screen->goInfo->gameObject()->activeSelf()) << "no banner for a closed screen";

  Open(BookActiType::VXUNS, BookActiType::VXUNS);
  // The same pager is still attached, so a count of 1 means the second opening skipped it and went
  // straight to the banner.
  EXPECT_EQ(pager->opened.size(), 1u) << "its help was seen";
  EXPECT_TRUE(screen->goInfo->gameObject()->activeSelf());
  screen->Close();
}

TEST_F(UIBookActivityTest, AScreenWithoutContentClosesWithANotice) {
  Open(BookActiType::VXUNS, BookActiType::VXUNS);
  // With false the call reports that nothing was closed and leaves the screen open; with true it
  // closes the screen, unbinds it from the page and raises the alert.
  EXPECT_FALSE(screen->CloseWhenEmpty(false));
  EXPECT_TRUE(screen->gameObject()->activeSelf());
  EXPECT_TRUE(screen->CloseWhenEmpty(true));
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_EQ(screen->uiBook(), nullptr);
  ASSERT_TRUE(Alert::isOpened());
  EXPECT_EQ(Alert::instance()->lbTitle->text(), Lt::text("NOTICE"));
  // A localised text, not a built-in English line or a missing key's "[ key ]".
  EXPECT_EQ(Alert::instance()->lbText->text(), Lt::text("ACTIVITY_EMPTY"));
  // A missing key would give the same bracketed text on both sides of the comparison above, which
  // would still pass; this check catches that.
  EXPECT_EQ(Alert::instance()->lbText->text().find("[ "), std::string::npos);
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppComponents.h"
#include "app/HBBehaviour.h"
#include "book/UIBook.h"
#include "book/UIBtnBookActivity.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/testing/UiInput.h"
#include "tests/book/BookTestScreens.h"
#include "tests/support/TransportTest.h"

namespace {

using booktest::ContentProbe;
using booktest::ProbeActivity;
using booktest::WordCheckProbe;

// A book page with a probe screen for every kind of activity, against a loopback server that
// answers every content request; an entry is launched by tapping its button.
class UIBookLaunchTest : public transporttest::TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    RegisterAppComponents();
    engine::Resources::SetRoot(QUENDLE_RESOURCE_DIR);
    engine::Resources::ClearCache();
    RegisterActivityHandlers(conn->callbackQeue);
    engine::Canvas::SetScreenSize(1280, 720);
    engine::EventSystem::Ensure();
    canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    page = engine::GameObject::CreateWith<engine::RectTransform>("Page", canvas)->AddComponent<UIBook>();
    Probe<SC_BookVideoInfo>(page->uiBookVideo, BookActiType::VXUV);
    Probe<SC_BookIntroInfo>(page->uiBookIntro, BookActiType::VXITR);
    Probe<SC_WordFlashInfo>(page->uiWordFlash, BookActiType::VXWF);
    Probe<SC_ShadowingInfo>(page->uiShadowing, BookActiType::VXSHD);
    Probe<SC_PictureNarrationInfo>(page->uiPictureNarration, BookActiType::VXPN);
    Probe<SC_GapFilInfo>(page->uiGapfil, BookActiType::VXGF);
    Probe<SC_SequenceTellingInfo>(page->uiSequenceTelling, BookActiType::VXST);
    Probe<SC_UnscrambleInfo>(page->uiUnscramble, BookActiType::VXUNS);
    Probe<SC_WordMatchInfo>(page->uiWordMatch, BookActiType::VXWM);
    Probe<SC_BookQuizInfo>(page->uiBookQuiz, BookActiType::VXMQ);
    Probe<SC_SummaryInfo>(page->uiSummary, BookActiType::VXBFS);
    Probe<SC_BookAudioInfo>(page->uiBookAudio, BookActiType::VXUA);
    Probe<SC_RolePlaying>(page->uiRolePlaying, BookActiType::FNP);
    auto* check = engine::GameObject::Create("WordCheck", canvas)->AddComponent<WordCheckProbe>();
    check->screenType = BookActiType::VXWC;
    page->uiWordCheck = check;

    for (const Protocol* row : {&Protocol::BOOK_VIDEO, &Protocol::BOOK_INTRO, &Protocol::WORD_FLASH, &Protocol::SHADOWING,
                                &Protocol::PICTURE_NARRATION, &Protocol::GAP_FIL, &Protocol::SEQUENCE_TELLING,
                                &Protocol::UNSCRAMBLE, &Protocol::WORD_MATCH, &Protocol::BOOK_QUIZ, &Protocol::SUMMARY,
                                &Protocol::BOOK_AUDIO, &Protocol::WORD_CHECK})
      ReplyJson(PathOf(*row), Envelope(0));
    ReplyJson(PathOf(Protocol::ROLE_PLAYING), Envelope(1000, "[]"));
  }

  template <class Reply>
  void Probe(engine::Ref<UIBookActivity>& slot, BookActiType type) {
    auto* probe = engine::GameObject::Create(NCore::EnumToString(type), canvas)->AddComponent<ContentProbe<Reply>>();
    probe->screenType = type;
    slot = probe;
  }

  // A unit of course 31 whose one entry has the type; the button for it on the canvas.
  UIBtnBookActivity* ButtonFor(BookActiType realType, int bookId = 31) {
    auto unit = std::make_shared<BookUnit>();
    unit->bookId = bookId;
    unit->id = 4;
    BookActiInfo entry;
    entry.id = 47;
    entry.realType = realType;
    entry.type = BookActiInfo::Fold(realType);
    entry.name = "Entry";
    unit->activitiList.push_back(entry);
    auto* btn = HBBehaviour::SpawnObj<UIBtnBookActivity>(HBBehaviour::LoadTemplate("Prefabs/UIBtnBookActivity"), canvas);
    btn->SetActi(unit, std::shared_ptr<BookActiInfo>(unit, &unit->activitiList[0]), false);
    btn->OpenActivity.Add(page, &UIBook::OnButton_btnActivity);
    return btn;
  }

  ProbeActivity* OpenedProbe() {
    for (auto* screen : {page->uiBookVideo.get(), page->uiBookIntro.get(), page->uiWordFlash.get(),
                         page->uiShadowing.get(), page->uiPictureNarration.get(), page->uiGapfil.get(),
                         page->uiSequenceTelling.get(), page->uiUnscramble.get(), page->uiWordMatch.get(),
                         page->uiBookQuiz.get(), page->uiSummary.get(), page->uiBookAudio.get(),
                         page->uiRolePlaying.get(), page->uiWordCheck.get()})
      if (auto* p = dynamic_cast<ProbeActivity*>(screen); p && p->contentOpens > 0) return p;
    return nullptr;
  }

  engine::GameObject* canvas = nullptr;
  UIBook* page = nullptr;
};

TEST_F(UIBookLaunchTest, EachTypeFetchesItsContentAndOpensItsScreen) {
  struct Case {
    BookActiType type;
    const Protocol* row;
    BookActiType screen;
    bool sendsActivity;
  } cases[] = {
      {BookActiType::VXUV, &Protocol::BOOK_VIDEO, BookActiType::VXUV, true},
      {BookActiType::VXPB, &Protocol::BOOK_VIDEO, BookActiType::VXUV, true},
      {BookActiType::VXITR, &Protocol::BOOK_INTRO, BookActiType::VXITR, true},
      {BookActiType::VXWF, &Protocol::WORD_FLASH, BookActiType::VXWF, true},
      {BookActiType::VXSHD, &Protocol::SHADOWING, BookActiType::VXSHD, true},
      {BookActiType::VXPN, &Protocol::PICTURE_NARRATION, BookActiType::VXPN, true},
      {BookActiType::VXGF, &Protocol::GAP_FIL, BookActiType::VXGF, true},
      {BookActiType::VXST, &Protocol::SEQUENCE_TELLING, BookActiType::VXST, true},
      {BookActiType::VXUNS, &Protocol::UNSCRAMBLE, BookActiType::VXUNS, true},
      {BookActiType::VXWM, &Protocol::WORD_MATCH, BookActiType::VXWM, true},
      {BookActiType::VXWSM, &Protocol::WORD_MATCH, BookActiType::VXWM, true},
      {BookActiType::VXMQ, &Protocol::BOOK_QUIZ, BookActiType::VXMQ, true},
      {BookActiType::VXWQ, &Protocol::BOOK_QUIZ, BookActiType::VXMQ, true},
      {BookActiType::VXBFS, &Protocol::SUMMARY, BookActiType::VXBFS, true},
      {BookActiType::VXUA, &Protocol::BOOK_AUDIO, BookActiType::VXUA, true},
      {BookActiType::VXRP, &Protocol::ROLE_PLAYING, BookActiType::FNP, false},
      {BookActiType::VXWC, &Protocol::WORD_CHECK, BookActiType::VXWC, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(NCore::EnumToString(c.type));
    const std::size_t before = server->Requests().size();
    UIBtnBookActivity* btn = ButtonFor(c.type);
    ASSERT_TRUE(engine::testing::Click(btn->gameObject()));
    ASSERT_TRUE(StepUntilReal([&] { return OpenedProbe() != nullptr; }));
    ProbeActivity* probe = OpenedProbe();
    EXPECT_EQ(probe->screenType, c.screen);
    EXPECT_EQ(probe->openedCourse, 31) << "no book info: the unit's book";
    EXPECT_TRUE(probe->replyArrived);
    EXPECT_EQ(probe->openedEntry.get(), page->curActiInfo().get()) << "the pressed entry, not a copy";
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), before + 1);
    const testsupport::SeenRequest& sent = requests.back();
    EXPECT_EQ(sent.path, PathOf(*c.row));
    const std::string form = sent.target + "&" + sent.body;
    EXPECT_NE(form.find("course_id=31"), std::string::npos) << form;
    EXPECT_NE(form.find("unit_no=4"), std::string::npos) << form;
    EXPECT_EQ(form.find("activity_id=47") != std::string::npos, c.sendsActivity) << form;
    probe->contentOpens = 0;
    engine::Destroy(btn->gameObject());
    StepFrames(1);
  }
  EXPECT_EQ(overlayHolds(), 0);
}

TEST_F(UIBookLaunchTest, EntriesWithoutAScreenSendNothing) {
  // No member, listen and repeat, the role play's own type, a folded-away video code, and a
  // screen the page does not have.
  page->uiSummary = nullptr;
  for (BookActiType type : {BookActiType::VXLSN, BookActiType::VXLR, BookActiType::FNP, BookActiType::VXUS,
                            BookActiType::VXBFS}) {
    SCOPED_TRACE(NCore::EnumToString(type));
    UIBtnBookActivity* btn = ButtonFor(type);
    // VXUS is folded to the video on reading; an entry that kept it launches nothing.
    if (type == BookActiType::VXUS) btn->info()->type = BookActiType::VXUS;
    ASSERT_TRUE(engine::testing::Click(btn->gameObject()));
    StepFramesReal(20);
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(OpenedProbe(), nullptr);
    EXPECT_EQ(page->curActiInfo().get(), btn->info().get()) << "still the page's current entry";
  }
  EXPECT_TRUE(log_->Contains("no screen plays VXBFS", engine::LogType::Warning));
}

TEST_F(UIBookLaunchTest, AResultExchangeCutShortStillEndsTheActivitysRoutine) {
  UIBtnBookActivity* btn = ButtonFor(BookActiType::VXITR);
  ASSERT_TRUE(engine::testing::Click(btn->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return OpenedProbe() != nullptr; }));
  ProbeActivity* screen = OpenedProbe();
  screen->showResult = false;
  screen->Open(page, page->courseId(), page->curUnit(), page->curActiInfo());
  EXPECT_TRUE(screen->isProgress());

  HoldReplies(PathOf(Protocol::BOOK_ACTI_RESULT), Envelope(0, R"({"activity_id":47,"current_record":0,"best_record":0})"));
  screen->StartRoutine(screen->WaitForResultPopup(true));
  ASSERT_TRUE(StepUntilReal([&] { return server->Requests().size() == 2; }));
  EXPECT_GT(overlayHolds(), 0);
  // The page goes while the result is on its way: its exchange stops with it.
  page->gameObject()->SetActive(false);
  StepFrames(2);
  EXPECT_FALSE(screen->isProgress()) << "the activity's routine has ended";
  EXPECT_FALSE(screen->gameObject()->activeSelf()) << "and closed the screen as asked";
  ReleaseHeld();
  EXPECT_TRUE(StepUntilReal([&] { return overlayHolds() == 0; }));
}

TEST_F(UIBookLaunchTest, WithoutAnOpenUnitRowTheHomeworkRowTakesTheResultAndAFailureTouchesNothing) {
  UIBtnBookActivity* btn = ButtonFor(BookActiType::VXUNS);
  ASSERT_TRUE(engine::testing::Click(btn->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return OpenedProbe() != nullptr; }));
  ProbeActivity* screen = OpenedProbe();
  screen->showResult = false;
  std::vector<int> updated;
  UIBook::updateHomeworkRow = [&](const SC_BookActiResult& reply) {
    updated.push_back(reply.bestScore);
    return true;
  };
  struct Case {
    const char* name;
    int code;
    std::vector<int> updated;
  } cases[] = {{"a good reply", 0, {90}}, {"a refused result", 2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    updated.clear();
    const std::size_t alertsBefore = net.ui.alerts.size();
    ReplyJson(PathOf(Protocol::BOOK_ACTI_RESULT),
              Envelope(c.code, R"({"activity_id":47,"activity_type":"VXUNS","current_record":80,"best_record":90})"));
    screen->Open(page, page->courseId(), page->curUnit(), page->curActiInfo());
    screen->StartRoutine(screen->WaitForResultPopup(true));
    ASSERT_TRUE(StepUntilReal([&] { return !screen->isProgress(); }));
    EXPECT_EQ(updated, c.updated);
    EXPECT_FALSE(screen->gameObject()->activeSelf()) << "closed as asked, failed or not";
    EXPECT_EQ(net.ui.alerts.size() > alertsBefore, c.code != 0) << "the transport tells of a refusal";
  }
  UIBook::updateHomeworkRow = nullptr;
  EXPECT_TRUE(StepUntilReal([&] { return overlayHolds() == 0; }));
}

}  // namespace

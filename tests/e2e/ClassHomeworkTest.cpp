#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBtnBookActivity.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/testing/UiInput.h"
#include "lobby/Lobby.h"
#include "lobby/UIConnClass.h"
#include "lobby/UIHomeworkPopup.h"
#include "lobby/UIHomeworkScroll.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "tests/e2e/BookPageTestScreen.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Lt.h"
#include "ui/ReuseScroller.h"
#include "ui/UIPopup.h"

namespace {

constexpr const char* kEmail = "reader@example.com";
constexpr const char* kPassword = "reader-pass1";
// Path of the join page, used where text is typed by path; its buttons are reached through the
// popup's own references.
constexpr const char* kAdd = "UIConnClass/window/addClass";

// A member joins a class with its code, does the day's homework and leaves the class again.
class ClassHomeworkTest : public apptest::GuestLobbyTest {
 protected:
  UILobby* lobbyUi() {
    // Null while another scene is current. The lookups below build on this and pass the null on,
    // so they can be polled while the lobby loads.
    auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
    return lobby ? lobby->uiLobby.get() : nullptr;
  }
  UIConnClass* conn() { return lobbyUi() ? lobbyUi()->uiConnClass.get() : nullptr; }
  UIHomeworkScroll* panel() { return menu() ? menu()->uiHomework.get() : nullptr; }
  std::size_t Requests(const char* call) const { return server->RequestCount(std::string("/") + call); }

  // The rows the list shows now, in order.
  std::vector<UIHomworkItem*> ShownRows() {
    std::vector<UIHomworkItem*> rows;
    UIHomeworkScroll* list = panel();
    if (!list) return rows;
    // The list keeps cells that are not in use, so only active ones count as rows. The cast is
    // unchecked and relies on this list holding homework cells alone.
    for (const auto& cell : list->Cells())
      if (cell && cell->gameObject()->activeSelf()) rows.push_back(static_cast<UIHomworkItem*>(cell.get()));
    return rows;
  }
  bool OpenClasses() {
    // Counted before the tap, so that only a new request satisfies the wait. The popup is opened
    // twice in the test, and the request of the first opening must not pass for the second.
    const std::size_t before = Requests("quendle/student_info");
    if (!Tap("top/btnClassConn")) return false;
    const bool ok = StepUntilReal([&] {
      return Requests("quendle/student_info") > before && conn() && conn()->gameObject()->activeSelf();
    });
    if (!ok)
      ADD_FAILURE() << "asked " << Requests("quendle/student_info") - before << " popup " << (conn() != nullptr)
                    << " alert " << (AlertShown() ? AlertText() : "");
    return ok;
  }
  bool SelectTab(const engine::Ref<engine::Toggle>& tab) {
    if (!tab || !Tap(tab->gameObject())) return false;
    // Two frames let the list refill before the caller reads its rows.
    StepFramesReal(2);
    return true;
  }
  // Plays one entry of the homework page through the test screen, as the entry's own screen
  // would: every page done.
  void Finish(UIHomeworkPopup* page, UIBtnBookActivity* button) {
    // A failed assertion here leaves only this helper, not the test that called it, so the message
    // carries the state needed to explain a refused tap.
    ASSERT_TRUE(Tap(button->gameObject())) << "page " << page->gameObject()->activeSelf() << " result "
                                           << page->uiActiResult->isShown() << " button "
                                           << button->gameObject()->activeInHierarchy() << " popups "
                                           << UIPopup::openPopups().size() << " overlay " << OverlayUp();
    // The tap must have made this entry the current one, because the screen below is opened with
    // the page's current entry and its result is booked on that.
    ASSERT_EQ(page->curActiInfo().get(), button->info().get());
    // Spawned beside the page, under the same parent, not inside it.
    engine::GameObject* go = HBBehaviour::SpawnObj(
        engine::Template::Parse(kTestScreen, "BookPageTestScreen.json", "BookPageTestScreen"),
        page->transform()->parent()->gameObject(), true);
    auto* screen = go->GetComponent<BookPageTestScreen>();
    screen->Open(page, page->courseId(), page->curUnit(), page->curActiInfo());
    // One page, so index 0 is the only one to score, and it gets 100.
    screen->SetPageCount(1);
    screen->SetScore(0, 100);
    // The routine runs over several frames; progress ends when the result has been handled, and
    // only then is the result screen looked for.
    screen->StartRoutine(screen->WaitForResultPopup(true));
    ASSERT_TRUE(StepUntilReal([&] { return !screen->isProgress(); }));
    // The result screen goes with the back key; the page stays.
    ASSERT_TRUE(page->uiActiResult && page->uiActiResult->isShown());
    engine::testing::PressBack();
    StepFramesReal(2);
    // Each call spawns its own screen, so this one is removed before the next entry is played.
    engine::Destroy(go);
  }
};

TEST_F(ClassHomeworkTest, FromAClassCodeToAFinishedHomeworkAndOut) {
  // The template names the component by its type, so the type must be registered before the first
  // spawn.
  engine::ComponentRegistry::Register<BookPageTestScreen>();
  // The account must exist on the server before the sign-in below.
  server->accounts().AddEmailAccount(kEmail, kPassword);
  ASSERT_TRUE(SignInAsMember(kEmail, kPassword));
  ASSERT_NE(panel(), nullptr);
  EXPECT_FALSE(menu()->HomeworkShown()) << "no class, no panel";
  // Without a class the lobby does not even ask for the homework list.
  EXPECT_EQ(Requests("quest/list_v2"), 0u);

  // No class yet: the join page, empty, consent off.
  ASSERT_TRUE(OpenClasses());
  UIConnClass* popup = conn();
  EXPECT_EQ(popup->curPage(), RegClassPage::addClass);
  UIAddClass* add = popup->uiAddClass.get();
  ASSERT_TRUE(add->gameObject()->activeSelf());
  EXPECT_EQ(add->inpCode->text(), "");
  EXPECT_FALSE(add->tglTerms->isOn());

  // Without consent nothing is sent; a wrong code gets the server's message.
  ASSERT_TRUE(TypeInto(std::string(kAdd) + "/inpCode", "QN-WRONG"));
  // The code field is filled here, so the missing consent is what stops the request.
  ASSERT_TRUE(Tap(add->btnConnect->gameObject()));
  StepFramesReal(5);
  EXPECT_EQ(Requests("quendle/reg_student"), 0u);
  // Consent stays on after the wrong code, so it is given once for both attempts.
  ASSERT_TRUE(Tap(add->tglTerms->gameObject()));
  ASSERT_TRUE(add->tglTerms->isOn());
  ASSERT_TRUE(Tap(add->btnConnect->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  EXPECT_EQ(AlertText(), "No class has this code. Please check it and try again.");
  ASSERT_TRUE(TapAlertYes());
  EXPECT_EQ(popup->curPage(), RegClassPage::addClass) << "the join page stays";

  ASSERT_TRUE(TypeInto(std::string(kAdd) + "/inpCode", "QN-START"));
  ASSERT_TRUE(Tap(add->btnConnect->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return popup->curPage() == RegClassPage::linkClass; }, 5));
  // Two requests: the wrong code and the right one. The tap without consent added none.
  EXPECT_EQ(Requests("quendle/reg_student"), 2u);
  UILinkClass* link = popup->uiLinkClass.get();
  EXPECT_EQ(link->lbDesc->text(), "You joined the class Morning Readers (QN-START).");
  // A finished join can only be acknowledged. The same page shows the button again when it asks
  // about leaving.
  EXPECT_FALSE(link->btnCancel->gameObject()->activeSelf());
  // Joining shows the panel and loads its list.
  ASSERT_TRUE(StepUntilReal([&] { return menu()->HomeworkShown() && !ShownRows().empty(); }));

  ASSERT_TRUE(Tap(link->btnOK->gameObject()));
  ASSERT_EQ(popup->curPage(), RegClassPage::classList);
  ASSERT_EQ(popup->uiClassList->items().size(), 1u);
  EXPECT_EQ(popup->uiClassList->items()[0]->lbName->text(), "Morning Readers(QN-START)");
  ASSERT_TRUE(Tap(popup->btnClose->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return !popup->gameObject()->activeSelf(); }));

  // Today's homework: the book, "[name] title", how long it runs, to start.
  UIHomeworkScroll* list = panel();
  std::vector<UIHomworkItem*> rows = ShownRows();
  ASSERT_EQ(rows.size(), 1u);
  UIHomworkItem* row = rows[0];
  EXPECT_EQ(row->lbTitle->text(), "Pip the Busy Hen");
  EXPECT_EQ(row->lbDesc->text(), "[Pip Finds Wheat] Read and listen");
  // 39 hours in all: one day of 24 and 15 more.
  EXPECT_EQ(row->lbDate->text(), "1 d 15 h 0 min");
  EXPECT_EQ(row->lbView->text(), "Start");
  ASSERT_TRUE(SelectTab(list->tglPast));
  EXPECT_EQ(list->curShowType(), ShowType::Past);
  ASSERT_EQ(ShownRows().size(), 1u);
  // The three tabs hold one row each, told apart by homework id: 902 is past, 903 is next, and
  // today's is 901, as the stored result shows further down.
  EXPECT_EQ(ShownRows()[0]->data()->hwId, 902);
  ASSERT_TRUE(SelectTab(list->tglNext));
  ASSERT_EQ(ShownRows().size(), 1u);
  EXPECT_EQ(ShownRows()[0]->data()->hwId, 903);
  ASSERT_TRUE(SelectTab(list->tglToday));
  // Read again because the tabs have refilled the list since the row was first taken; at() throws
  // on an empty list where an index would read past its end.
  row = ShownRows().at(0);

  // The row's page downloads the book, refusing to close while it unpacks, then shows the
  // homework's two entries.
  ASSERT_TRUE(Tap(row->btnView->gameObject()));
  UIHomeworkPopup* page = list->uiHomeworkPopup.get();
  ASSERT_TRUE(page && page->gameObject()->activeSelf());
  // Unpacking can be over before a check catches it, so the wait also accepts the finished page.
  // The refusal of the back key is tested only when unpacking was seen.
  ASSERT_TRUE(StepUntilReal([&] { return page->isZipTiming() || page->uiHomeworkActiScr->gameObject()->activeSelf(); }, 30));
  if (page->isZipTiming()) {
    engine::testing::PressBack();
    StepFramesReal(1);
    EXPECT_TRUE(page->gameObject()->activeSelf()) << "the back key is refused while unpacking";
  }
  // On the fast path this holds at once; otherwise it waits for the unpacking to end.
  ASSERT_TRUE(StepUntilReal([&] { return page->uiHomeworkActiScr->gameObject()->activeSelf(); }, 30));
  UIHomeworkActiScr* acti = page->uiHomeworkActiScr.get();
  ASSERT_EQ(acti->actiBtnOutList().size(), 2u);
  EXPECT_EQ(page->lbTitle->text(), "Read and listen");

  // Finishing both turns the row done in place. The test screen stands in for the entries' own
  // screens, which the page shares with the library page.
  for (auto slot : {&UIBook::uiWordFlash, &UIBook::uiWordMatch, &UIBook::uiWordCheck, &UIBook::uiBookIntro})
    page->*slot = nullptr;
  Finish(page, acti->actiBtnOutList()[0].get());
  // One of two entries done is not enough: the row changes only when the homework is clear.
  EXPECT_EQ(row->lbView->text(), "Start") << "one entry is left";
  Finish(page, acti->actiBtnOutList()[1].get());
  EXPECT_TRUE(page->homework()->isClear());
  // The rows are read afresh on each try, since the list may be refilled while the change arrives.
  ASSERT_TRUE(StepUntilReal([&] { return !ShownRows().empty() && ShownRows()[0]->lbView->text() == "Done"; }));
  const auto results = server->backend().results().List();
  ASSERT_EQ(results.size(), 2u);
  // The result carries the id of today's homework, which ties the score to it and not just to the
  // book.
  EXPECT_EQ(results[0].homeworkId, 901);
  ASSERT_TRUE(Tap(page->btnClose->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return !page->gameObject()->activeSelf(); }));

  // Still done after a relaunch (the saved session signs in by itself).
  ASSERT_TRUE(Relaunch());
  // Screens fetched before the relaunch are not used from here on: the menu, the rows and the
  // popup are looked up again.
  ASSERT_TRUE(ReachLobbyReady());
  ASSERT_TRUE(menu()->HomeworkShown()) << "the lobby lists the homework row";
  ASSERT_TRUE(StepUntilReal([&] { return !ShownRows().empty(); }));
  EXPECT_EQ(ShownRows()[0]->lbView->text(), "Done");

  // Leaving asks first, then hides the panel.
  ASSERT_TRUE(OpenClasses());
  popup = conn();
  ASSERT_EQ(popup->curPage(), RegClassPage::classList);
  ASSERT_EQ(popup->uiClassList->items().size(), 1u);
  ASSERT_TRUE(Tap(popup->uiClassList->items()[0]->btnDeleteClass->gameObject()));
  // Deleting does not act at once: it leads to the page that served the join, now with a question.
  ASSERT_EQ(popup->curPage(), RegClassPage::linkClass);
  link = popup->uiLinkClass.get();
  EXPECT_EQ(link->lbDesc->text(), "Leave the class Morning Readers (QN-START)?");
  EXPECT_TRUE(link->btnCancel->gameObject()->activeSelf());
  // Only asking changes nothing yet; the panel goes after the confirmation below.
  EXPECT_TRUE(menu()->HomeworkShown());
  ASSERT_TRUE(Tap(link->btnOK->gameObject()));
  // The page changes its type when the leave has gone through, which tells the answer from the
  // question still on screen.
  ASSERT_TRUE(StepUntilReal([&] { return link->type() == UILinkClass::LinkType::deleteComple; }, 5));
  EXPECT_EQ(link->lbDesc->text(), "You left the class Morning Readers (QN-START).");
  EXPECT_FALSE(menu()->HomeworkShown());
  // The list behind the message is already empty, before the member goes back to it.
  EXPECT_TRUE(popup->uiClassList->items().empty());
  // Back from the message goes to the list; back from the list closes.
  ASSERT_TRUE(StepUntilReal([] { return !OverlayUp(); }));
  // Pressed only after the overlay has gone, so that the key reaches the popup.
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_EQ(popup->curPage(), RegClassPage::classList);
  engine::testing::PressBack();
  ASSERT_TRUE(StepUntilReal([&] { return !popup->gameObject()->activeSelf(); }));

  EXPECT_FALSE(AlertShown());
  EXPECT_FALSE(OverlayUp());
  // Zero after the whole run means that each hold on the loading screen was released, including
  // those of the refused code and the relaunch.
  EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
}

}  // namespace

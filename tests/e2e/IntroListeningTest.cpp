/*
 * Two end-to-end runs drive the app through sign-in, a book download and the listening screen of
 * the book's first activity, then check what the screen, the sound source and the in-process
 * backend report. The steps build on each other: sign-in gives the lobby menu, Download makes the
 * book available, OpenFirstUnit returns a unit row, and OpenIntro takes that row to reach the
 * screen. These opening helpers return null on failure, so the tests assert each pointer before
 * using it. Both tests finish by requiring that no overlay is left and that no error or exception
 * was logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/UISetting.h"
#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/ScreenLoading.h"
#include "app/SoundManager.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "book/activities/UIActiWordPopup.h"
#include "book/activities/UIBookIntro.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/UILobby.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/TutorialPager.h"

namespace {

// A guest listens to the intro of the first sample book's first unit.
class IntroListeningTest : public apptest::GuestLobbyTest {
 protected:
  // Needs a ready lobby with at least one cover, since menu() and the first tile are used
  // unchecked. The row returned is a plain pointer into the page's list, so it must not be used
  // once the page is gone.
  UIBookUnitItem* OpenFirstUnit() {
    UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
    if (!Tap(cover->btnCover->gameObject())) return nullptr;
    if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); }))
      return nullptr;
    // The page's shortcut has to finish before a row is read, so that the choice below rests on a
    // settled state.
    if (!StepUntilReal([&] { return !page()->isShortCutRunning(); })) return nullptr;
    UIBookUnitItem* row = page()->outUnits()[0].get();
    // A row that is already active is left alone; otherwise its button is tapped to bring out the
    // activities.
    if (!row->isActivate() && !Tap(row->btnUnit->gameObject())) return nullptr;
    // A row without activity buttons counts as a failure, which lets callers index the button list
    // at 0.
    return row->actiBtnOutList().empty() ? nullptr : row;
  }
  // Waits for three things together: the screen is active, its audio segments exist, and the
  // overlay has gone. Waiting for the first alone could hand back a screen whose segment list is
  // still empty.
  UIBookIntro* OpenIntro(UIBookUnitItem* row) {
    if (!Tap(row->actiBtnOutList()[0]->gameObject())) return nullptr;
    auto* screen = dynamic_cast<UIBookIntro*>(page()->uiBookIntro.get());
    if (!screen || !StepUntilReal([&] {
          return screen->gameObject()->activeSelf() && !screen->outAudioList().empty() && !OverlayUp();
        }))
      return nullptr;
    return screen;
  }
  // Gives the tap two frames and then looks once, so a screen that takes longer to close is
  // reported as a failure.
  bool CloseIntro(UIBookIntro* intro) {
    if (!Tap(intro->btnClose->gameObject())) return false;
    StepFramesReal(2);
    return !intro->gameObject()->activeSelf();
  }
  // Each match adds 1, so the result is how often this popup is registered as open. A plain active
  // check could not tell one registration from two.
  int PopupListings(UIBookIntro* intro) const {
    int n = 0;
    for (UIPopup* p : UIPopup::openPopups()) n += p == intro->uiWordPopup.get();
    return n;
  }
  // Keeps repeated sends visible: a second completion would give {100, 100} and fail the
  // comparison with {100}.
  std::vector<int> ScoresOf(const std::string& type) const {
    std::vector<int> scores;
    for (const auto& r : server->backend().results().List())
      if (r.activityType == type) scores.push_back(r.score);
    return scores;
  }
};

TEST_F(IntroListeningTest, TheIntroPlaysToItsEndItsWordsOpenThePopupAndCompleteSendsOneHundred) {
  ASSERT_TRUE(SignInAsGuest());
  // This guest has not seen the intro's help yet.
  Model::instance()->saveData()->tutorialData.Remove("VXITR");
  ASSERT_TRUE(Download(menu()->uiBookCoverList()[0].get()));
  UIBookUnitItem* row = OpenFirstUnit();
  ASSERT_NE(row, nullptr);
  UIBookIntro* intro = OpenIntro(row);
  ASSERT_NE(intro, nullptr);
  // Later numbers rest on these six sentences: index 3 reads "4 / 6", and the last index is 5.
  ASSERT_EQ(intro->items().size(), 6u);

  // The first visit shows the tutorial; nothing plays under it.
  ASSERT_TRUE(intro->uiTutorial->gameObject()->activeSelf());
  EXPECT_FALSE(intro->isPlay());
  ASSERT_TRUE(Tap(intro->uiTutorial->gameObject()->Find("btnClose")));
  ASSERT_TRUE(StepUntilReal([&] { return SoundManager::instance()->isRangePlaying(); }));
  engine::AudioSource& sound = SoundManager::instance()->soundSource();
  EXPECT_EQ(sound.clip()->name(), "unit1");
  // Link ids do not follow the reading order: "little" carries 9 and "hen" carries 1. The clicks
  // below choose a word by its id, not by its position.
  EXPECT_EQ(intro->lbSentence->text(), "Pip is a <u><link=9>little</link></u> <u><link=1>hen</link></u>.");

  // Paused, a word of the sentence opens the popup, and the back key closes only the popup.
  ASSERT_TRUE(Tap(intro->btnPlay->gameObject()));
  ASSERT_TRUE(intro->isPause());
  ASSERT_TRUE(engine::testing::ClickLink(intro->lbSentence.get(), "1")) << intro->lbSentence->text();
  UIActiWordPopup* popup = intro->uiWordPopup.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(popup->data().text, "hen");
  EXPECT_EQ(popup->lbMean->text(), "암탉");
  EXPECT_EQ(PopupListings(intro), 1);
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  ASSERT_TRUE(intro->gameObject()->activeSelf());

  // Played on, it runs sentence after sentence to the end, then offers Complete.
  ASSERT_TRUE(Tap(intro->btnPlay->gameObject()));
  // Index 3 is a passing state during playback, so the progress text is read directly after the
  // wait. The index counts from 0 and the text from 1, hence "4 / 6".
  ASSERT_TRUE(StepUntilReal([&] { return intro->curIdx() == 3; }));
  EXPECT_EQ(intro->lbProgress->text(), "4 / 6");
  ASSERT_TRUE(StepUntilReal([&] { return intro->btnComplete->gameObject()->activeSelf(); }));
  EXPECT_EQ(intro->curIdx(), 5);
  EXPECT_FALSE(SoundManager::instance()->isRangePlaying());
  EXPECT_GT(intro->prgAudio->value(), 0.99f);
  // Only the total length is compared; the elapsed part before the slash is left open.
  EXPECT_NE(intro->lbAudioTime->text().find(" / 0:06"), std::string::npos);
  ASSERT_TRUE(Tap(intro->btnComplete->gameObject()));
  UIBookActivityResult* result = page()->uiActiResult.get();
  ASSERT_TRUE(StepUntilReal([&] { return result->isShown() && !OverlayUp(); }));
  EXPECT_FALSE(intro->gameObject()->activeSelf());
  EXPECT_EQ(ScoresOf("VXITR"), (std::vector<int>{100}));
  // The score is checked on the backend, in the button's own data and in its label, since a
  // correct send alone would not prove that the unit row was refreshed.
  EXPECT_EQ(row->actiBtnOutList()[0]->info()->score, 100);
  EXPECT_EQ(row->actiBtnOutList()[0]->lbScore->text(), "100");
  engine::testing::PressBack();
  StepFramesReal(2);
  ASSERT_FALSE(result->isShown());

  // Opened and closed twice more, a link still opens the popup exactly once.
  for (int visit = 0; visit < 2; ++visit) {
    // Every visit goes through the same row, so handlers added again on each opening would pile up
    // and show in the popup count after the loop.
    intro = OpenIntro(row);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->curIdx(), 0) << "a finished run starts again";
    ASSERT_TRUE(CloseIntro(intro));
  }
  intro = OpenIntro(row);
  ASSERT_NE(intro, nullptr);
  EXPECT_FALSE(intro->uiTutorial->gameObject()->activeSelf()) << "seen once";
  ASSERT_TRUE(Tap(intro->btnPlay->gameObject()));
  ASSERT_TRUE(engine::testing::ClickLink(intro->lbSentence.get(), "9")) << intro->lbSentence->text();
  // This pointer was taken on the first visit, so the check also relies on the screen keeping the
  // same popup object between visits.
  EXPECT_EQ(popup->data().text, "little");
  EXPECT_EQ(PopupListings(intro), 1);
  engine::testing::PressBack();
  StepFramesReal(2);
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(intro->gameObject()->activeSelf()) << "the second back closes the screen";
  EXPECT_FALSE(SoundManager::instance()->soundSource().isPlaying());
  EXPECT_EQ(ScoresOf("VXITR"), (std::vector<int>{100})) << "closing sends nothing";

  EXPECT_FALSE(OverlayUp());
  // A count of 0 means that each hold on the loading screen was matched by a release.
  EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

// Uses an e-mail account and follows one audio segment from the open screen, through the shared
// pool, to the login scene where both must be gone.
TEST_F(IntroListeningTest, LeavingTheLobbyDropsTheSharedSegmentPoolWithItsScene) {
  server->accounts().AddEmailAccount("listener@example.com", "pass-word-3", 1);
  ASSERT_TRUE(SignInAsMember("listener@example.com", "pass-word-3"));
  ASSERT_TRUE(Download(menu()->uiBookCoverList()[0].get()));
  UIBookUnitItem* row = OpenFirstUnit();
  ASSERT_NE(row, nullptr);
  UIBookIntro* intro = OpenIntro(row);
  ASSERT_NE(intro, nullptr);
  // Taken while the screen is open, because the list may change on closing. The reference is
  // tested again after the scene change, where it must read as empty, so it is not expected to
  // keep the segment alive.
  engine::Ref<UIAudioActiSeekBarItem> segment = intro->outAudioList()[0];
  // The help may or may not be up for this account; when it is, it has to be closed before the
  // screen's own close button is tapped.
  if (intro->uiTutorial->gameObject()->activeSelf())
    ASSERT_TRUE(Tap(intro->uiTutorial->gameObject()->Find("btnClose")));
  ASSERT_TRUE(CloseIntro(intro));
  ASSERT_NE(UILnRActivity::audioPool(), nullptr);
  EXPECT_EQ(UILnRActivity::audioPool()->capacity(), 6) << "the segments rest in the pool";

  // The book page closed, signing out leaves the lobby for the login scene.
  engine::testing::PressBack();
  StepFramesReal(30);
  ASSERT_FALSE(page()->gameObject()->activeSelf());
  // Valid only while the lobby is the current scene. It is used to find the logout button and not
  // touched after the scene changes.
  auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
  ASSERT_TRUE(Tap("top/btnSetting"));
  ASSERT_TRUE(Tap(lobby->uiLobby->uiSetting->btnLogout->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }));
  EXPECT_EQ(UILnRActivity::audioPool(), nullptr);
  EXPECT_FALSE(segment) << "the segments went with the lobby";
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

}  // namespace

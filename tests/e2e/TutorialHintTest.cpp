/*
 * Runs the app as a brand-new guest and checks two things the lobby shows only once: the paged
 * tutorial and the search hint bubble. The fixture's accessors look both up afresh on each call
 * and give null or false while the lobby is not there, so the waits can poll them from before it
 * loads. Both tests enter the lobby, watch the element open and close, check its seen mark, then
 * relaunch and check that it stays away.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/runtime/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/UiInput.h"
#include "lobby/NotificationPopup.h"
#include "lobby/UIMainTutorial.h"
#include "lobby/UIQNBookCover.h"
#include "tests/e2e/GuestLobbyTest.h"

namespace {

namespace et = engine::testing;

// The first-run tutorial and the one-time hint, as a new learner meets them.
class TutorialHintTest : public apptest::GuestLobbyTest {
 protected:
  UIMainTutorial* tutorial() { return menu() ? menu()->uiTutorial.get() : nullptr; }
  bool TutorialShown() { return tutorial() && tutorial()->gameObject()->activeInHierarchy(); }
  // Returns as soon as the lobby's menu exists and does not wait for the start-up queue, which
  // cannot finish while the tutorial is open.
  bool EnterLobbyAsNewGuest() {
    return Launch() && Tap(kGuestButton) && StepUntilReal([&] { return InScene("Lobby") && menu(); });
  }
  static engine::GameObject* Bubble() {
    NotificationPopup* p = NotificationPopup::instance.get();
    return p && p->containerRect ? p->containerRect->gameObject() : nullptr;
  }
  static bool BubbleShown() { return Bubble() && Bubble()->activeInHierarchy(); }
  // A horizontal swipe across the middle of the pager.
  void Swipe(float dx) {
    const engine::Vector2 from = et::ScreenCenterOf(tutorial()->gameObject());
    et::Drag(from, {from.x + dx, from.y});
  }
};

TEST_F(TutorialHintTest, FirstRunGuestPagesThroughTheTutorialOnce) {
  ASSERT_TRUE(EnterLobbyAsNewGuest());
  ASSERT_TRUE(StepUntilReal([&] { return TutorialShown(); }));
  EXPECT_TRUE(menu()->isRunningActions()) << "the start-up queue waits for the tutorial";

  const auto& covers = menu()->uiBookCoverList();
  ASSERT_GE(covers.size(), 2u) << "the sample shelf has several books";
  EXPECT_TRUE(covers[0]->gameObject()->activeSelf());
  for (std::size_t i = 1; i < covers.size(); ++i) EXPECT_FALSE(covers[i]->gameObject()->activeSelf()) << i;
  EXPECT_EQ(tutorial()->lbBookName->text(), covers[0]->bookCover().name);
  EXPECT_FALSE(tutorial()->tglHomework->gameObject()->activeSelf()) << "no homework page without the panel";
  EXPECT_EQ(tutorial()->maxPage(), 2);
  EXPECT_TRUE(Model::instance()->saveData()->tutorialData.GetBool("Main")) << "marked when it opens";

  // The rows build on each other, each starting on the page the one before left: from page 0 they
  // go to 0, 1, 1, 0, 0. A drag to the left must be longer than 100 to turn the page.
  struct Step {
    const char* what;
    float dx;
    int page;
  } steps[] = {
      {"100 px is no swipe", -100, 0},   {"101 px to the left turns on", -101, 1},
      {"no page after the last", -300, 1}, {"to the right goes back", 150, 0},
      {"no page before the first", 300, 0},
  };
  for (const Step& s : steps) {
    Swipe(s.dx);
    EXPECT_EQ(tutorial()->step(), s.page) << s.what;
    EXPECT_TRUE(tutorial()->pageList[s.page]->activeSelf()) << s.what;
    // With two pages, 1 - s.page is the other one: 1 for page 0 and 0 for page 1.
    EXPECT_FALSE(tutorial()->pageList[1 - s.page]->activeSelf()) << s.what;
  }
  ASSERT_TRUE(Tap(tutorial()->stepList[1]->gameObject()));
  EXPECT_EQ(tutorial()->step(), 1) << "an indicator tap jumps";
  EXPECT_TRUE(tutorial()->pageList[1]->activeSelf());

  ASSERT_TRUE(Tap(tutorial()->btnClose->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return !TutorialShown() && !menu()->isRunningActions(); }));
  for (const auto& cover : covers) EXPECT_TRUE(cover->gameObject()->activeSelf());
  EXPECT_FALSE(OverlayUp());

  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(Tap(kGuestButton));
  // The start-up queue must have run out first, or the tutorial could be missing merely because
  // its turn had not come.
  ASSERT_TRUE(StepUntilReal([&] { return InScene("Lobby") && menu() && !menu()->isRunningActions(); }));
  EXPECT_FALSE(TutorialShown()) << "seen is kept across starts";
  EXPECT_FALSE(OverlayUp());
}

TEST_F(TutorialHintTest, SearchHintShowsOnceForItsFullTime) {
  ASSERT_TRUE(Launch());
  // An open tutorial would hold up the start-up queue, so it is marked before the lobby is
  // entered.
  MarkMainTutorialSeen();
  ASSERT_TRUE(Tap(kGuestButton));
  // The displayer wakes with the search button.
  ASSERT_TRUE(StepUntilReal([&] {
    engine::GameObject* search = Find("top/btnSearch");
    return search && search->activeInHierarchy();
  }));
  const double entered = engine::Time::time();
  ASSERT_TRUE(StepUntilReal([] { return BubbleShown(); }));
  const double shown = engine::Time::time();
  EXPECT_NEAR(shown - entered, 1.0, 0.1) << "shown a second after the lobby";
  NotificationPopup* popup = NotificationPopup::instance.get();
  EXPECT_EQ(popup->notificationText->text(), "Search for a book by its name here.");
  EXPECT_EQ(popup->containerAnimator->currentStateName(), NotificationPopup::APPEAR_ANIM_CLIP_NAME);

  // Counted from the moment the bubble shows, the fade starts at 4 s and the bubble is gone at 5
  // s; the stored mark must change from 0 to 1 between these two points.
  ASSERT_TRUE(StepUntilReal([&] {
    return popup->containerAnimator->currentStateName() == NotificationPopup::DISAPPEAR_ANIM_CLIP_NAME;
  }));
  EXPECT_NEAR(engine::Time::time() - shown, 4.0, 0.1) << "fades for its last second";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HINT_LOBBY_SEARCH", 0), 0) << "not marked before its time is up";
  ASSERT_TRUE(StepUntilReal([] { return !BubbleShown(); }));
  EXPECT_NEAR(engine::Time::time() - shown, 5.0, 0.1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HINT_LOBBY_SEARCH", 0), 1);

  // Not again, in a later run either.
  ASSERT_TRUE(Relaunch());
  MarkMainTutorialSeen();
  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(StepUntilReal([&] { return InScene("Lobby") && menu() && !menu()->isRunningActions(); }));
  const double again = engine::Time::time();
  bool ever = false;
  ASSERT_TRUE(StepUntilReal([&] {
    // ever latches, so a bubble that came and went within the 3 s still counts. The window is
    // longer than the 1 s the hint took to appear in the first run.
    ever = ever || BubbleShown();
    return engine::Time::time() - again > 3;
  }));
  EXPECT_FALSE(ever);
  EXPECT_FALSE(OverlayUp());
}

}  // namespace

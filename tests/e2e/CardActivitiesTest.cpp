/*
 * Works through two kinds of sentence card from the unit's buttons to the stored score. The
 * fixture opens the unit, starts a screen by its entry number and its slot in the page, turns
 * cards and completes through the button. The sound history of the mixer shows which part of the
 * narration each card played, and the scores on the server show how the cards were counted. One
 * test leaves half the cards unturned and comes back to them; the other goes through them all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "book/activities/UIBookAudio.h"
#include "book/activities/UIPictureNarration.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/UiInput.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"

namespace {

// A guest plays the sentence cards of the first sample book's third unit: book audio, sequence
// telling, picture narration and gap fill, four sentences each.
class CardActivitiesTest : public apptest::GuestLobbyTest {
 protected:
  static constexpr int kCards = 4;
  // Positions of the entries among the unit's four buttons, counted from zero.
  static constexpr int kAudio = 0;
  static constexpr int kNarration = 2;

  // Gives null as soon as a step fails. The third unit has index 2, so the page must list more
  // than two units before the row is read.
  UIBookUnitItem* OpenThirdUnit() {
    UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
    if (!Download(cover) || !Tap(cover->btnCover->gameObject())) return nullptr;
    if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && page()->outUnits().size() > 2; }))
      return nullptr;
    if (!StepUntilReal([&] { return !page()->isShortCutRunning(); })) return nullptr;
    UIBookUnitItem* row = page()->outUnits()[2].get();
    if (!row->isActivate() && !Tap(row->btnUnit->gameObject())) return nullptr;
    return row->actiBtnOutList().size() == 4 ? row : nullptr;
  }
  // Taps the entry, then reads the page's slot for it and casts to the expected screen. An empty
  // slot or a screen of another type gives null. The screen counts as started only when it is
  // visible, the overlay is gone and its cards are loaded, so callers may index the items at once.
  template <class Screen>
  Screen* Start(UIBookUnitItem* row, int entry, engine::Ref<UIBookActivity> UIBook::*slot) {
    if (!Tap(row->actiBtnOutList()[static_cast<std::size_t>(entry)]->gameObject())) return nullptr;
    auto* screen = dynamic_cast<Screen*>((page()->*slot).get());
    if (!screen) return nullptr;
    const bool open = StepUntilReal([&] { return screen->gameObject()->activeSelf() && !OverlayUp() && !screen->items().empty(); });
    return open ? screen : nullptr;
  }
  bool TurnCard(UISentenceCards* s) {
    // The tap only starts the turn; the back can be checked once the rotation has ended.
    return Tap(s->goCard.get()) && StepUntilReal([&] { return !s->isRotation(); }, 2);
  }
  // Completes through the button, waits for the exchange and closes the result screen.
  bool Complete(UIBookActivity* s) {
    if (!Tap(s->btnComplete->gameObject())) return false;
    // All three must hold before the result screen is closed: the exchange is over, the card
    // screen is hidden and no overlay is up.
    if (!StepUntilReal([&] { return !s->isProgress() && !s->gameObject()->activeSelf() && !OverlayUp(); })) return false;
    return CloseResult();
  }
  // Where in the unit's narration each sounding of it began, in order.
  std::vector<double> NarrationStarts() {
    std::vector<double> out;
    // One-shot sounds and other clips are skipped. The value kept is the position inside the clip,
    // not the moment it was played.
    for (const auto& played : engine().audio().mixer().History())
      if (!played.oneShot && played.clip == "unit3") out.push_back(played.clipStart);
    return out;
  }
  void ExpectIdle() {
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
  }
};

TEST_F(CardActivitiesTest, PictureNarrationTurnedHalfwaySendsFiftyAndResumesAtTheFirstUnturnedCard) {
  ASSERT_TRUE(SignInAsGuest());
  MarkActivityHelpSeen();
  UIBookUnitItem* row = OpenThirdUnit();
  ASSERT_NE(row, nullptr);

  auto* pn = Start<UIPictureNarration>(row, kNarration, &UIBook::uiPictureNarration);
  ASSERT_NE(pn, nullptr);
  // Asserted, not just expected, because the cards are indexed below.
  ASSERT_EQ(pn->maxPage(), kCards);
  EXPECT_EQ(pn->lbSentence->text(), pn->items()[0].text);
  EXPECT_EQ(pn->lbProgress->text(), "1 / 4");
  ASSERT_TRUE(StepUntilReal([&] { return pn->imgSentence->gameObject()->activeSelf(); }, 5)) << "the card's picture";

  // The first two cards turned to their backs, each playing its own second of the narration.
  engine().audio().mixer().ClearHistory();
  for (int card = 0; card < 2; ++card) {
    ASSERT_EQ(pn->curIdx(), card);
    ASSERT_TRUE(TurnCard(pn));
    EXPECT_TRUE(pn->goBack->activeSelf());
    EXPECT_EQ(pn->lbTranslation->text(), pn->items()[static_cast<std::size_t>(card)].translation);
    // Next moves the index from 0 to 1 and then from 1 to 2, which the check at the top of the
    // loop and the one after it follow.
    ASSERT_TRUE(Tap(pn->btnNext->gameObject()));
  }
  EXPECT_EQ(NarrationStarts(), (std::vector<double>{0.0, 1.0}));
  ASSERT_EQ(pn->curIdx(), 2);
  // Card 2 is passed without being turned, and card 3 is not turned either. That leaves two of
  // four turned.
  ASSERT_TRUE(Tap(pn->btnNext->gameObject()));
  ASSERT_EQ(pn->curIdx(), 3);
  EXPECT_TRUE(pn->btnComplete->gameObject()->activeSelf()) << "the last card offers the complete button";
  ASSERT_TRUE(Complete(pn));
  // 2 turned cards of 4 give 50; reaching the last card does not count as turning it.
  EXPECT_EQ(ScoresOf("VXPN"), (std::vector<int>{50}));
  ExpectIdle();

  pn = Start<UIPictureNarration>(row, kNarration, &UIBook::uiPictureNarration);
  ASSERT_NE(pn, nullptr);
  // Cards 0 and 1 were turned, so index 2 is the first unturned one. The label counts from one and
  // shows 3.
  EXPECT_EQ(pn->curIdx(), 2);
  EXPECT_EQ(pn->lbSentence->text(), pn->items()[2].text);
  EXPECT_EQ(pn->lbProgress->text(), "3 / 4");
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(pn->gameObject()->activeSelf());
  // The list still holds the one score from the first visit, so a second result of any value would
  // fail here.
  EXPECT_EQ(ScoresOf("VXPN"), (std::vector<int>{50})) << "leaving by the back key sends nothing";
  ExpectIdle();
}

TEST_F(CardActivitiesTest, BookAudioPlaysEveryCardToTheLastAndSendsAHundred) {
  ASSERT_TRUE(SignInAsGuest());
  MarkActivityHelpSeen();
  UIBookUnitItem* row = OpenThirdUnit();
  ASSERT_NE(row, nullptr);

  // Cleared before the screen opens, since the first card's sentence belongs to the expected list
  // as well.
  engine().audio().mixer().ClearHistory();
  auto* ba = Start<UIBookAudio>(row, kAudio, &UIBook::uiBookAudio);
  ASSERT_NE(ba, nullptr);
  ASSERT_EQ(ba->maxAudio(), kCards);
  // This screen counts its cards from one, unlike picture narration, so card 1 shows item 0.
  EXPECT_EQ(ba->curIdx(), 1);
  EXPECT_FALSE(ba->btnPrev->interactable());
  EXPECT_FALSE(ba->btnComplete->gameObject()->activeSelf());
  ASSERT_TRUE(TurnCard(ba));
  EXPECT_EQ(ba->lbMean->text(), ba->items()[0].text);
  EXPECT_TRUE(ba->goBack->activeSelf());
  for (int card = 2; card <= kCards; ++card) {
    ASSERT_TRUE(Tap(ba->btnNext->gameObject()));
    EXPECT_EQ(ba->curIdx(), card);
    EXPECT_TRUE(ba->btnPrev->interactable());
  }
  EXPECT_FALSE(ba->btnNext->interactable());
  // The last sentence may start a little after the tap, so the fourth start is waited for. Turning
  // the first card must add no start of its own: a second 0.0 would break the list below.
  ASSERT_TRUE(StepUntilReal([&] { return NarrationStarts().size() == 4; }, 5));
  EXPECT_EQ(NarrationStarts(), (std::vector<double>{0.0, 1.0, 2.0, 3.0})) << "each shown card plays its sentence";
  ASSERT_TRUE(Complete(ba));
  // All four cards were shown, though only the first was turned: here a card counts without its
  // back being seen.
  EXPECT_EQ(ScoresOf("VXUA"), (std::vector<int>{100}));
  ExpectIdle();
}

}  // namespace

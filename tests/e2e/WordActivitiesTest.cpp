/*
 * Plays the word activities of one downloaded unit in a single long test: flash cards, pair
 * matching and the check that combines both, then a resumed and a replayed run. OpenFirstUnit sets
 * row, which Entry and Start need; Start opens a screen and waits for its cards, TurnTo and
 * ClearBoard play it as a learner would, and WaitResult waits for it to close. The stages share
 * one server and one page, so their order matters: the expected count of stored results grows by
 * one with each finished run, and the result screen is dismissed before the next entry is tapped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ScreenLoading.h"
#include "app/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "book/activities/UIWordCheck.h"
#include "book/activities/UIWordFlash.h"
#include "book/activities/UIWordMatch.h"
#include "engine/audio/AudioClip.h"
#include "engine/gui/GridLayoutGroup.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/testing/UiInput.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Lt.h"

namespace {

// A guest plays the word activities of the first sample book's nine-word unit.
class WordActivitiesTest : public apptest::GuestLobbyTest {
 protected:
  static constexpr int kWords = 9;

  UIVXBook* page() { return menu() ? menu()->uiBook.get() : nullptr; }
  // Downloads the book first: one alert confirms the download, and a second one, up when the
  // download has stopped running, is answered before the cover is tapped. Returns false unless the
  // unit has four entries, which Entry relies on as it checks no index.
  bool OpenFirstUnit() {
    UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
    if (!Tap(cover->btnDown->gameObject()) || !TapAlertYes()) return false;
    if (!StepUntilReal([&] { return !cover->stopDownBook.IsRunning() && AlertShown(); }, 30)) return false;
    if (!TapAlertYes() || !Tap(cover->btnCover->gameObject())) return false;
    if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); }))
      return false;
    row = page()->outUnits()[0].get();
    return Tap(row->btnUnit->gameObject()) && row->actiBtnOutList().size() == 4;
  }
  UIBtnBookActivity* Entry(int i) { return row->actiBtnOutList()[i].get(); }
  // slot names the member of the page that holds the screen, and Screen is the concrete type
  // expected there. Gives null when the tap fails, the member holds another type or the cards are
  // not dealt in time.
  template <class Screen>
  Screen* Start(int entry, engine::Ref<UIBookActivity> UIBook::*slot) {
    if (!Tap(Entry(entry)->gameObject())) return nullptr;
    auto* screen = dynamic_cast<Screen*>((page()->*slot).get());
    if (!screen) return nullptr;
    const bool open = StepUntilReal([&] { return screen->gameObject()->activeSelf() && !OverlayUp() && Dealt(screen); });
    return open ? screen : nullptr;
  }
  // An active screen may still be without cards, so Start also waits for this; the overload is
  // picked by the screen's type.
  static bool Dealt(UIWordCards* s) { return s->maxPage() > 0; }
  static bool Dealt(UIWordMatch* s) { return !s->uiBoard->cards().empty(); }
  bool WaitTurn(UIWordCards* s) { return StepUntilReal([&] { return !s->isRotation(); }); }
  // Turns the cards from the one showing to the last, with Next as a learner does: Next on an
  // unturned card turns it, Next on a turned one goes on.
  void TurnTo(UIWordCards* s, int last) {
    // scoreList() has an entry for a card once it is turned, and that decides whether Next turns
    // or moves on. Ends with card last turned and still showing: from card 0, TurnTo(s, 3) turns
    // cards 0 to 3 and leaves curIdx() at 3.
    while (true) {
      if (!s->scoreList().contains(s->curIdx())) {
        ASSERT_TRUE(Tap(s->btnNext->gameObject())) << "turn card " << s->curIdx();
        ASSERT_TRUE(WaitTurn(s));
        // isFront() is true when the back of the card is showing.
        ASSERT_TRUE(s->isFront()) << "card " << s->curIdx() << " shows its back";
      }
      if (s->curIdx() >= last) return;
      const int before = s->curIdx();
      ASSERT_TRUE(Tap(s->btnNext->gameObject()));
      ASSERT_EQ(s->curIdx(), before + 1);
    }
  }
  bool WaitResult(UIBookActivity* s) {
    return StepUntilReal([&] { return !s->isProgress() && !s->gameObject()->activeSelf() && !OverlayUp(); });
  }
  // Taps a pair of cards whose words differ.
  void TapWrongPair(UIWordBoard* board) {
    const auto& cards = board->cards();
    ASSERT_GE(cards.size(), 2u);
    for (std::size_t j = 1; j < cards.size(); ++j)
      if (cards[j]->word().id != cards[0]->word().id) {
        ASSERT_TRUE(Tap(cards[0]->gameObject()));
        ASSERT_TRUE(Tap(cards[j]->gameObject()));
        return;
      }
    FAIL() << "no two words on the board";
  }
  // Taps pairs by the words the cards show until the board is cleared; settle gives the cards
  // time to end their turn (and colours) after each pair.
  void ClearBoard(UIWordBoard* board, double settle) {
    // The cap of 40 rounds ends the loop if the board never clears; reaching it raises no failure
    // here, so the caller's WaitResult has to catch that.
    for (int pairs = 0; pairs < 40 && !board->cards().empty() && !board->board().IsCleared(); ++pairs) {
      if (board->board().notPairIdx() < kWords) ASSERT_EQ(board->cards().size(), 12u) << "the board stays full";
      const auto& cards = board->cards();
      int a = -1, b = -1;
      // Finds the first open card and its partner: with word ids 4, 7, 4 and none complete, a is 0
      // and b is 2. Setting b also ends the outer loop.
      for (std::size_t i = 0; i < cards.size() && b < 0; ++i) {
        if (cards[i]->word().isComplete) continue;
        for (std::size_t j = i + 1; j < cards.size(); ++j)
          if (cards[j]->word().id == cards[i]->word().id) {
            a = static_cast<int>(i);
            b = static_cast<int>(j);
            break;
          }
      }
      ASSERT_GE(b, 0) << "an open word has both its cards on the board";
      ASSERT_TRUE(Tap(cards[a]->gameObject()));
      ASSERT_TRUE(Tap(cards[b]->gameObject()));
      StepSeconds(settle);
    }
  }
  // A blocker that was taken and not given back would show up as an overlay or as a loading count
  // other than zero.
  void ExpectIdle() {
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
  }

  UIBookUnitItem* row = nullptr;
};

TEST_F(WordActivitiesTest, FlashMatchAndCheckAUnitThenResumeAndReplay) {
  ASSERT_TRUE(SignInAsGuest());
  // Start closes no help pager, so the help has to count as seen before the first activity opens.
  MarkActivityHelpSeen();
  ASSERT_TRUE(OpenFirstUnit());
  UIVXBook* book = page();

  // Word flash: the first card's sound plays at once.
  auto* flash = Start<UIWordFlash>(1, &UIBook::uiWordFlash);
  ASSERT_NE(flash, nullptr);
  ASSERT_EQ(flash->maxPage(), kWords);
  EXPECT_EQ(flash->btnNext->GetComponentInChildren<engine::Text>()->text(), Lt::text("NEXT"));
  EXPECT_EQ(flash->lbText->text(), flash->items()[0].text);
  ASSERT_TRUE(StepUntilReal([] { return SoundManager::instance()->soundSource().clip() != nullptr; }));
  EXPECT_EQ(SoundManager::instance()->soundSource().clip()->name(), flash->items()[0].text);

  // Next on the unturned card turns it; a tap on the card during the turn changes nothing.
  ASSERT_TRUE(Tap(flash->btnNext->gameObject()));
  EXPECT_TRUE(flash->isRotation());
  EXPECT_EQ(flash->curIdx(), 0);
  engine::testing::ClickAt({640, 340});
  ASSERT_TRUE(WaitTurn(flash));
  EXPECT_TRUE(flash->isFront()) << "one turn, to the back";
  EXPECT_TRUE(flash->goBack->activeSelf());
  EXPECT_EQ(flash->scoreList().at(0), 100);
  // Card 0 is already turned, so this begins by moving on to card 1.
  TurnTo(flash, kWords - 1);
  EXPECT_TRUE(flash->btnComplete->gameObject()->activeSelf());
  EXPECT_FALSE(flash->btnNext->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(flash->btnComplete->gameObject()));
  ASSERT_TRUE(WaitResult(flash));
  // The list is read again after each finished run; its exact size shows that the run sent one
  // result.
  auto results = server->backend().results().List();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.back().activityType, "VXWF");
  EXPECT_EQ(results.back().score, 100);
  UIBookActivityResult* result = book->uiActiResult.get();
  ASSERT_TRUE(result->isShown());
  EXPECT_EQ(result->lbScore->text(), Lt::text("SCORE_TXT", 100));
  EXPECT_EQ(result->lbBestScore->text(), Lt::text("BEST_SCORE_TXT", 100));
  ASSERT_TRUE(result->nextActiInfo());
  EXPECT_NE(result->nextActiInfo()->type, BookActiType::VXWF) << "another entry is suggested";
  engine::testing::PressBack();
  StepFramesReal(2);
  ASSERT_FALSE(result->isShown());

  // Word match: count-down, then 12 cards in 3 rows of 4.
  auto* match = Start<UIWordMatch>(2, &UIBook::uiWordMatch);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->lbCount->text(), "3");
  EXPECT_EQ(match->lbTimer->text(), "TIME 0:00:00");
  StepSeconds(1.0);
  EXPECT_EQ(match->lbCount->text(), "2");
  StepSeconds(1.0);
  EXPECT_EQ(match->lbCount->text(), "1");
  EXPECT_FALSE(match->isPlaying());
  StepSeconds(1.0);
  EXPECT_EQ(match->lbCount->text(), "Start!");
  EXPECT_TRUE(match->isPlaying());
  // Play begins as the count-down ends, so this is the reference for playTime().
  const double startedAt = engine::Time::time();
  UIWordBoard* board = match->uiBoard.get();
  ASSERT_EQ(board->cards().size(), 12u);
  EXPECT_EQ(board->cardGrid->constraintCount(), 3);
  EXPECT_EQ(board->board().shape().columns, 4);
  StepSeconds(1.7);  // the board slides in
  TapWrongPair(board);
  EXPECT_EQ(board->selected(), nullptr);
  for (const auto& card : board->cards()) EXPECT_FALSE(card->goCheck->activeSelf());
  ClearBoard(board, 0.55);
  ASSERT_TRUE(WaitResult(match));
  // The score of a word match is its play time in whole seconds, cut and not rounded: 23.8 s gives
  // 23.
  const int seconds = static_cast<int>(match->playTime().TotalSeconds());
  EXPECT_NEAR(match->playTime().TotalSeconds(), engine::Time::time() - startedAt, 1.0);
  results = server->backend().results().List();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results.back().activityType, "VXWSM");
  EXPECT_EQ(results.back().score, seconds);
  EXPECT_EQ(Entry(2)->lbScore->text(), std::to_string(seconds)) << "the folded reply reaches the row";
  engine::testing::PressBack();
  StepFramesReal(2);

  // Word check: the cards, then the board behind its count-down; a wrong pair flashes.
  auto* check = Start<UIWordCheck>(3, &UIBook::uiWordCheck);
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->state(), UIWordCheck::StudyState::Flash);
  TurnTo(check, kWords - 1);
  ASSERT_TRUE(Tap(check->btnComplete->gameObject()));
  EXPECT_EQ(check->state(), UIWordCheck::StudyState::Match);
  EXPECT_TRUE(check->goMatchStartPage->activeSelf());
  EXPECT_TRUE(OverlayUp()) << "taps are blocked during the count-down";
  UIWordBoard* checkBoard = check->uiBoard.get();
  ASSERT_EQ(checkBoard->cards().size(), 12u);
  // The cards are dealt already, but the tap must fail while the blocker is up.
  EXPECT_FALSE(Tap(checkBoard->cards()[0]->gameObject()));
  StepSeconds(3.1);
  EXPECT_FALSE(check->goMatchStartPage->activeSelf());
  ExpectIdle();
  TapWrongPair(checkBoard);
  EXPECT_TRUE(OverlayUp()) << "the flash holds the blocker";
  int lines = 0;
  // Adds 1 for a card whose line is on; a total of 2 fits the one wrong pair.
  for (const auto& card : checkBoard->cards()) lines += card->imgLine->gameObject()->activeSelf();
  EXPECT_EQ(lines, 2);
  StepSeconds(0.6);
  for (const auto& card : checkBoard->cards()) EXPECT_FALSE(card->imgLine->gameObject()->activeSelf());
  ExpectIdle();
  // Settles longer than in word match, past the 0.6 s allowed above for the lines of a wrong pair
  // to go.
  ClearBoard(checkBoard, 0.65);
  ASSERT_TRUE(WaitResult(check));
  results = server->backend().results().List();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results.back().activityType, "VXWC");
  // The wrong pair tapped above takes nothing off the score.
  EXPECT_EQ(results.back().score, 100);
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_EQ(Entry(1)->lbScore->text(), "100");
  EXPECT_EQ(Entry(2)->lbScore->text(), std::to_string(seconds));
  EXPECT_EQ(Entry(3)->lbScore->text(), "100");

  // Resume: four cards, then the back key; the next run starts at the fifth and sends 100.
  flash = Start<UIWordFlash>(1, &UIBook::uiWordFlash);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->curIdx(), 0) << "a finished run leaves nothing to resume";
  // Turns cards 0 to 3 and leaves with card 3 showing, so the next run has to open on index 4, not
  // 3.
  TurnTo(flash, 3);
  engine::testing::PressBack();
  StepFramesReal(2);
  ASSERT_FALSE(flash->gameObject()->activeSelf());
  flash = Start<UIWordFlash>(1, &UIBook::uiWordFlash);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->curIdx(), 4);
  EXPECT_EQ(flash->lbText->text(), flash->items()[4].text);
  TurnTo(flash, kWords - 1);
  ASSERT_TRUE(Tap(flash->btnComplete->gameObject()));
  ASSERT_TRUE(WaitResult(flash));
  results = server->backend().results().List();
  ASSERT_EQ(results.size(), 4u);
  // Only five cards were turned in this run; 100 shows that leaving after the first four cost
  // nothing.
  EXPECT_EQ(results.back().score, 100);
  engine::testing::PressBack();
  StepFramesReal(2);

  // Leave word match midway; the replay's time counts only the new run.
  match = Start<UIWordMatch>(2, &UIBook::uiWordMatch);
  ASSERT_NE(match, nullptr);
  StepSeconds(3.0);
  ASSERT_TRUE(match->isPlaying());
  // Four seconds of play that must not reach the replay: if they did, the play time would miss the
  // measured one by about 4 s, well over the 1 s allowed below.
  StepSeconds(4.0);
  engine::testing::PressBack();
  StepFramesReal(2);
  ASSERT_FALSE(match->gameObject()->activeSelf());
  match = Start<UIWordMatch>(2, &UIBook::uiWordMatch);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->stopwatch().ElapsedMilliseconds(), 0);
  StepSeconds(3.0);
  const double replayStartedAt = engine::Time::time();
  StepSeconds(1.7);
  ClearBoard(match->uiBoard.get(), 0.55);
  ASSERT_TRUE(WaitResult(match));
  EXPECT_NEAR(match->playTime().TotalSeconds(), engine::Time::time() - replayStartedAt, 1.0);
  results = server->backend().results().List();
  // Five, not more: neither run left with the back key sent a result.
  ASSERT_EQ(results.size(), 5u);
  EXPECT_EQ(results.back().score, static_cast<int>(match->playTime().TotalSeconds()));
  engine::testing::PressBack();
  StepFramesReal(2);

  ExpectIdle();
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

}  // namespace

/*
 * Plays the three sentence activities of one book unit through simulated taps, from the first
 * piece tapped to the score the backend recorded, and checks on the way what is shown and heard.
 * One long test carries a signed-in guest through unscramble, summary and quiz, then back into
 * unscramble to see where a half-finished run resumes. The order matters: each activity's result
 * is closed before the next button is tapped, and the resume part relies on the first run having
 * been finished. The fixture's helpers report failure as null or false, so the test asserts on
 * them before it uses what they return.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/UIBookActivityResult.h"
#include "book/activities/UIBookQuiz.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "book/activities/UISummary.h"
#include "book/activities/UIUnscramble.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/Lobby.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Lt.h"

namespace {

const engine::Color kGreen = UIUnscramble::kRightCol;
const engine::Color kRed = UIUnscramble::kWrongCol;

// A guest plays the sentence activities of the first sample book's second unit.
class SentenceActivitiesTest : public apptest::GuestLobbyTest {
 protected:
  // Opens the book and its second unit's row.
  UIBookUnitItem* OpenSecondUnit() {
    UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
    if (!Tap(cover->btnCover->gameObject())) return nullptr;
    // page() is asked again on every poll because it can still be null right after the tap. The
    // units are waited for too, since the row is picked by index below.
    if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); }))
      return nullptr;
    if (!StepUntilReal([&] { return !page()->isShortCutRunning(); })) return nullptr;
    UIBookUnitItem* row = page()->outUnits()[1].get();
    // A row that is already open is not tapped again, so the helper works whatever state the row
    // was left in.
    if (!row->isActivate() && !Tap(row->btnUnit->gameObject())) return nullptr;
    // The test addresses the buttons by position: 0 is unscramble, 1 is summary and 2 is the quiz.
    // A row with any other number of buttons is refused here rather than misread later.
    return row->actiBtnOutList().size() == 3 ? row : nullptr;
  }
  UIUnscramble* OpenUnscramble(UIBookUnitItem* row) {
    if (!Tap(row->actiBtnOutList()[0]->gameObject())) return nullptr;
    auto* screen = dynamic_cast<UIUnscramble*>(page()->uiUnscramble.get());
    if (!screen || !StepUntilReal([&] { return ScreenReady(screen); })) return nullptr;
    return screen;
  }
  // Together these mean that a tap can reach a piece: the screen is up, the sentence is laid out,
  // there is something to tap and no overlay blocks input.
  static bool ScreenReady(UIUnscramble* s) {
    return s->gameObject()->activeSelf() && !s->isSettingUp() && !s->outItems().empty() && !OverlayUp();
  }
  // Passes over selected pieces, so a text that occurs twice in a sentence gives a different piece
  // once the first has been tapped. Null when no unselected piece has the text.
  static UIUnscrambleItem* Piece(UIUnscramble* s, const std::string& text) {
    for (const auto& p : s->outItems())
      if (p && p->text() == text && !p->isSelect()) return p.get();
    return nullptr;
  }
  // Taps the pieces of the given texts in order, letting each move settle.
  bool TapPieces(UIUnscramble* s, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
      UIUnscrambleItem* p = Piece(s, t);
      if (!p || !Tap(p->gameObject())) return false;
      StepSeconds(0.3);
    }
    return true;
  }
  // Solves the current sentence and waits for the next one (or the end).
  bool Solve(UIUnscramble* s) {
    // Read before the tapping, because a right answer moves curIdx on and the wait below compares
    // against the old value.
    const int idx = s->curIdx();
    if (!TapPieces(s, s->dataList()[static_cast<std::size_t>(idx)].chunk)) return false;
    // Solving sentence 0 waits for curIdx 1 and a ready screen. After the last sentence the screen
    // closes and ScreenReady can no longer hold, so an inactive screen is accepted in its place.
    return StepUntilReal([&] { return !OverlayUp() && (s->curIdx() == idx + 1) && (!s->gameObject()->activeSelf() || ScreenReady(s)); });
  }
};

TEST_F(SentenceActivitiesTest, UnscrambleSummaryAndQuizPlayedToTheirEndsAndUnscrambleResumes) {
  ASSERT_TRUE(SignInAsGuest());
  // Done before any activity is opened, so that no first-visit help lies over the screens and
  // takes the taps.
  MarkActivityHelpSeen();
  ASSERT_TRUE(Download(menu()->uiBookCoverList()[0].get()));
  UIBookUnitItem* row = OpenSecondUnit();
  ASSERT_NE(row, nullptr);

  // Unscramble: the first sentence, "Pip plants the wheat.", in three pieces.
  UIUnscramble* uns = OpenUnscramble(row);
  ASSERT_NE(uns, nullptr);
  ASSERT_EQ(uns->dataList().size(), 4u);
  EXPECT_EQ(uns->curIdx(), 0);
  const UnscrambleData first = uns->dataList()[0];
  ASSERT_EQ(first.chunk, (std::vector<std::string>{"Pip", "plants", "the wheat."}));
  EXPECT_EQ(first.text, "Pip plants the wheat.");

  // A placed piece tapped again goes back to its place.
  UIUnscrambleItem* plants = Piece(uns, "plants");
  ASSERT_NE(plants, nullptr);
  // Noted before the first tap, as the place the piece must come back to after the second.
  const engine::Vector2 home = plants->defPos;
  ASSERT_TRUE(TapPieces(uns, {"plants"}));
  // Being placed shows as a change of parent: answerParent while the piece is in the answer,
  // cardParent while it waits.
  EXPECT_EQ(plants->transform()->parent(), uns->answerParent->transform());
  EXPECT_EQ(uns->itemOrder().size(), 1u);
  ASSERT_TRUE(Tap(plants->gameObject()));
  StepSeconds(0.3);
  EXPECT_EQ(plants->transform()->parent(), uns->cardParent->transform());
  EXPECT_NEAR(plants->rect()->anchoredPosition().x, home.x, 0.01f);
  EXPECT_NEAR(plants->rect()->anchoredPosition().y, home.y, 0.01f);
  EXPECT_TRUE(uns->itemOrder().empty());

  // A wrong order: the joined text, then red with the wrong sound, then the pieces again.
  ASSERT_TRUE(TapPieces(uns, {"plants", "Pip", "the wheat."}));
  // TapPieces lets 0.3 s pass after the third tap, so the overlay has to be up by then and still
  // be up.
  EXPECT_TRUE(OverlayUp()) << "input is blocked while the answer is judged";
  EXPECT_EQ(uns->lbResult->text(), "plants Pip the wheat.");
  // The joined text is there at once but the colour is waited for, since the verdict follows
  // later.
  ASSERT_TRUE(StepUntilReal([&] { return uns->lbResult->color() == kRed; }));
  EXPECT_TRUE(SoundManager::instance()->effSource().isPlaying()) << "eff_wrong";
  ASSERT_TRUE(StepUntilReal([&] { return !OverlayUp(); }));
  EXPECT_EQ(uns->curIdx(), 0) << "no page change";
  EXPECT_TRUE(uns->itemOrder().empty());
  for (const auto& p : uns->outItems()) EXPECT_EQ(p->transform()->parent(), uns->cardParent->transform());
  StepSeconds(0.3);  // the pieces glide back to their new places

  // The right order: green, and the narration plays that sentence's second.
  ASSERT_TRUE(TapPieces(uns, first.chunk));
  ASSERT_TRUE(StepUntilReal([&] { return uns->lbResult->color() == kGreen; }));
  EXPECT_EQ(uns->lbResult->text(), "Pip plants the wheat.");
  // A reference to the manager's own source, so each later time() gives the position at that
  // moment, also for the third sentence further down.
  engine::AudioSource& sound = SoundManager::instance()->soundSource();
  ASSERT_TRUE(sound.clip());
  EXPECT_EQ(sound.clip()->name(), "unit2");
  EXPECT_TRUE(SoundManager::instance()->isRangePlaying());
  // Being less than 0.2 s into the clip shows that the range starts at or near its beginning; the
  // margin covers the frames between the start of the sound and the poll that saw the green text.
  EXPECT_LT(sound.time(), 0.2f);
  ASSERT_TRUE(StepUntilReal([&] { return ScreenReady(uns) && uns->curIdx() == 1; }));
  EXPECT_FALSE(SoundManager::instance()->isRangePlaying()) << "the range ended at the sentence's end";

  // The other three, each right; the one with the range of the third sentence checked too.
  ASSERT_TRUE(TapPieces(uns, uns->dataList()[1].chunk));
  ASSERT_TRUE(StepUntilReal([&] { return uns->curIdx() == 2 && ScreenReady(uns); }));
  ASSERT_TRUE(TapPieces(uns, uns->dataList()[2].chunk));
  ASSERT_TRUE(StepUntilReal([&] { return uns->lbResult->color() == kGreen; })) << uns->lbResult->text();
  // The third sentence is expected to be heard from second 2 of the same clip, again with 0.2 s of
  // margin.
  EXPECT_GE(sound.time(), 2.0f);
  EXPECT_LT(sound.time(), 2.2f);
  ASSERT_TRUE(StepUntilReal([&] { return uns->curIdx() == 3 && ScreenReady(uns); }));
  ASSERT_TRUE(TapPieces(uns, uns->dataList()[3].chunk));
  ASSERT_TRUE(StepUntilReal([&] { return !uns->gameObject()->activeSelf(); }, 20)) << "the last sentence ends it";
  // The comparison is with the whole list, so it also shows that the run was recorded exactly
  // once.
  EXPECT_EQ(ScoresOf("VXUNS"), (std::vector<int>{100})) << "every sentence solved, a wrong try included";
  ASSERT_TRUE(CloseResult());

  // Summary: a later blank's word first is wrong; then every blank in order.
  ASSERT_TRUE(Tap(row->actiBtnOutList()[1]->gameObject()));
  auto* sum = dynamic_cast<UISummary*>(page()->uiSummary.get());
  ASSERT_NE(sum, nullptr);
  ASSERT_TRUE(StepUntilReal([&] { return sum->gameObject()->activeSelf() && !sum->isLayingOut(); }));
  ASSERT_EQ(sum->outItems().size(), 6u);
  auto button = [&](const std::string& text) -> UISummaryItem* {
    for (const auto& b : sum->outItems())
      if (b && b->text() == text) return b.get();
    return nullptr;
  };
  // The first blank wants "plants", while "rain" fills the third. The tap counts as one mistake
  // and uses up no word, so six items remain.
  ASSERT_TRUE(Tap(button("rain")->gameObject()));
  StepSeconds(0.4);
  EXPECT_EQ(sum->wrongCnt(), 1);
  EXPECT_EQ(sum->outItems().size(), 6u);
  // Six blanks in reading order. "wheat" fills two of them, so an item with that text must still
  // be on offer after the first one is used.
  const std::vector<std::string> words{"plants", "wheat", "rain", "sun", "wheat", "tall"};
  for (const std::string& w : words) {
    UISummaryItem* b = button(w);
    ASSERT_NE(b, nullptr) << w;
    ASSERT_TRUE(Tap(b->gameObject())) << w;
    StepFrames(1);
  }
  // Read before the wait below, which ends only when the screen has closed by itself.
  EXPECT_EQ(sum->lbSentence->text(),
            "Pip <color=#16AB65>plants</color> the <color=#16AB65>wheat</color>. The <color=#16AB65>rain</color> falls. "
            "The <color=#16AB65>sun</color> shines on the <color=#16AB65>wheat</color>. It grows "
            "<color=#16AB65>tall</color>.");
  ASSERT_TRUE(StepUntilReal([&] { return !sum->gameObject()->activeSelf(); }));
  EXPECT_EQ(ScoresOf("VXBFS"), (std::vector<int>{1}));
  ASSERT_TRUE(CloseResult());

  // Quiz (sent as VXWQ, played as VXMQ): the first answer wrong, the other two right.
  ASSERT_TRUE(Tap(row->actiBtnOutList()[2]->gameObject()));
  auto* quiz = dynamic_cast<UIBookQuiz*>(page()->uiBookQuiz.get());
  ASSERT_NE(quiz, nullptr);
  ASSERT_TRUE(StepUntilReal([&] { return quiz->gameObject()->activeSelf() && quiz->curQuiz(); }));
  EXPECT_EQ(quiz->type(), BookActiType::VXMQ);
  ASSERT_EQ(quiz->quizList().size(), 3u);
  EXPECT_FALSE(quiz->exampleList[2]->gameObject()->activeSelf()) << "two choices";
  EXPECT_FALSE(quiz->exampleList[3]->gameObject()->activeSelf());
  // Asking correctIdx() keeps the test independent of the order of the choices: if it is 0 the
  // wrong choice is 1, otherwise it is 0.
  UIBookQuizExample* right = quiz->exampleList[static_cast<std::size_t>(quiz->correctIdx())].get();
  UIBookQuizExample* wrong = quiz->exampleList[quiz->correctIdx() == 0 ? 1u : 0u].get();
  ASSERT_TRUE(Tap(wrong->gameObject()));
  StepFrames(1);
  // One tap settles both choices: the tapped one turns Wrong and the right one is revealed as
  // Correct without being tapped.
  EXPECT_EQ(wrong->state(), QuizState::Wrong);
  EXPECT_EQ(right->state(), QuizState::Correct);
  EXPECT_EQ(wrong->lbExample->color(), UIBookQuizExample::WrongColor);
  EXPECT_EQ(right->imgCheckBg->color(), UIBookQuizExample::CorColor);
  for (int q = 1; q < 3; ++q) {
    // The index has to reach q before correctIdx() is read, or the answer of the previous quiz
    // would be tapped.
    ASSERT_TRUE(StepUntilReal([&] { return quiz->curIdx() == q && !OverlayUp(); }));
    ASSERT_TRUE(Tap(quiz->exampleList[static_cast<std::size_t>(quiz->correctIdx())]->gameObject()));
  }
  ASSERT_TRUE(StepUntilReal([&] { return !quiz->gameObject()->activeSelf(); }));
  // Two right answers of three are 66.67 percent, recorded as 66: the fraction is dropped, not
  // rounded.
  EXPECT_EQ(ScoresOf("VXWQ"), (std::vector<int>{66}));
  UIBookActivityResult* result = page()->uiActiResult.get();
  ASSERT_TRUE(StepUntilReal([&] { return result->isShown() && !OverlayUp(); }));
  EXPECT_EQ(result->lbScore->text(), Lt::text("SCORE_TXT", 66));
  ASSERT_TRUE(CloseResult());

  // Resume: leave unscramble after its first sentence; it reopens at the second.
  uns = OpenUnscramble(row);
  ASSERT_NE(uns, nullptr);
  EXPECT_EQ(uns->curIdx(), 0) << "a finished run keeps no pages";
  ASSERT_TRUE(Solve(uns));
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(uns->gameObject()->activeSelf());
  uns = OpenUnscramble(row);
  ASSERT_NE(uns, nullptr);
  EXPECT_EQ(uns->curIdx(), 1);
  // The label counts from one, so curIdx 1 of four sentences reads "2 / 4".
  EXPECT_EQ(uns->lbProgress->text(), "2 / 4");
  EXPECT_EQ(uns->outItems().size(), uns->dataList()[1].chunk.size());
  engine::testing::PressBack();
  StepFramesReal(2);
  engine::testing::PressBack();
  StepFramesReal(2);

  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(EnterLobbyAgain());
  // After the relaunch the row and the screen are looked up again; the pointers from the earlier
  // run are not reused.
  row = OpenSecondUnit();
  ASSERT_NE(row, nullptr);
  uns = OpenUnscramble(row);
  ASSERT_NE(uns, nullptr);
  EXPECT_EQ(uns->curIdx(), 1) << "after a relaunch too";
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
}

}  // namespace

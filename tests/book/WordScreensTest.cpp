/*
 * Opens the word screens and the word popup from their prefabs, clicks them as a player would, and
 * reads back texts, flags, scores and packets. Words supplies the entries and their sound files,
 * ReplyOf wraps them in a reply, and the Open helpers hand that reply to a screen. Flash and check
 * screens are spawned once per test and then reopened, so state left by a run that was closed
 * midway would show in the next one. Time is simulated, so each wait has to be long enough for the
 * turn, flash or block it covers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/ScreenLoading.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/UIBook.h"
#include "book/activities/UIActiWordPopup.h"
#include "book/activities/UIWordCheck.h"
#include "book/activities/UIWordFlash.h"
#include "book/activities/UIWordMatch.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/GameObject.h"
#include "engine/gui/PngWriter.h"
#include "engine/testing/Files.h"
#include "engine/testing/UiInput.h"
#include "net/Address.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "tests/book/BookFolderTest.h"
#include "tests/book/TestBookPage.h"
#include "tests/support/ActivityHelp.h"
#include "tests/support/ShellTest.h"
#include "tests/support/ToneFiles.h"
#include "ui/Alert.h"

namespace {

// The word screens from their templates, opened for unit 1 of course 31, whose book folder holds
// a sound for every word ("sounds/<text>.ogg") and no pictures.
class WordScreensTest : public booktest::BookFolderTest {
 protected:
  // The order of the activities matters: Entry(0) is the flash screen, Entry(1) the match screen
  // and Entry(2) the check screen. The number 13 is used again to look up saved progress for word
  // check.
  void SetUp() override {
    BookFolderTest::SetUp();
    SetUpBook("quendle-words", {{11, BookActiType::VXWF}, {12, BookActiType::VXWM}, {13, BookActiType::VXWC}});
    std::filesystem::create_directories(bookFolder() / "sounds");
  }

  // Ids start at 1 while the texts count from 0, so id 1 belongs to "word0". A short tone file is
  // written for each entry, under the folder of course 31, because soundName is relative to that
  // folder. Calling this again rewrites the same files.
  std::vector<ActiWord> Words(int n) {
    std::vector<ActiWord> words(n);
    for (int i = 0; i < n; ++i) {
      words[i].id = i + 1;
      words[i].text = "word" + std::to_string(i);
      words[i].mean = "mean" + std::to_string(i);
      words[i].soundName = "sounds/" + words[i].text + ".ogg";
      engine::testing::WriteToneOgg((data->path() / "31" / words[i].soundName).string(), 0.2);
    }
    return words;
  }
  template <class Reply>
  std::shared_ptr<Reply> ReplyOf(std::vector<ActiWord> words) {
    auto reply = std::make_shared<Reply>();
    reply->items = std::move(words);
    return reply;
  }
  template <class Screen>
  Screen* Spawn(const char* path) {
    return SpawnHiddenScreen<Screen>(path, sceneCanvas());
  }
  std::shared_ptr<BookActiInfo> Entry(int i) { return EntryOf(unitRef, i); }
  // Reuses the screen of an earlier call in the same test, so a second open shows what the first
  // run left behind.
  UIWordFlash* OpenFlash(std::vector<ActiWord> words) {
    if (!flash) flash = Spawn<UIWordFlash>("Prefabs/UIWordFlash");
    flash->Open(page, 31, unitRef, Entry(0), ReplyOf<SC_WordFlashInfo>(std::move(words)));
    return flash;
  }
  UIWordCheck* OpenCheck(std::vector<ActiWord> words) {
    if (!check) check = Spawn<UIWordCheck>("Prefabs/UIWordCheck");
    check->Open(page, ReplyOf<SC_WordCheck>(std::move(words)), unitRef, Entry(2), 31);
    return check;
  }
  // Turns every card from the one showing, by tapping it, then going on with Next.
  void TurnAll(UIWordCards* s) {
    // Leaves after the last card without pressing Next, so the caller finds that card still
    // showing. A failed ASSERT ends only this helper, not the calling test.
    while (true) {
      ASSERT_TRUE(engine::testing::Click(s->goCard.get()));
      ASSERT_TRUE(StepUntil([&] { return !s->isRotation(); }, 2));
      if (s->curIdx() == s->maxPage() - 1) return;
      ASSERT_TRUE(engine::testing::Click(s->btnNext->gameObject()));
    }
  }
  // Counts as not blocked when there is no loading screen at all.
  bool Blocked() const { return HBBehaviour::screenLoading() && HBBehaviour::screenLoading()->isShow(); }

  UIWordFlash* flash = nullptr;
  UIWordCheck* check = nullptr;
};

TEST_F(WordScreensTest, ACloseDuringATurnLeavesTheNextRunFreeToTurn) {
  OpenFlash(Words(3));
  ASSERT_TRUE(engine::testing::Click(flash->goCard.get()));
  // Short enough to stop partway through the turn, so the close below interrupts it.
  StepSeconds(0.1);
  ASSERT_TRUE(flash->isRotation());
  EXPECT_GT(flash->goCard->transform()->localEulerAngles().y, 10.0f) << "the card turns about its vertical axis";
  flash->Close();
  StepFrames(2);

  OpenFlash(Words(3));
  // A reopened screen must start at rest: no turn running, the angle back at zero and the front
  // side up. A rotation flag left set by the interrupted turn would show here.
  EXPECT_FALSE(flash->isRotation());
  EXPECT_FLOAT_EQ(flash->goCard->transform()->localEulerAngles().y, 0.0f);
  EXPECT_TRUE(flash->goFront->activeSelf());
  EXPECT_FALSE(flash->goBack->activeSelf());
  ASSERT_TRUE(engine::testing::Click(flash->goCard.get()));
  EXPECT_TRUE(flash->isRotation());
  // Long enough for a whole turn; the back side and the score of 100 are checked once it has
  // ended.
  StepSeconds(0.6);
  EXPECT_FALSE(flash->isRotation());
  EXPECT_TRUE(flash->goBack->activeSelf());
  EXPECT_EQ(flash->scoreList().at(0), 100);
  flash->Close();
}

TEST_F(WordScreensTest, TurningBackKeepsTheScoreAndAWordWithoutAPictureShowsItsMeaning) {
  std::vector<ActiWord> words = Words(2);
  words[1].imgName = "images/none.png";  // named, but not in the package
  OpenFlash(words);
  // The first word names no picture at all, so its meaning shows from the start.
  EXPECT_FALSE(flash->imgWord->gameObject()->activeSelf());
  EXPECT_EQ(flash->lbMean->text(), "mean0");
  TurnAll(flash);
  ASSERT_EQ(flash->curIdx(), 1);
  StepSeconds(0.1);
  EXPECT_FALSE(flash->imgWord->gameObject()->activeSelf()) << "a failed picture falls back to the meaning";
  EXPECT_EQ(flash->lbMean->text(), "mean1");
  EXPECT_TRUE(flash->btnComplete->gameObject()->activeSelf());
  ASSERT_TRUE(engine::testing::Click(flash->goCard.get()));
  StepSeconds(0.6);
  EXPECT_FALSE(flash->isFront()) << "turned back to the front";
  // The second turn of the same card must not lower or clear the score that the first turn gave
  // it.
  EXPECT_EQ(flash->scoreList().at(1), 100);
  EXPECT_TRUE(flash->items()[1].isComplete) << "word flash marks a turned word complete";
  EXPECT_EQ(flash->MakePacket(true)->score, 100);
  flash->Close();
}

// With nothing to play, the screen hides itself and an alert tells the user why.
TEST_F(WordScreensTest, AnEmptyWordListClosesTheScreenWithANotice) {
  OpenFlash({});
  EXPECT_FALSE(flash->gameObject()->activeSelf());
  EXPECT_TRUE(Alert::isOpened());
}

TEST_F(WordScreensTest, WordMatchSendsTheWholeSecondsPlayed) {
  auto* match = Spawn<UIWordMatch>("Prefabs/UIWordMatch");
  match->Open(page, 31, unitRef, Entry(1), ReplyOf<SC_WordMatchInfo>(Words(3)));
  StepSeconds(3.0);
  ASSERT_TRUE(match->isPlaying());
  StepSeconds(2.0);  // the board is in place
  UIWordBoard* board = match->uiBoard.get();
  ASSERT_EQ(board->cards().size(), 6u);
  // Finds the other card with the same word id, since the picture side and the word side of an
  // entry share it. Returns i itself if there is none.
  auto partner = [&](std::size_t i) {
    for (std::size_t j = 0; j < board->cards().size(); ++j)
      if (j != i && board->cards()[j]->word().id == board->cards()[i]->word().id) return j;
    return i;
  };
  // Two pairs now; the last one so that the board is cleared at 59.9 seconds.
  std::vector<bool> done(6, false);
  for (int pair = 0; pair < 3; ++pair) {
    std::size_t a = 0;
    while (done[a]) ++a;
    const std::size_t b = partner(a);
    done[a] = done[b] = true;
    if (pair == 2) {
      ASSERT_TRUE(engine::testing::Click(board->cards()[a]->gameObject()));
      // Measured after the first card of the last pair is clicked, so the time already spent on
      // earlier clicks is taken off. The two frames subtracted are about 0.033 seconds.
      const double left = 59.9 - match->stopwatch().Elapsed().TotalSeconds();
      StepSeconds(left - 2.0 / 60);  // the click lands on its second frame
      ASSERT_TRUE(engine::testing::Click(board->cards()[b]->gameObject()));
    } else {
      ASSERT_TRUE(engine::testing::Click(board->cards()[a]->gameObject()));
      ASSERT_TRUE(engine::testing::Click(board->cards()[b]->gameObject()));
    }
  }
  EXPECT_FALSE(match->isPlaying());
  // The range proves that the play ended just short of a full minute, which is what makes the next
  // check meaningful: 59.9 seconds must be cut to 59, where rounding would give 60.
  EXPECT_GT(match->playTime().TotalSeconds(), 59.8);
  EXPECT_LT(match->playTime().TotalSeconds(), 60.0);
  EXPECT_EQ(match->MakePacket(true)->score, 59);
  EXPECT_EQ(match->lbTimer->text(), "TIME 0:00:59");
}

// Follows one run through both stages: the cards are turned first, then the complete button
// switches to the match board.
TEST_F(WordScreensTest, WordCheckScoresItsCardsAndItsTurnsLeaveTheBoardOpen) {
  OpenCheck(Words(3));
  EXPECT_TRUE(check->goFlashBoard->activeSelf());
  EXPECT_FALSE(check->goMatchBoard->activeSelf());
  TurnAll(check);
  for (const ActiWord& w : check->items()) EXPECT_FALSE(w.isComplete) << w.text << ": a turn marks nothing complete";
  // Three turned cards at 100 each, shared over three words, give 300 / 3 = 100.
  EXPECT_EQ(check->MakePacket(true)->score, 100);
  ASSERT_TRUE(engine::testing::Click(check->btnComplete->gameObject()));
  ASSERT_EQ(check->state(), UIWordCheck::StudyState::Match);
  // Input is blocked as the match stage begins and must be free again 3.1 seconds later, before
  // any card is clicked.
  EXPECT_TRUE(Blocked());
  StepSeconds(3.1);
  EXPECT_FALSE(Blocked());
  UIWordBoard* board = check->uiBoard.get();
  ASSERT_EQ(board->cards().size(), 6u);
  // Turning the cards in the first stage must not carry over as matched cards on the board.
  for (const auto& card : board->cards()) EXPECT_FALSE(card->word().isComplete);
  // A pair matched with no words left stays marked after its flash.
  UIWordMatchItem* a = board->cards()[0].get();
  UIWordMatchItem* b = nullptr;
  for (const auto& card : board->cards())
    if (card.get() != a && card->word().id == a->word().id) b = card.get();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(engine::testing::Click(a->gameObject()));
  ASSERT_TRUE(engine::testing::Click(b->gameObject()));
  // The line is the brief flash of a match: shown right after the second click and gone 0.6
  // seconds later, while the check mark stays.
  EXPECT_TRUE(a->imgLine->gameObject()->activeSelf());
  StepSeconds(0.6);
  EXPECT_FALSE(a->imgLine->gameObject()->activeSelf());
  // Only the word side of the pair is examined for the check mark, so the side has to be sorted
  // out first.
  UIWordMatchItem* wordSide = a->isImage() ? b : a;
  EXPECT_TRUE(wordSide->goCheck->activeSelf());
  EXPECT_FALSE(Blocked());
  check->Close();
}

// Six of nine cards are saved as complete, so the screen opens at index 6 and three cards remain
// to be turned. The packet counts just those: 3 x 100 / 9 = 33 in whole numbers. Adding the saved
// scores would give 900 / 9 = 100.
TEST_F(WordScreensTest, AResumedWordCheckSendsTheShareOfTheCardsTurnedInThisRun) {
  std::shared_ptr<ActiProgress> progress = QNProgress::GetActi(31, 1, 13);
  for (int i = 0; i < 6; ++i) progress->Add(ActiProgressInfo{i, 100, ActiProgressStatus::COMPLETE});
  for (int i = 6; i < 9; ++i) progress->Add(ActiProgressInfo{i, 0, ActiProgressStatus::NONE});
  OpenCheck(Words(9));
  EXPECT_EQ(check->curIdx(), 6);
  TurnAll(check);
  EXPECT_EQ(check->MakePacket(true)->score, 300 / 9);
  check->Close();
}

// Uses one screen three times: with two words, with an empty reply, and through the plain Open
// that brings no reply. Neither of the later two may show the two words of the first.
TEST_F(WordScreensTest, WordCheckNeverStartsItsCardsOnAnEarlierReply) {
  OpenCheck(Words(2));
  check->Close();
  StepFrames(2);
  OpenCheck({});
  EXPECT_FALSE(check->gameObject()->activeSelf());
  EXPECT_TRUE(check->items().empty()) << "the earlier run's cards are gone";
  check->Open();
  EXPECT_TRUE(check->items().empty()) << "reopened as a popup without a reply of its own, no cards are dealt";
  check->Close();
}

TEST_F(WordScreensTest, TheColourResetLetsGoOfTheBlockerWhenTheCardIsGone) {
  OpenCheck(Words(3));
  TurnAll(check);
  ASSERT_TRUE(engine::testing::Click(check->btnComplete->gameObject()));
  StepSeconds(3.1);
  UIWordBoard* board = check->uiBoard.get();
  UIWordMatchItem* a = board->cards()[0].get();
  UIWordMatchItem* other = nullptr;
  // Any card of another word will do; the loop simply keeps the last one it meets.
  for (const auto& card : board->cards())
    if (card->word().id != a->word().id) other = card.get();
  ASSERT_TRUE(engine::testing::Click(a->gameObject()));
  ASSERT_TRUE(engine::testing::Click(other->gameObject()));
  ASSERT_TRUE(Blocked());
  // Closes while the wrong pair is still blocking input. The cards are gone by the time the block
  // should end, yet it has to be released all the same, or the next screen could not be used.
  check->Close();
  StepSeconds(0.6);
  EXPECT_FALSE(Blocked());
  EXPECT_TRUE(board->cards().empty());
}

TEST_F(WordScreensTest, APictureCardWhosePictureCannotBeShownShowsTheMeaning) {
  std::filesystem::create_directories(data->path() / "31" / "images");
  // An 8 x 8 image with four channels needs 256 bytes. It is encoded as a real PNG so that one
  // card has a picture that can be decoded.
  const std::vector<std::uint8_t> pixels(8 * 8 * 4, 200);
  const std::vector<std::uint8_t> png = engine::EncodePng(pixels.data(), 8, 8, 4, "test");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the screen looks for it.
  std::ofstream(data->path() / "31" / "images" / "word0.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::vector<ActiWord> words = Words(4);
  // Four kinds of name: an existing picture, a missing one, a path that climbs out of the book
  // folder, and an empty name. Only the first may show a picture; the others fall back to the
  // meaning.
  words[0].imgName = "images/word0.png";
  words[1].imgName = "images/missing.png";
  words[2].imgName = "../../outside.png";
  words[3].imgName = "";
  auto* match = Spawn<UIWordMatch>("Prefabs/UIWordMatch");
  match->Open(page, 31, unitRef, Entry(1), ReplyOf<SC_WordMatchInfo>(words));
  StepSeconds(0.2);
  int pictures = 0;
  for (const auto& card : match->uiBoard->cards()) {
    if (!card->isImage()) continue;
    SCOPED_TRACE(card->word().imgName);
    ++pictures;
    const bool shown = card->word().id == 1;
    EXPECT_EQ(card->goImageParent->activeSelf(), shown);
    EXPECT_EQ(card->goWordParent->activeSelf(), !shown);
    if (shown)
      EXPECT_TRUE(card->imgWord->gameObject()->activeSelf());
    else
      EXPECT_EQ(card->lbWord->text(), card->word().mean);
  }
  // Four words give four picture cards. Without this count the test would pass even if the loop
  // had skipped every card.
  EXPECT_EQ(pictures, 4);
  match->Close();
}

// The label is the complete text expected in the example field, including the size tag that
// appears only when the example has a meaning.
struct PopupCase {
  const char* example;
  const char* exampleMean;
  bool exampleShown;
  const char* label;
};

TEST_F(WordScreensTest, ThePopupShowsTheWordItsMeaningAndExampleAndPlaysTheSound) {
  const PopupCase cases[] = {
      {"", "", false, ""},
      {"The hen eats.", "", true, "The hen eats."},
      {"The hen eats.", "암탉이 먹어요.", true, "The hen eats.<size=20>암탉이 먹어요.</size>\n"},
  };
  auto* popup = Spawn<UIActiWordPopup>("Prefabs/UIActiWordPopup");
  // Passes the folder under which Words writes the tones, so the relative sound names can be
  // found.
  popup->SetData((data->path() / "31").string());
  int sounds = 0;
  popup->OnWordSound.Add([&] { ++sounds; });
  for (const PopupCase& c : cases) {
    SCOPED_TRACE(c.label);
    ActiWord word = Words(1)[0];
    word.example = c.example;
    word.exampleMean = c.exampleMean;
    popup->Open(word);
    EXPECT_EQ(popup->lbWord->text(), "word0");
    EXPECT_EQ(popup->lbMean->text(), "mean0");
    EXPECT_EQ(popup->goExample->activeSelf(), c.exampleShown);
    EXPECT_EQ(popup->lbExample->text(), c.label);
    popup->Close();
  }
  popup->Open(Words(1)[0]);
  ASSERT_TRUE(engine::testing::Click(popup->btnPlay->gameObject()));
  // The click must raise the event exactly once; opening and closing the popup for the cases above
  // must not have raised it.
  EXPECT_EQ(sounds, 1);
  // Waiting here first keeps the one-second limit below from depending on how fast the decoding
  // runs.
  SoundManager::WaitBookSounds();  // the decode runs on a worker
  EXPECT_TRUE(StepUntil([] { return SoundManager::instance()->effSource().isPlaying(); }, 1)) << "played once";
  popup->Close();
}

}  // namespace

/*
 * Drives the two sentence card screens, picture narration and book audio, through simulated taps
 * and stepped frames, and checks what they show, play, store and report. Opening a screen hands it
 * a reply built in the test, with files written to a temporary book folder. Sound is checked
 * through the mixer's history: tests clear it, act, then ask which sentence start was played last.
 * Sentence i starts at second i, so that start time identifies the card. The fixture keeps one
 * instance of each screen and reopens it, so leftovers of an earlier run would show in the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/activities/UIBookAudio.h"
#include "book/activities/UIPictureNarration.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/PngWriter.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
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

namespace fs = std::filesystem;

// The sentence card screens from their templates, opened for unit 1 of course 31, whose book
// folder holds the unit's narration ("sounds/unit.ogg", one second per sentence) and a picture
// per sentence. Every help was seen before.
class SentenceCardsTest : public booktest::BookFolderTest {
 protected:
  void SetUp() override {
    BookFolderTest::SetUp();
    // The order matters: Entry(0) is the picture narration activity and Entry(1) the book audio
    // one.
    SetUpBook("quendle-cards", {{21, BookActiType::VXPN}, {22, BookActiType::VXUA}});
    fs::create_directories(bookFolder() / "sounds");
    fs::create_directories(bookFolder() / "images");
    // Six seconds of tone cover the largest deck used here, five cards, whose last sentence ends
    // at second 5.
    engine::testing::WriteToneOgg((bookFolder() / "sounds" / "unit.ogg").string(), 6.0);
  }

  // Writes a plain picture of the given size, four bytes per pixel. The name is joined to the
  // course folder unchecked, so a name with "../" lands outside it, which one test uses.
  void WritePicture(const std::string& name, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 200);
    const std::vector<std::uint8_t> png = engine::EncodePng(pixels.data(), width, height, 4, name);
    engine::testing::WriteBytes((data->path() / "31" / name).string(),
                                std::string(reinterpret_cast<const char*>(png.data()), png.size()));
  }
  // Sentence i spans i to i + 1 seconds of the narration, with picture "images/p<i>.png".
  std::vector<ASTranslation> Sentences(int n) {
    // Building the list also writes a 100 x 50 picture for each sentence. A test that wants
    // another size must call WritePicture afterwards, or this call overwrites it.
    std::vector<ASTranslation> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      ASTranslation& s = out[static_cast<std::size_t>(i)];
      s.id = i + 1;
      s.text = "Sentence " + std::to_string(i) + ".";
      s.translation = "Translation " + std::to_string(i);
      s.startTime = static_cast<float>(i);
      s.endTime = static_cast<float>(i + 1);
      s.imgName = "images/p" + std::to_string(i) + ".png";
      WritePicture(s.imgName, 100, 50);
    }
    return out;
  }
  template <class Screen>
  Screen* Spawn(const char* path) {
    return SpawnHiddenScreen<Screen>(path, sceneCanvas());
  }
  std::shared_ptr<BookActiInfo> Entry(int i) { return EntryOf(unitRef, i); }
  UIPictureNarration* OpenNarration(std::vector<ASTranslation> cards, std::string sound = "sounds/unit.ogg") {
    // The screen is spawned on the first call and reused after that, so calling this again after
    // Close acts as the next visit to the same activity.
    if (!narration) narration = Spawn<UIPictureNarration>("Prefabs/UIPictureNarration");
    auto reply = std::make_shared<SC_PictureNarrationInfo>();
    reply->soundName = std::move(sound);
    reply->sentenceList = std::move(cards);
    narration->Open(page, 31, unitRef, Entry(0), reply);
    return narration;
  }
  UIBookAudio* OpenAudio(int n) {
    if (!audio) audio = Spawn<UIBookAudio>("Prefabs/UIBookAudio");
    std::vector<ActSentence> cards;
    // Book audio takes plain ActSentence cards, so the translations are turned into that type on
    // the way in.
    for (const ASTranslation& s : Sentences(n)) cards.push_back(s);
    auto reply = std::make_shared<SC_BookAudioInfo>();
    reply->soundName = "sounds/unit.ogg";
    reply->audioList = std::move(cards);
    audio->Open(page, 31, unitRef, Entry(1), reply);
    return audio;
  }
  bool TapCard(UISentenceCards* s) { return engine::testing::Click(s->goCard.get()); }
  // Returns whether the click was taken, so a test can assert that the tap itself worked before
  // looking at its effects.
  bool Tap(UICButton* b) { return engine::testing::Click(b->gameObject()); }
  // A whole turn from a tap: both quarter turns and their waits.
  bool Turn(UISentenceCards* s) { return TapCard(s) && StepUntil([&] { return !s->isRotation(); }, 2); }
  float CardAngle(UISentenceCards* s) { return s->goCard->transform()->localEulerAngles().y; }
  const ActiProgressInfo* Stored(UIBookActivity* s, int page) { return s->actiProgress()->scoreList.Find(page); }
  engine::AudioMixer& mixer() { return engine().audio().mixer(); }
  // Where in the narration the sound channel began its last sounding, once a decode under way
  // is done; -1 when nothing sounded.
  double LastSentenceStart() {
    SoundManager::WaitBookSounds();  // the decode runs on a worker
    // One frame lets the screen act on a decode that has just finished; reading the history
    // straight away could miss the sound.
    StepFrames(1);
    double at = -1;
    // Effects are played as one-shots and are skipped here. The last match wins, so after several
    // sentences the latest start is returned.
    for (const auto& played : mixer().History())
      if (!played.oneShot && played.clip == "unit") at = played.clipStart;
    return at;
  }
  // Counts since the last ClearHistory, so tests clear the history before the turn they want to
  // count.
  int TurnEffects() {
    int n = 0;
    for (const auto& played : mixer().History()) n += played.oneShot && played.clip == "eff_turn";
    return n;
  }

  UIPictureNarration* narration = nullptr;
  UIBookAudio* audio = nullptr;
};

TEST_F(SentenceCardsTest, ACardTurnsAQuarterOutSwapsItsFacesAndTurnsBackPlayingItsSentenceOnTheBack) {
  UIPictureNarration* pn = OpenNarration(Sentences(4));
  StepSeconds(0.2);
  EXPECT_EQ(pn->lbSentence->text(), "Sentence 0.");
  EXPECT_EQ(pn->lbTranslation->text(), "Translation 0");
  EXPECT_EQ(pn->lbProgress->text(), "1 / 4");
  EXPECT_EQ(LastSentenceStart(), -1) << "a picture card is silent until it is turned";
  // From here on the history holds just this turn, so one effect and one sentence start can be
  // expected exactly.
  mixer().ClearHistory();

  ASSERT_TRUE(TapCard(pn));
  ASSERT_TRUE(pn->isRotation());
  EXPECT_FALSE(pn->btnNext->interactable()) << "no paging during a turn";
  EXPECT_EQ(TurnEffects(), 1);
  const double t0 = engine().time();
  // The angle and time are read after the tap, because the click may already have advanced the
  // turn. The check below compares differences: 0.05 s more should add 90 * 0.05 / 0.25 = 18
  // degrees.
  const float a0 = CardAngle(pn);
  StepFrames(3);
  EXPECT_NEAR(CardAngle(pn) - a0, 90.0f * static_cast<float>(engine().time() - t0) / 0.25f, 1.0f)
      << "linear to 90 degrees in a quarter second";
  EXPECT_FLOAT_EQ(pn->goCard->transform()->localEulerAngles().x, 0.0f) << "about the vertical axis only";
  EXPECT_TRUE(pn->isFront()) << "the faces swap only after the wait";
  // The faces are polled frame by frame, so the angle may be a little off 90. At 360 degrees per
  // second a frame of 1/60 s is 6 degrees, which the tolerance of 8 allows for.
  StepUntil([&] { return pn->goBack->activeSelf(); }, 1);
  EXPECT_NEAR(CardAngle(pn), 90.0f, 8.0f) << "edge-on when the faces swap";
  EXPECT_EQ(LastSentenceStart(), 0.0) << "the back plays the sentence's range";
  EXPECT_TRUE(SoundManager::instance()->isRangePlaying());
  ASSERT_TRUE(StepUntil([&] { return !pn->isRotation(); }, 1));
  EXPECT_NEAR(CardAngle(pn), 0.0f, 0.5f);
  // The turn to the back is what scores the card, both in this run's list and in the stored
  // progress.
  EXPECT_EQ(pn->scoreList().at(0), 100);
  EXPECT_EQ(Stored(pn, 0)->state, ActiProgressStatus::COMPLETE);
  EXPECT_TRUE(pn->btnNext->interactable());
  EXPECT_FALSE(pn->btnPrev->interactable()) << "nothing before the first card";

  // Turning back shows the front and plays nothing; it scores the card again.
  mixer().ClearHistory();
  ASSERT_TRUE(Turn(pn));
  EXPECT_TRUE(pn->isFront());
  EXPECT_EQ(LastSentenceStart(), -1);
  EXPECT_FALSE(SoundManager::instance()->isRangePlaying()) << "the back's sentence stops at the turn";
  EXPECT_EQ(TurnEffects(), 1);
  pn->Close();
}

// A tap during a turn is ignored, and a close during a turn leaves the next run free to turn.
TEST_F(SentenceCardsTest, ATapDuringATurnIsIgnoredAndACloseDuringATurnLeavesNothingBehind) {
  // The opener is kept as a function because the case opens its screen twice, the second time
  // after closing in mid-turn.
  struct Case {
    const char* name;
    std::function<UISentenceCards*()> open;
  };
  const std::vector<Case> cases{
      {"picture narration", [this] { return OpenNarration(Sentences(3)); }},
      {"book audio", [this] { return OpenAudio(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UISentenceCards* s = c.open();
    mixer().ClearHistory();
    ASSERT_TRUE(TapCard(s));
    // At 0.1 s the card has turned about 36 degrees, well short of the quarter at 0.25 s.
    StepSeconds(0.1);
    ASSERT_TRUE(s->isRotation());
    // Still in the first quarter: the card is not yet edge-on, so the tap reaches it.
    ASSERT_TRUE(TapCard(s));
    EXPECT_EQ(TurnEffects(), 1) << "one turn";
    ASSERT_TRUE(StepUntil([&] { return !s->isRotation(); }, 2));
    // Longer than two quarter turns of 0.25 s together. Had the second tap been queued, its turn
    // would have brought the front back by now or still be showing.
    StepSeconds(0.6);
    EXPECT_FALSE(s->isFront()) << "turned once, to the back";

    ASSERT_TRUE(TapCard(s));
    // Past the first quarter's 0.25 s but before the turn ends, so Close has to stop a turn that
    // is well under way.
    StepSeconds(0.3);
    ASSERT_TRUE(s->isRotation());
    s->Close();
    StepFrames(2);
    EXPECT_FALSE(SoundManager::instance()->isRangePlaying());

    s = c.open();
    EXPECT_FALSE(s->isRotation());
    EXPECT_FLOAT_EQ(CardAngle(s), 0.0f);
    EXPECT_TRUE(s->isFront());
    // Waits out the time the interrupted turn would have needed; a routine still running from the
    // old run would move the card.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(CardAngle(s), 0.0f) << "no turn of the last run goes on";
    ASSERT_TRUE(Turn(s)) << "the new run turns";
    EXPECT_FALSE(s->isFront());
    s->Close();
  }
}

// Two records are kept apart here. The stored page goes back to unscored whenever its card is
// shown, and decides where the next visit starts; the run's own score list keeps what was turned,
// and decides the packet's score.
TEST_F(SentenceCardsTest, ARevisitedCardIsStoredUnscoredButTheRunStillCountsIt) {
  UIPictureNarration* pn = OpenNarration(Sentences(4));
  EXPECT_EQ(Stored(pn, 0)->state, ActiProgressStatus::NONE) << "showing a card stores it";
  ASSERT_TRUE(Turn(pn));
  ASSERT_TRUE(Tap(pn->btnNext.get()));
  EXPECT_EQ(pn->curIdx(), 1);
  EXPECT_TRUE(pn->isFront()) << "a new card shows its front";
  ASSERT_TRUE(Turn(pn));
  ASSERT_TRUE(Tap(pn->btnPrev.get()));
  EXPECT_EQ(pn->curIdx(), 0);
  EXPECT_EQ(Stored(pn, 0)->score, 0);
  EXPECT_EQ(Stored(pn, 0)->state, ActiProgressStatus::NONE);
  EXPECT_EQ(pn->scoreList().at(0), 100);
  // Cards 0 and 1 each have 100 in this run: 200 over four cards gives 50, although card 0 is
  // stored as unscored.
  EXPECT_EQ(pn->MakePacket(true)->score, 50) << "two of four cards turned in this run";
  pn->Close();

  // The next visit resumes at the first card not turned since it was last shown.
  pn = OpenNarration(Sentences(4));
  // Card 1 is still stored as complete, but card 0 comes first among the unscored ones.
  EXPECT_EQ(pn->curIdx(), 0) << "the revisited card was left unturned";
  EXPECT_EQ(pn->lbSentence->text(), "Sentence 0.");
  pn->Close();
}

TEST_F(SentenceCardsTest, PictureNarrationResumesAtTheFirstCardNotTurnedAndCountsOnlyThisRun) {
  UIPictureNarration* pn = OpenNarration(Sentences(5));
  ASSERT_TRUE(Turn(pn));
  ASSERT_TRUE(Tap(pn->btnNext.get()));
  ASSERT_TRUE(Turn(pn));
  // Card 2 is now shown but not turned, so it is stored as unscored and becomes the place to
  // resume.
  ASSERT_TRUE(Tap(pn->btnNext.get()));
  pn->Close();
  // Sending the progress through its saved text and an empty store shows that resuming works from
  // the save alone, not from objects left in memory.
  const std::string saved = QNProgress::Save();
  QNProgress::Clear();
  QNProgress::Load(saved);

  pn = OpenNarration(Sentences(5));
  EXPECT_EQ(pn->curIdx(), 2);
  EXPECT_EQ(pn->lbSentence->text(), "Sentence 2.");
  EXPECT_EQ(pn->lbProgress->text(), "3 / 5");
  EXPECT_TRUE(pn->btnPrev->interactable());
  EXPECT_EQ(pn->actiProgress()->maxStep, 5);
  ASSERT_TRUE(Turn(pn));
  // Three of the five cards are complete in storage by now, but this run turned one: 100 / 5 = 20.
  EXPECT_EQ(pn->MakePacket(true)->score, 20) << "earlier runs' cards count nothing";
  pn->Close();
}

TEST_F(SentenceCardsTest, EachPictureIsFittedToItsHeightInTheFullFrame) {
  std::vector<ASTranslation> cards = Sentences(2);
  // Must follow Sentences, which has just written a 100 x 50 picture under the same name.
  WritePicture(cards[1].imgName, 1000, 500);
  UIPictureNarration* pn = OpenNarration(cards);
  engine::RectTransform* frame = pn->imgSentence->rectTransform();
  // The picture is hidden until it has loaded, so its size is meaningful only once the object is
  // active.
  ASSERT_TRUE(StepUntil([&] { return pn->imgSentence->gameObject()->activeSelf(); }, 2));
  EXPECT_EQ(frame->sizeDelta(), engine::Vector2(100, 50)) << "a small picture is not blown up";
  ASSERT_TRUE(Turn(pn));
  ASSERT_TRUE(Tap(pn->btnNext.get()));
  ASSERT_TRUE(StepUntil([&] { return pn->imgSentence->gameObject()->activeSelf(); }, 2));
  // Height 500 is brought down to 388 and the width follows: 1000 * 388 / 500 = 776, which may
  // exceed the frame's 628. Fitting into the 100 x 50 left by the first card would have given 100
  // x 50 again.
  EXPECT_EQ(frame->sizeDelta(), engine::Vector2(776, 388)) << "the frame starts again at 628 x 388";
  pn->Close();
}

// Names from the reply are files of the book folder only: a name that leaves it is a missing file.
TEST_F(SentenceCardsTest, NamesThatLeaveTheBookFolderAreMissingFiles) {
  // The sound and the picture outside the folder really exist. If the names were followed, both
  // would load, so the checks below prove that the names are refused and not merely that nothing
  // was found.
  engine::testing::WriteToneOgg((data->path() / "outside.ogg").string(), 2.0);
  std::vector<ASTranslation> cards = Sentences(2);
  cards[0].imgName = "../outside.png";
  WritePicture("../outside.png", 10, 10);
  UIPictureNarration* pn = OpenNarration(cards, "../outside.ogg");
  StepSeconds(0.2);
  EXPECT_FALSE(pn->imgSentence->gameObject()->activeSelf());
  EXPECT_EQ(pn->lbSentence->text(), "Sentence 0.") << "the card shows without its picture";
  mixer().ClearHistory();
  ASSERT_TRUE(Turn(pn));
  EXPECT_FALSE(pn->isFront());
  StepSeconds(0.2);
  // The turn would normally play the sentence, so this is the moment when the outside sound could
  // be heard.
  for (const auto& played : mixer().History()) EXPECT_NE(played.clip, "outside");
  // The picture and the narration are both unavailable; that is logged as warnings, while the card
  // still shows and turns.
  EXPECT_GE(log_->Count(engine::LogType::Warning), 2);
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
  pn->Close();
}

TEST_F(SentenceCardsTest, NoCardsCloseTheScreenWithTheNotice) {
  struct Case {
    const char* name;
    std::function<UISentenceCards*()> open;
  };
  const std::vector<Case> cases{
      {"picture narration", [this] { return OpenNarration({}); }},
      {"book audio", [this] { return OpenAudio(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UISentenceCards* s = c.open();
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_TRUE(Alert::isOpened());
    // Back dismisses the notice. It has to be gone before the next case, whose own check for an
    // open notice would otherwise pass on the old one.
    engine::testing::PressBack();
    StepFrames(2);
    EXPECT_FALSE(Alert::isOpened());
  }
}

// Book audio's own card index: Previous from the second card on, Next up to the last card, the
// complete button on the last card only.
TEST_F(SentenceCardsTest, BookAudioButtonsFollowTheCardIndex) {
  // One row is a press and the state expected after it. Cards count from 1 here, as book audio's
  // curIdx does, whereas picture narration counts from 0.
  struct Step {
    const char* press;  // "" at opening
    int card;
    bool prev, next, complete;
  };
  struct Case {
    int cards;
    std::vector<Step> steps;
  };
  // With a single card, opening still offers Next. Pressing it stays on card 1, plays the sentence
  // again and swaps Next for the complete button. In longer decks that swap comes on reaching the
  // last card.
  const std::vector<Case> cases{
      {1, {{"", 1, false, true, false}, {"next", 1, false, false, true}}},
      {2,
       {{"", 1, false, true, false},
        {"next", 2, true, false, true},
        {"prev", 1, false, true, false},
        {"next", 2, true, false, true}}},
      {5,
       {{"", 1, false, true, false},
        {"next", 2, true, true, false},
        {"next", 3, true, true, false},
        {"next", 4, true, true, false},
        {"next", 5, true, false, true},
        {"prev", 4, true, true, false},
        {"prev", 3, true, true, false},
        {"prev", 2, true, true, false},
        {"prev", 1, false, true, false}}},
  };
  for (const Case& c : cases) {
    mixer().ClearHistory();
    UIBookAudio* ba = OpenAudio(c.cards);
    for (const Step& step : c.steps) {
      const std::string press = step.press;
      SCOPED_TRACE(std::to_string(c.cards) + " cards, " + (press.empty() ? "open" : press) + " to card " +
                   std::to_string(step.card));
      if (!press.empty()) {
        // Cleared before each press, so the start time checked below belongs to this press. For
        // the opening row the history was cleared before OpenAudio.
        mixer().ClearHistory();
        ASSERT_TRUE(Tap(press == "next" ? ba->btnNext.get() : ba->btnPrev.get()));
      }
      EXPECT_EQ(ba->curIdx(), step.card);
      EXPECT_EQ(ba->btnPrev->interactable(), step.prev);
      EXPECT_EQ(ba->btnNext->interactable(), step.next);
      EXPECT_EQ(ba->btnComplete->gameObject()->activeSelf(), step.complete);
      EXPECT_EQ(ba->lbMean->text(), "Sentence " + std::to_string(step.card - 1) + ".");
      // Card 3, for example, shows "Sentence 2." and plays from second 2.0.
      EXPECT_EQ(LastSentenceStart(), step.card - 1.0) << "each shown card plays";
      EXPECT_EQ(ba->maxPage(), 0) << "no pages of the base";
    }
    // A button that is not interactable takes no press.
    UICButton* off = ba->btnNext->interactable() ? ba->btnPrev.get() : ba->btnNext.get();
    // Each sequence ends at one end of its deck, so a disabled button is there to try: Next for
    // one and two cards, Previous after walking the five-card deck back to card 1.
    ASSERT_FALSE(off->interactable());
    const int card = ba->curIdx();
    // The result of the tap is left unchecked; what counts is that the card index stays put.
    Tap(off);
    EXPECT_EQ(ba->curIdx(), card);
    ba->Close();
    StepFrames(2);
  }
}

TEST_F(SentenceCardsTest, BookAudioTurnsToItsTextAndBackToItsSentenceAndScoresAFinishedRun100) {
  UIBookAudio* ba = OpenAudio(2);
  StepSeconds(0.2);
  EXPECT_EQ(LastSentenceStart(), 0.0) << "the first card plays on opening";
  // Removes the opening sentence from the history, so -1 after the turn means that the turn itself
  // played nothing.
  mixer().ClearHistory();
  ASSERT_TRUE(Turn(ba));
  EXPECT_FALSE(ba->isFront());
  EXPECT_TRUE(ba->goBack->activeSelf());
  EXPECT_EQ(LastSentenceStart(), -1) << "the back only shows the text";
  // Pressed while the back is showing, so this also covers leaving a turned card.
  ASSERT_TRUE(Tap(ba->btnNext.get()));
  EXPECT_TRUE(ba->isFront()) << "another card shows its front";
  EXPECT_EQ(LastSentenceStart(), 1.0);
  mixer().ClearHistory();
  // The first of these turns is silent and the second returns to the front, so the start found
  // afterwards comes from turning back.
  ASSERT_TRUE(Turn(ba));
  ASSERT_TRUE(Turn(ba));
  EXPECT_TRUE(ba->isFront());
  EXPECT_EQ(LastSentenceStart(), 1.0) << "turning back plays the sentence again";
  EXPECT_TRUE(ba->btnPrev->interactable()) << "after a turn on card 2";
  EXPECT_FALSE(ba->btnNext->interactable());
  EXPECT_TRUE(ba->scoreList().empty());
  EXPECT_TRUE(ba->actiProgress()->scoreList.Count() == 0) << "book audio stores no pages";
  // The 100 cannot come from card scores, since the run's list and the stored pages are both
  // empty; it is reported for the finished run as a whole.
  EXPECT_EQ(ba->MakePacket(true)->score, 100);
  ba->Close();

  // The last run was closed on card 2, and with no stored pages there is nothing to resume from.
  ba = OpenAudio(2);
  EXPECT_EQ(ba->curIdx(), 1) << "always from the first card";
  ba->Close();
}

}  // namespace

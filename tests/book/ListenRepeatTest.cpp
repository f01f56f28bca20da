/*
 * Drives the listen-and-repeat intro screen through its real template, with clicks and stepped
 * time, against a virtual audio device. The fixture builds a model, a page and a one-entry book,
 * and Open feeds the screen a backend-style reply. From there the tests watch three things that
 * must agree: the sound channel, the displayed sentence with its bar segments, and the progress
 * kept in QNProgress. That progress and the segment pool outlive a screen, so the fixture resets
 * both before and after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/ButtonBinding.h"
#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/activities/UIActiWordPopup.h"
#include "book/activities/UIAudioActiSeekBarItem.h"
#include "book/activities/UIBookIntro.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "net/Address.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "tests/book/TestBookPage.h"
#include "tests/support/ShellTest.h"
#include "tests/support/ToneFiles.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/TutorialPager.h"

namespace {

// These ids build the fixture's book and also key the progress lookups, so the two uses have to
// match.
constexpr int kCourse = 31;
constexpr int kUnit = 2;
constexpr int kEntry = 21;

// A sentence of the intro reply: its text and its range in the unit's sound, in seconds.
struct Line {
  // Goes into the JSON unescaped; a quote or backslash here would break the reply.
  std::string text;
  double start;
  double end;
  std::string image = "images/s.png";
};

// The intro reply as the backend sends it, with the words "cat" (id 7) and "dog" (id 8).
std::shared_ptr<SC_BookIntroInfo> IntroReply(const std::vector<Line>& lines,
                                             const std::string& sound = "sounds/unit.ogg") {
  std::string sentences;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) sentences += ",";
    // Ids count from 1 while the screen's index counts from 0. Times are sent as whole
    // milliseconds, so 2.5 becomes 2500.
    sentences += R"({"id":)" + std::to_string(i + 1) + R"(,"text":")" + lines[i].text + R"(","start_time":)" +
                 std::to_string(static_cast<int>(lines[i].start * 1000)) + R"(,"end_time":)" +
                 std::to_string(static_cast<int>(lines[i].end * 1000)) + R"(,"image_url":")" + lines[i].image + R"("})";
  }
  // The same_text forms are what sentences are matched against, and the ids return as link
  // targets: "cat" in a sentence becomes link 7.
  const std::string words = R"([{"id":7,"text":"cat","mean_text":"고양이","same_text":["cat","cats"]},)"
                            R"({"id":8,"text":"dog","mean_text":"개","same_text":["dog"]}])";
  return std::make_shared<SC_BookIntroInfo>(R"({"result":{"code":0,"message":"","data":{"sound_file":")" + sound +
                                            R"(","words":)" + words + R"(,"sentence":[)" + sentences + "]}}}");
}

// One-second sentences back to back.
std::vector<Line> Seconds(int n) {
  std::vector<Line> lines;
  // The number in the text is one above the index, so tests look for " 3." when sentence 2 should
  // be shown.
  for (int i = 0; i < n; ++i) lines.push_back({"The cat and the dog " + std::to_string(i + 1) + ".", i * 1.0, i + 1.0});
  return lines;
}

// The real intro template, opened from a book page for one unit, its sound a real Ogg file of
// the book folder.
class ListenRepeatTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartInLogin();
    QNProgress::Clear();
    // The pool is static, so segments of an earlier test would otherwise still be counted in this
    // one.
    UILnRActivity::ResetPool();
    model = engine::GameObject::Create("Model")->AddComponent<Model>();
    model->SetUser(SC_Login());
    // Tutorials are seen, unless a test is about the tutorial.
    model->saveData()->tutorialData.SetBool("VXITR", true);
    page = MakeStretched("Page", sceneCanvas(), false)->AddComponent<TestBookPage>();
    auto book = std::make_shared<BookInfo>();
    book->courseId = kCourse;
    book->name = "Sample";
    BookUnit unit;
    unit.bookId = kCourse;
    unit.id = kUnit;
    unit.name = "Unit 2";
    BookActiInfo e;
    e.id = kEntry;
    e.type = e.realType = BookActiType::VXITR;
    unit.activitiList.push_back(e);
    book->unitList.push_back(unit);
    page->SetBook(book);
    // Shares ownership of the whole book while pointing at its unit. The unit list must not grow
    // after this, or the pointer would dangle; the same holds for the entry below.
    unitRef = std::shared_ptr<BookUnit>(book, &book->unitList[0]);
    entry = std::shared_ptr<BookActiInfo>(unitRef, &unitRef->activitiList[0]);
    engine::GameObject* go =
        HBBehaviour::SpawnObj(HBBehaviour::LoadTemplate("Prefabs/UIBookIntro"), sceneCanvas(), true);
    // The screen starts hidden, so that it is Open that shows it.
    go->SetActive(false);
    intro = go->GetComponent<UIBookIntro>();
    intro->SetData();
  }
  void TearDown() override {
    // Sounds may still be loading when a test ends; they are waited for before the shared state
    // goes away.
    SoundManager::WaitBookSounds();
    QNProgress::Clear();
    UILnRActivity::ResetPool();
    ShellTest::TearDown();
  }
  static std::filesystem::path BookDir() {
    return std::filesystem::path(Address::bookdataDir) / std::to_string(kCourse);
  }
  static void WriteSound(double seconds) {
    std::filesystem::create_directories(BookDir() / "sounds");
    // A generated tone is enough, since the tests look at position and state, not at what is
    // heard.
    engine::testing::WriteToneOgg((BookDir() / "sounds" / "unit.ogg").string(), seconds);
  }
  void Open(const std::vector<Line>& lines, const std::string& sound = "sounds/unit.ogg") {
    intro->Open(page, kCourse, unitRef, entry, IntroReply(lines, sound));
    // Waits for the decoding and then steps two frames, so on return the sentence is already
    // playing. A test about the loading time has to call the screen's own Open instead.
    SoundManager::WaitBookSounds();
    StepFrames(2);
  }
  void CloseByButton() {
    // A failed ASSERT in this helper leaves the helper, not the calling test.
    ASSERT_TRUE(engine::testing::Click(intro->btnClose->gameObject()));
    StepFrames(2);
    ASSERT_FALSE(intro->gameObject()->activeSelf());
  }
  // The index is not checked; it must be below the number of sentences opened.
  UIAudioActiSeekBarItem* Segment(int i) const { return intro->outAudioList()[static_cast<std::size_t>(i)].get(); }
  static bool Same(engine::Color a, engine::Color b) {
    // Compares colours with a small tolerance and ignores alpha.
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
  }
  bool CompleteShown() const { return intro->btnComplete->gameObject()->activeSelf(); }
  bool PlaySpriteShows(const char* name) const {
    std::shared_ptr<engine::Sprite> want = intro->GetSprite(name);
    // An unknown sprite name gives false, so it cannot pass by matching a button without a
    // picture.
    return want && intro->btnPlay->image()->sprite() == want;
  }
  static engine::AudioSource& Channel() { return SoundManager::instance()->soundSource(); }
  static void ChangeOutput(bool deviceChanged) {
    // The flag tells a real change of device from a mere change of configuration; the screen
    // pauses for the first kind.
    engine::Engine::Get().audio().virtualDevice()->SimulateConfigurationChange(deviceChanged);
  }
  int WordPopupListings() const {
    // Counts entries rather than asking whether the popup is listed, because a handler bound twice
    // would list it twice.
    int n = 0;
    for (UIPopup* p : UIPopup::openPopups())
      if (p == intro->uiWordPopup.get()) ++n;
    return n;
  }

  Model* model = nullptr;
  TestBookPage* page = nullptr;
  UIBookIntro* intro = nullptr;
  std::shared_ptr<BookUnit> unitRef;
  std::shared_ptr<BookActiInfo> entry;
};

TEST_F(ListenRepeatTest, SegmentsShareTheBarByDurationAndStartWhereTheEarlierOnesEnd) {
  const struct Case {
    const char* name;
    std::vector<double> durations;
    std::vector<float> shares;
  } cases[] = {
      {"1, 2, 3, 4 and 10 seconds", {1, 2, 3, 4, 10}, {0.05f, 0.10f, 0.15f, 0.20f, 0.50f}},
      {"one sentence takes the whole bar", {2.5}, {1.0f}},
      {"no times at all: equal shares", {0, 0, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}},
  };
  // A share is the sentence's duration over the total: 2 of 20 seconds gives 0.10. With a total of
  // zero that division has no answer, and the bar is split evenly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Line> lines;
    double at = 0;
    for (double d : c.durations) {
      // Each line starts where the last one ended, so the times have no holes.
      lines.push_back({"Line.", at, at + d});
      at += d;
    }
    Open(lines);
    const float bar = intro->rtAudioProgress->rect().width;
    // On a bar without width, all the width comparisons below would hold trivially.
    ASSERT_GT(bar, 0);
    ASSERT_EQ(intro->outAudioList().size(), c.shares.size());
    float start = 0;
    const float left = intro->rtAudioProgress->GetWorldCorners()[0].x;
    for (std::size_t i = 0; i < c.shares.size(); ++i) {
      SCOPED_TRACE(i);
      UIAudioActiSeekBarItem* seg = Segment(static_cast<int>(i));
      EXPECT_NEAR(seg->data()->rate, c.shares[i], 1e-5f);
      EXPECT_NEAR(seg->data()->posRate, start, 1e-5f);
      auto* rect = dynamic_cast<engine::RectTransform*>(seg->transform());
      EXPECT_NEAR(rect->rect().width, bar * c.shares[i], 1e-3f);
      // Laid out side by side: each segment starts on the bar where the earlier ones end.
      EXPECT_NEAR(rect->GetWorldCorners()[0].x - left, bar * start, 0.5f);
      EXPECT_EQ(seg->goLine->activeSelf(), i + 1 != c.shares.size()) << "only the last has no divider";
      // The running sum is the next segment's expected start: 0, 0.05, 0.15, 0.30, 0.50 in the
      // first case.
      start += c.shares[i];
    }
    CloseByButton();
  }
  // The fourth start is sent as 6000 and must be read back as 6 seconds.
  EXPECT_NEAR(IntroReply({{"a", 0, 1}, {"b", 1, 3}, {"c", 3, 6}, {"d", 6, 10}})->sentenceList->at(3).startTime, 6.0f,
              1e-6f);
}

TEST_F(ListenRepeatTest, SegmentsComeFromOneSharedPoolAndGoBackAtClose) {
  Open(Seconds(3));
  NCore::ObjPool<UIAudioActiSeekBarItem>* pool = UILnRActivity::audioPool();
  ASSERT_NE(pool, nullptr);
  // Counts the segments ever made, whereas capacity further down counts those at rest.
  EXPECT_EQ(pool->instances(), 3);
  CloseByButton();
  EXPECT_TRUE(intro->outAudioList().empty());
  EXPECT_EQ(pool->capacity(), 3) << "all three rest in the pool";
  Open(Seconds(2));
  EXPECT_EQ(pool->instances(), 3) << "reused, none made";
  // A reused segment has to be hung back under this screen's bar.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Segment(i)->transform()->parent(), intro->audioParent->transform());
  CloseByButton();
  UILnRActivity::ResetPool();
  // A reset drops the pool itself, not just its contents.
  EXPECT_EQ(UILnRActivity::audioPool(), nullptr);
}

TEST_F(ListenRepeatTest, TheSpeedButtonCyclesFiveSpeedsAndEveryCloseGoesBackToOne) {
  WriteSound(3);
  Open(Seconds(3));
  EXPECT_EQ(intro->lbPitch->text(), "1x");
  const struct Step {
    const char* label;
    float pitch;
  } cycle[] = {{"1.25x", 1.25f}, {"1.5x", 1.5f}, {"0.5x", 0.5f}, {"0.75x", 0.75f}, {"1x", 1.0f}};
  // Five clicks go once round the cycle from 1x and end there. Label and channel pitch are
  // compared together so that neither can change alone.
  for (const Step& s : cycle) {
    ASSERT_TRUE(engine::testing::Click(intro->btnPitch->gameObject()));
    EXPECT_EQ(intro->lbPitch->text(), s.label);
    EXPECT_FLOAT_EQ(Channel().pitch(), s.pitch);
  }
  // Stops at four, because a fifth tap would be back at 1x and closing would have nothing to
  // reset.
  for (int taps : {1, 2, 3, 4}) {
    SCOPED_TRACE(taps);
    for (int i = 0; i < taps; ++i) ASSERT_TRUE(engine::testing::Click(intro->btnPitch->gameObject()));
    EXPECT_NE(intro->lbPitch->text(), "1x");
    CloseByButton();
    EXPECT_EQ(intro->lbPitch->text(), "1x");
    EXPECT_FLOAT_EQ(Channel().pitch(), 1.0f);
    // Opened again for the next count, and after the last one for the check below the loop.
    Open(Seconds(3));
  }
  ASSERT_TRUE(engine::testing::Click(intro->btnPitch->gameObject()));
  EXPECT_EQ(intro->lbPitch->text(), "1.25x") << "the cycle starts again from 1x";
}

TEST_F(ListenRepeatTest, TheProgressRunsAtTheSpeedAndNeverPastTheSentencesSegment) {
  // No sound file: no end of range comes, and the display runs on by itself.
  Open({{"First.", 0, 2}, {"Second.", 2, 4}});
  ASSERT_TRUE(intro->isPlay()) << "a missing sound still starts the display";
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(engine::testing::Click(intro->btnPitch->gameObject()));
  ASSERT_EQ(intro->lbPitch->text(), "1.5x");
  const float before = intro->curAudioTime();
  StepFrames(30);  // half a second
  // Half a second at 1.5x moves the display by 0.75 seconds.
  EXPECT_NEAR(intro->curAudioTime() - before, 0.75f, 0.02f);
  // The bar is set before the time advances, so it lags by one frame, 1.5/60 of a second; 4 is the
  // total length.
  EXPECT_NEAR(intro->prgAudio->value(), (intro->curAudioTime() - 1.5f / 60) / 4, 0.01f);
  // At 1.5x this would cover 7.5 seconds, far past the first sentence's end at 2. With no range
  // end to move it on, the display has to hold at 2 of 4.
  StepSeconds(5);
  EXPECT_FLOAT_EQ(intro->prgAudio->value(), 0.5f) << "held at the end of the first sentence's half";
  EXPECT_EQ(intro->lbAudioTime->text(), "0:02 / 0:04");
  EXPECT_EQ(intro->curIdx(), 0);
}

TEST_F(ListenRepeatTest, HeardToTheEndEverySentenceCompletesItsPageAndTheLastOffersComplete) {
  WriteSound(3);
  Open(Seconds(3));
  EXPECT_TRUE(intro->isPlay());
  EXPECT_TRUE(Same(Segment(0)->color(), UIAudioActiSeekBarItem::ColListening));
  EXPECT_TRUE(Same(Segment(1)->color(), engine::Color{1, 1, 1, 1}));
  // The second argument limits the simulated seconds, so a run that never advances fails instead
  // of hanging.
  ASSERT_TRUE(StepUntil([&] { return intro->curIdx() == 1; }, 3));
  EXPECT_TRUE(Same(Segment(0)->color(), UIAudioActiSeekBarItem::ColListened));
  EXPECT_TRUE(Same(Segment(1)->color(), UIAudioActiSeekBarItem::ColListening));
  EXPECT_TRUE(intro->btnPrev->interactable());
  // Both words of the reply appear as links whose target is the word's id.
  EXPECT_EQ(intro->lbSentence->text(), "The <u><link=7>cat</link></u> and the <u><link=8>dog</link></u> 2.");
  ASSERT_TRUE(StepUntil([&] { return CompleteShown(); }, 4));
  EXPECT_FALSE(intro->isPlay());
  EXPECT_EQ(intro->curIdx(), 2);
  EXPECT_FALSE(intro->btnNext->gameObject()->activeSelf());
  std::shared_ptr<ActiProgress> acti = QNProgress::GetActi(kCourse, kUnit, kEntry);
  for (int i = 0; i < 3; ++i) {
    const ActiProgressInfo* p = acti->scoreList.Find(i);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->state, ActiProgressStatus::COMPLETE) << i;
    EXPECT_TRUE(Same(Segment(i)->color(), UIAudioActiSeekBarItem::ColListened)) << i;
  }
  // Three of three sentences heard to the end give 100.
  EXPECT_EQ(intro->MakePacket(true)->score, 100);
  // Nothing more plays, and the display stays where it ended.
  StepSeconds(1);
  // With no next sentence the index stays on the last one, not one past it.
  EXPECT_EQ(intro->curIdx(), 2);
  EXPECT_FALSE(Channel().isPlaying());
}

TEST_F(ListenRepeatTest, AResumedRunStartsAtTheFirstUnheardSentenceAndScoresOnlyThisVisit) {
  WriteSound(5);
  Open(Seconds(5));
  // Reaching index 2 means that sentences 0 and 1 were heard out; the third is broken off by the
  // close.
  ASSERT_TRUE(StepUntil([&] { return intro->curIdx() == 2; }, 3));
  CloseByButton();
  Open(Seconds(5));
  EXPECT_EQ(intro->curIdx(), 2);
  EXPECT_TRUE(Same(Segment(0)->color(), UIAudioActiSeekBarItem::ColListened));
  EXPECT_TRUE(Same(Segment(1)->color(), UIAudioActiSeekBarItem::ColListened));
  EXPECT_TRUE(Same(Segment(2)->color(), UIAudioActiSeekBarItem::ColListening));
  EXPECT_TRUE(Same(Segment(3)->color(), engine::Color{1, 1, 1, 1}));
  EXPECT_NE(intro->lbSentence->text().find(" 3."), std::string::npos);
  // Resuming seeks in the unit's sound: the third one-second sentence begins at 2 seconds.
  EXPECT_NEAR(Channel().time(), 2.0f, 0.05f) << "the third sentence plays";
  ASSERT_TRUE(StepUntil([&] { return CompleteShown(); }, 4));
  // This visit finished sentences 2, 3 and 4, so 3 of 5 gives 60, although all five are now marked
  // complete.
  EXPECT_EQ(intro->MakePacket(true)->score, 60);
}

TEST_F(ListenRepeatTest, DrillRepeatsTheSentenceUntilSwitchedOffThenTheRunMovesOn) {
  WriteSound(3);
  Open(Seconds(3));
  ASSERT_TRUE(engine::testing::Click(intro->btnAction->gameObject()));
  EXPECT_TRUE(intro->isDrill());
  EXPECT_EQ(intro->imgAcIcon->sprite(), intro->GetSprite("ic_drillOn"));
  // Two full rounds of a one-second sentence and half of a third.
  StepSeconds(2.5);
  EXPECT_EQ(intro->curIdx(), 0) << "repeated twice, never advanced";
  // The page counts as complete after its first hearing, even while the drill holds the run on it.
  EXPECT_EQ(QNProgress::GetActi(kCourse, kUnit, kEntry)->scoreList.Find(0)->state, ActiProgressStatus::COMPLETE);
  EXPECT_TRUE(Channel().isPlaying());
  // The position is still inside the first sentence, so the sound was sent back and did not run on
  // under a display that stayed.
  EXPECT_LT(Channel().time(), 1.0f);
  ASSERT_TRUE(engine::testing::Click(intro->btnAction->gameObject()));
  EXPECT_EQ(intro->imgAcIcon->sprite(), intro->GetSprite("ic_drillOff"));
  // About half a second of the current round is left. The run moves on when that ends, not at the
  // click.
  ASSERT_TRUE(StepUntil([&] { return intro->curIdx() == 1; }, 1.2));
}

TEST_F(ListenRepeatTest, ASegmentTapOrPagingJumpsAndStartsThatSentenceOnce) {
  WriteSound(4);
  Open(Seconds(4));
  // Lets the first sentence get going, so the tap interrupts a sound that is playing.
  StepSeconds(0.3);
  ASSERT_TRUE(engine::testing::Click(Segment(2)->gameObject()));
  EXPECT_EQ(intro->curIdx(), 2);
  EXPECT_NE(intro->lbSentence->text().find(" 3."), std::string::npos);
  EXPECT_TRUE(intro->btnPrev->interactable());
  EXPECT_TRUE(intro->btnNext->interactable());
  SoundManager::WaitBookSounds();
  StepFrames(2);
  // Two frames into the sentence that starts at 2 seconds, hence the small offset.
  EXPECT_NEAR(Channel().time(), 2.05f, 0.05f);
  // The jumped-to sentence ends once and the run goes on to the next.
  ASSERT_TRUE(StepUntil([&] { return intro->curIdx() == 3; }, 1.2));
  // Going back replays a sentence already complete; leaving it early does not take that away.
  ASSERT_TRUE(engine::testing::Click(intro->btnPrev->gameObject()));
  EXPECT_EQ(intro->curIdx(), 2);
  StepFrames(2);
  EXPECT_NEAR(Channel().time(), 2.05f, 0.05f);
  ASSERT_TRUE(engine::testing::Click(intro->btnNext->gameObject()));
  EXPECT_EQ(intro->curIdx(), 3);
  EXPECT_FALSE(intro->btnNext->interactable()) << "the last sentence";
  ASSERT_TRUE(StepUntil([&] { return CompleteShown(); }, 1.2));
  // By index, 2 was heard before the step back and 3 at the end. Sentence 0 was cut off and 1
  // never played, so the score is 2 of 4.
  EXPECT_EQ(intro->MakePacket(true)->score, 50) << "only pages 2 and 3 were heard to their end";
}

TEST_F(ListenRepeatTest, AnOutputChangeLeavesThePlayerPausedWhateverItWasDoing) {
  WriteSound(3);
  const struct Case {
    const char* name;
    bool pausedBefore;
  } cases[] = {{"playing", false}, {"paused by the learner", true}};
  // Each case plays well under one second, so no page completes and the next opening starts at the
  // first sentence again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Seconds(3));
    StepSeconds(0.2);
    if (c.pausedBefore) {
      ASSERT_TRUE(engine::testing::Click(intro->btnPlay->gameObject()));
      ASSERT_TRUE(intro->isPause());
    }
    ChangeOutput(false);
    EXPECT_EQ(intro->isPause(), c.pausedBefore) << "a change without a new device changes nothing";
    ChangeOutput(true);
    // The change sets the pause rather than toggling it: a player already paused must not start.
    EXPECT_TRUE(intro->isPause());
    EXPECT_FALSE(intro->isPlay());
    EXPECT_TRUE(PlaySpriteShows("ic_play"));
    EXPECT_TRUE(Channel().isPaused());
    const float at = Channel().time();
    StepSeconds(0.5);
    // The position is frozen, not merely the display.
    EXPECT_FLOAT_EQ(Channel().time(), at);
    // Play resumes where it stopped.
    ASSERT_TRUE(engine::testing::Click(intro->btnPlay->gameObject()));
    EXPECT_TRUE(PlaySpriteShows("ic_pause"));
    StepFrames(6);
    // Strictly later than the stop, so the sound went on and did not begin anew.
    EXPECT_GT(Channel().time(), at);
    CloseByButton();
  }
  // Closed, the screen no longer listens; opened again, it listens once.
  ChangeOutput(true);
  EXPECT_FALSE(intro->isPause());
  Open(Seconds(3));
  ChangeOutput(true);
  EXPECT_TRUE(intro->isPause()) << "handled twice it would have resumed";
}

TEST_F(ListenRepeatTest, AWordLinkOpensThePopupOnceAlsoAfterTwoVisitsAndItsSoundPausesOnce) {
  WriteSound(3);
  // Two visits beforehand would leave extra handlers behind if closing did not remove what opening
  // binds.
  for (int visit = 0; visit < 2; ++visit) {
    Open(Seconds(3));
    CloseByButton();
  }
  Open(Seconds(3));
  ASSERT_TRUE(engine::testing::ClickLink(intro->lbSentence.get(), "7")) << intro->lbSentence->text();
  UIActiWordPopup* popup = intro->uiWordPopup.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(popup->data().text, "cat");
  EXPECT_EQ(WordPopupListings(), 1);
  ASSERT_TRUE(intro->isPlay());
  // The word's own sound must pause the sentence. That button toggles, so a second handler would
  // undo the first.
  ASSERT_TRUE(engine::testing::Click(popup->btnPlay->gameObject()));
  EXPECT_TRUE(intro->isPause()) << "handled twice it would play on";
  engine::testing::PressBack();
  StepFrames(2);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_TRUE(intro->gameObject()->activeSelf()) << "the back key closes the popup first";
  // The same popup is filled again for the other word, and it is listed once, not twice.
  ASSERT_TRUE(engine::testing::ClickLink(intro->lbSentence.get(), "8")) << intro->lbSentence->text();
  EXPECT_EQ(popup->data().text, "dog");
  EXPECT_EQ(WordPopupListings(), 1);
}

TEST_F(ListenRepeatTest, ALinkToNoWordOfTheSentenceDoesNothing) {
  Open(Seconds(2));
  // 9 belongs to no word of the reply, and "7x" must not be cut down to the valid id 7.
  for (const char* id : {"9", "", "7x", "x"}) {
    SCOPED_TRACE(id);
    intro->OnSelectWordLink(id);
    EXPECT_EQ(WordPopupListings(), 0);
  }
  // The counterpart: a proper id opens the popup, so the zeros above come from the ids and not
  // from a dead handler.
  intro->OnSelectWordLink("8");
  EXPECT_EQ(WordPopupListings(), 1);
}

TEST_F(ListenRepeatTest, TheRangeEndOfTheAudioServiceIsThisScreensUntilItCloses) {
  WriteSound(2);
  int foreign = 0;
  // Added before the screen opens, to show that opening replaces whatever was registered.
  SoundManager::instance()->OnStopRange.Add([&foreign] { ++foreign; });
  Open(Seconds(2));
  EXPECT_EQ(SoundManager::instance()->OnStopRange.Count(), 1u) << "assigned, not added";
  ASSERT_TRUE(StepUntil([&] { return intro->curIdx() == 1; }, 1.5));
  // A range has ended by now, and the earlier handler did not hear of it.
  EXPECT_EQ(foreign, 0);
  CloseByButton();
  // Closing removes the screen's handler, but the one it replaced does not come back.
  EXPECT_TRUE(SoundManager::instance()->OnStopRange.Empty());
  EXPECT_FALSE(Channel().isPlaying());
}

TEST_F(ListenRepeatTest, ARecordingEndsWithItsSentenceOrTheScreenAndDeliversNothing) {
  WriteSound(3);
  // A recorder and a record button as the speaking screens' templates give them.
  engine::GameObject* recGo = MakeStretched("uiRecorder", intro->gameObject(), false);
  UIRecorder* recorder = recGo->AddComponent<UIRecorder>();
  recorder->SetData();
  // Without a microphone the button could start no take, and the checks below would mean nothing.
  ASSERT_TRUE(recorder->isMic);
  intro->uiRecorder = recorder;
  engine::GameObject* recButton = MakeBox("btnRec", intro->gameObject(), {4, 4}, {30, 30});
  engine::Ref<UICButton> btnRec(recButton->AddComponent<UICButton>());
  // The handler belongs to the base class, so the intro can stand in for a speaking screen.
  BindButton(btnRec, static_cast<UILnRActivity*>(intro), &UILnRActivity::OnButton_btnRecord);
  engine::VirtualMicrophone& mic = *engine::Engine::Get().audio().virtualMicrophone();
  mic.SetAutoFeed(true);

  const struct Case {
    const char* name;
    // A function, not a pointer, because the segments are handed out anew at every opening; it has
    // to be called after Open.
    std::function<engine::GameObject*()> change;
  } cases[] = {
      {"a segment tap", [&] { return Segment(2)->gameObject(); }},
      {"the next button", [&] { return intro->btnNext->gameObject(); }},
      {"the previous button", [&] { return intro->btnPrev->gameObject(); }},
      {"the close button", [&] { return intro->btnClose->gameObject(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a case could resume later than the first sentence.
    QNProgress::Clear();
    Open(Seconds(3));
    // On the middle one of three sentences, previous and next can both be pressed.
    ASSERT_TRUE(engine::testing::Click(intro->btnNext->gameObject())) << "on the second sentence";
    ASSERT_TRUE(engine::testing::Click(recButton));
    StepSeconds(0.3);
    // Proves that a take is under way, otherwise its ending below would show nothing.
    ASSERT_TRUE(recorder->stopRec().IsRunning());
    ASSERT_TRUE(mic.IsRecording(""));
    ASSERT_TRUE(engine::testing::Click(c.change()));
    EXPECT_FALSE(recorder->stopRec().IsRunning());
    EXPECT_FALSE(mic.IsRecording(""));
    // A count left above zero would keep the loading screen over everything.
    EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0) << "no blocker left";
    // The next press starts a new take instead of delivering the abandoned one.
    if (intro->gameObject()->activeSelf()) {
      // The close case skips this, as its screen is already hidden. For the others, a press that
      // finds the old take still open would end it instead of starting one.
      ASSERT_TRUE(engine::testing::Click(recButton));
      StepFrames(2);
      EXPECT_TRUE(recorder->stopRec().IsRunning());
      ASSERT_TRUE(engine::testing::Click(intro->btnClose->gameObject()));
      EXPECT_FALSE(recorder->stopRec().IsRunning());
    }
    StepFrames(2);
  }
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
}

TEST_F(ListenRepeatTest, NoSentencesCloseTheScreenWithTheEmptyContentNotice) {
  // With nothing to show, the screen closes itself within the opening and leaves the notice in its
  // place.
  Open({});
  EXPECT_FALSE(intro->gameObject()->activeSelf());
  EXPECT_TRUE(Alert::isOpened());
  EXPECT_TRUE(intro->outAudioList().empty());
  EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
}

TEST_F(ListenRepeatTest, APictureNameLeavingTheBookFolderIsNotLookedFor) {
  // The folder next to the book's really exists, so the refusal comes from the name and not from a
  // failed lookup.
  std::filesystem::create_directories(BookDir().parent_path() / "secret");
  for (const char* name : {"../secret/x.png", "/etc/x.png", "images/../../x.png"}) {
    SCOPED_TRACE(name);
    // The log is emptied for each name, so the checks below concern this opening alone.
    log_->Clear();
    Open({{"Line.", 0, 1, name}});
    EXPECT_TRUE(log_->Contains("Activity file refused")) << "a warning names the refused file";
    // The refusal has to come before any read is tried; this message would show that one was.
    EXPECT_FALSE(log_->Contains("cannot be read")) << "nothing was fetched";
    EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
    CloseByButton();
  }
}

TEST_F(ListenRepeatTest, ASoundNameLeavingTheBookFolderIsAMissingFile) {
  WriteSound(2);
  // The first name leads back to the very file just written. Resolved as a path it would play, so
  // a silent channel shows that the name itself is refused.
  for (const char* name : {"../31/sounds/unit.ogg", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    log_->Clear();
    Open(Seconds(2), name);
    EXPECT_TRUE(intro->isPlay()) << "the display runs as for a missing file";
    EXPECT_FALSE(Channel().isPlaying());
    EXPECT_GE(log_->Count(engine::LogType::Warning), 1);
    EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
    CloseByButton();
  }
}

TEST_F(ListenRepeatTest, UnderTheTutorialNothingPlaysUntilItClosesThenTheBannerAndTheSentence) {
  WriteSound(2);
  // Takes back the mark set in SetUp, so the tutorial opens with the screen.
  model->saveData()->tutorialData.Remove("VXITR");
  Open(Seconds(2));
  ASSERT_TRUE(intro->uiTutorial->gameObject()->activeSelf());
  EXPECT_FALSE(intro->isPlay());
  EXPECT_FALSE(Channel().isPlaying());
  // The banner waits as well; it would otherwise run out unseen behind the tutorial.
  EXPECT_FALSE(intro->goInfo->gameObject()->activeSelf());
  engine::Text* page0 =
      intro->uiTutorial->gameObject()->Find("pageParent/page0/lb_page0")->GetComponent<engine::Text>();
  EXPECT_EQ(page0->text(), Lt::text("ACTIVITY_INFO_VXITR"));
  ASSERT_TRUE(engine::testing::Click(intro->uiTutorial->gameObject()->Find("btnClose")));
  // The sentence starts at the close, so loading is waited for again, as Open does.
  SoundManager::WaitBookSounds();
  StepFrames(2);
  EXPECT_TRUE(intro->isPlay());
  EXPECT_TRUE(Channel().isPlaying());
  EXPECT_TRUE(intro->goInfo->gameObject()->activeSelf());
}

// The learner closes the tutorial to start: an output change under it paused a player that was
// not playing yet, and the sentence now starts out of that pause, as a jump would.
TEST_F(ListenRepeatTest, AnOutputChangeUnderTheTutorialStillLetsItsCloseStartTheSentence) {
  WriteSound(2);
  model->saveData()->tutorialData.Remove("VXITR");
  Open(Seconds(2));
  ASSERT_TRUE(intro->uiTutorial->gameObject()->activeSelf());
  // Comes before anything has played, so the pause is set on an idle player.
  ChangeOutput(true);
  EXPECT_TRUE(intro->isPause());
  ASSERT_TRUE(engine::testing::Click(intro->uiTutorial->gameObject()->Find("btnClose")));
  SoundManager::WaitBookSounds();
  StepFrames(2);
  EXPECT_TRUE(Channel().isPlaying());
  // Closing clears the pause. Left set, it would make the next press resume instead of pause.
  EXPECT_FALSE(intro->isPause());
  EXPECT_TRUE(intro->isPlay());
  EXPECT_TRUE(PlaySpriteShows("ic_pause"));
  // One press pauses what plays.
  ASSERT_TRUE(engine::testing::Click(intro->btnPlay->gameObject()));
  EXPECT_TRUE(Channel().isPaused());
  EXPECT_TRUE(PlaySpriteShows("ic_play"));
}

// The sentence's sound is still being decoded when the player is paused: once it is there it
// waits, paused, for the play button.
TEST_F(ListenRepeatTest, PausedWhileTheSoundLoadsTheSentenceArrivesPaused) {
  const struct Case {
    const char* name;
    std::function<void()> pause;
  } cases[] = {
      {"the play button", [&] { ASSERT_TRUE(engine::testing::Click(intro->btnPlay->gameObject())); }},
      {"an output change", [] { ChangeOutput(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second case would otherwise find the sound already decoded and have no loading time in
    // which to pause.
    SoundManager::ReleaseBookSounds();
    WriteSound(3);
    // Called directly, since the fixture's Open would wait for the sound before the pause could be
    // made.
    intro->Open(page, kCourse, unitRef, entry, IntroReply(Seconds(3)));
    c.pause();
    // Also catches a failed click, because an ASSERT inside the lambda ends just the lambda.
    ASSERT_TRUE(intro->isPause());
    SoundManager::WaitBookSounds();
    StepFrames(3);
    EXPECT_FALSE(Channel().isPlaying());
    EXPECT_FALSE(intro->isPlay()) << "the display waits too";
    EXPECT_TRUE(PlaySpriteShows("ic_play"));
    // Longer than the first sentence: a display that ran on alone would by now have left zero.
    StepSeconds(1.5);
    EXPECT_EQ(intro->curIdx(), 0);
    EXPECT_NEAR(intro->prgAudio->value(), 0.0f, 1e-6f);
    ASSERT_TRUE(engine::testing::Click(intro->btnPlay->gameObject()));
    StepFrames(6);
    EXPECT_TRUE(Channel().isPlaying());
    // Six frames are 0.1 seconds, so playing began at the sentence's start and no time passed
    // during the pause.
    EXPECT_NEAR(Channel().time(), 0.1f, 0.05f) << "from the sentence's start";
    CloseByButton();
  }
}

}  // namespace

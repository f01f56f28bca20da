/*
 * Takes the gap-fill and shadowing screens through a learner's round: a sentence is heard, the
 * player waits paused, a take is recorded from a virtual microphone, and the take scores the page.
 * Both screens are driven through their common base, so most tests run the same steps on each. The
 * order matters: open, wait until a take is offered, feed the speech, tap record. Sentence n fills
 * second n to n + 1 of one sound file, so the channel's time tells which sentence is heard.
 * Recorder, microphone and input blocker are checked to be free again when a take or its playback
 * ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/ScreenLoading.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/activities/UIAudioActiSeekBarItem.h"
#include "book/activities/UIGapFil.h"
#include "book/activities/UIShadowing.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/gui/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "net/Address.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/ActivityPackets.h"
#include "tests/book/TestBookPage.h"
#include "tests/e2e/SpeechFeed.h"
#include "tests/support/ShellTest.h"
#include "tests/support/ToneFiles.h"

namespace {

// The course and the gap-fill entry share the number 31 but are separate ids: one names the book
// folder, the other an entry of the unit.
constexpr int kCourse = 31;
constexpr int kUnit = 3;
constexpr int kGapEntry = 31;
constexpr int kShadowEntry = 32;

// The content of a gap-fill or shadowing reply: one-second sentences back to back.
template <class Reply>
std::shared_ptr<Reply> Sentences(const std::vector<std::string>& texts) {
  // Ids count from 1 and times are in milliseconds: the third text, i = 2, gets id 3 and runs from
  // 2000 to 3000. The texts go into the JSON unescaped.
  std::string list;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) list += ",";
    list += R"({"id":)" + std::to_string(i + 1) + R"(,"text":")" + texts[i] + R"(","start_time":)" +
            std::to_string(i * 1000) + R"(,"end_time":)" + std::to_string((i + 1) * 1000) + "}";
  }
  return std::make_shared<Reply>(R"({"result":{"code":0,"message":"","data":{"sound_file":"sounds/unit.ogg",)"
                                 R"("words":[],"sentence":[)" +
                                 list + "]}}}");
}

// What the learner says: a ramp that tells every sample's place in the take.
std::vector<float> Ramp(std::size_t n) {
  std::vector<float> v(n);
  // Values run from 0.001 to 0.991 and start over after 991 samples. None is 0, so speech cannot
  // be taken for silence, and all stay within the -1 to 1 range of a sample.
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<float>((i % 991) + 1) / 1000.0f;
  return v;
}

// The real gap-fill and shadowing templates opened from a book page, the unit's sound a real
// Ogg file in the book folder, the virtual microphone fed as the learner speaks.
class SpeakingScreensTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartInLogin();
    QNProgress::Clear();
    // The pool is static and outlives a test, so it is reset here and again in TearDown; otherwise
    // a test could be handed objects from an earlier scene.
    UILnRActivity::ResetPool();
    model = engine::GameObject::Create("Model")->AddComponent<Model>();
    model->SetUser(SC_Login());
    model->saveData()->tutorialData.SetBool("VXGF", true);
    model->saveData()->tutorialData.SetBool("VXSHD", true);
    page = MakeStretched("Page", sceneCanvas(), false)->AddComponent<TestBookPage>();
    unitRef = page->SetUnit(kCourse, kUnit, "Unit 3", {{kGapEntry, BookActiType::VXGF}, {kShadowEntry, BookActiType::VXSHD}});
    std::filesystem::create_directories(BookDir() / "sounds");
    // The longest unit here is four sentences of one second, so six seconds leave sound after the
    // last one. A sentence that failed to stop would be heard running on, not cut off by the end
    // of the file.
    engine::testing::WriteToneOgg((BookDir() / "sounds" / "unit.ogg").string(), 6);
    gap = Spawn<UIGapFil>("Prefabs/UIGapFil");
    shadow = Spawn<UIShadowing>("Prefabs/UIShadowing");
    feed.emplace(engine());
  }
  // The feed was built on the running engine, so it goes first. The decode worker is waited for
  // before the shell is torn down.
  void TearDown() override {
    feed.reset();
    SoundManager::WaitBookSounds();
    QNProgress::Clear();
    UILnRActivity::ResetPool();
    ShellTest::TearDown();
  }
  // SetData runs once before the first Open. The test without a microphone runs it again after
  // changing the device list.
  template <class T>
  T* Spawn(const char* path) {
    T* screen = SpawnHiddenScreen<T>(path, sceneCanvas());
    screen->SetData();
    return screen;
  }
  static std::filesystem::path BookDir() { return std::filesystem::path(Address::bookdataDir) / std::to_string(kCourse); }
  std::shared_ptr<BookActiInfo> Entry(int id) { return EntryById(unitRef, id); }
  // The sound is decoded on a worker in real time while the test steps the frames, so the decode
  // is waited for here. Otherwise the start of the sentence would vary from run to run.
  UIGapFil* OpenGap(const std::vector<std::string>& texts) {
    gap->Open(page, kCourse, unitRef, Entry(kGapEntry), Sentences<SC_GapFilInfo>(texts));
    SoundManager::WaitBookSounds();
    StepFrames(2);
    return gap;
  }
  UIShadowing* OpenShadow(const std::vector<std::string>& texts) {
    shadow->Open(page, kCourse, unitRef, Entry(kShadowEntry), Sentences<SC_ShadowingInfo>(texts));
    SoundManager::WaitBookSounds();
    StepFrames(2);
    return shadow;
  }
  // False covers both a missing button and a click that did not reach it. One test uses the second
  // meaning to show that input is blocked.
  template <class B>
  static bool Tap(const engine::Ref<B>& b) {
    return b && engine::testing::Click(b->gameObject());
  }
  static bool Tap(engine::GameObject* go) { return go && engine::testing::Click(go); }
  // The sentence has ended and the player waits for a take.
  bool WaitForTake(UILnRRecord* s) {
    // The record button is part of the condition, so this does not come true on a screen that has
    // no microphone.
    return StepUntil([&] { return s->isReplay() && s->btnRec->interactable(); }, 3);
  }
  // Records the current sentence, saying `said`, until the take is delivered.
  bool RecordSaying(UILnRRecord* s, std::vector<float> said) {
    feed->Say(std::move(said));
    if (!Tap(s->btnRec)) return false;
    // stopRec() is true while a take runs. The score is checked as well because a take counts only
    // once it has reached the page; on a page that already has a score, that half is true from the
    // start.
    return StepUntil([&] { return !s->uiRecorder->stopRec() && s->scoreList().count(s->curIdx()) == 1; }, 5);
  }
  engine::VirtualMicrophone& mic() { return *engine().audio().virtualMicrophone(); }
  // Counts the holds on the loading blocker; taps get through at 0.
  static int Blockers() { return HBBehaviour::screenLoading()->refCount(); }
  static engine::AudioSource& Channel() { return SoundManager::instance()->soundSource(); }
  static UIAudioActiSeekBarItem* Segment(UILnRActivity* s, int i) {
    return s->outAudioList()[static_cast<std::size_t>(i)].get();
  }
  static bool Shown(const engine::Ref<UICButton>& b) { return b->gameObject()->activeSelf(); }
  static bool PlaySprite(UILnRActivity* s, const char* name) { return s->btnPlay->image()->sprite() == s->GetSprite(name); }
  // The cast gives the conditional one type: the UIGapFil pointer then converts to the common base
  // by itself.
  UILnRRecord* OpenEither(bool shadowing, const std::vector<std::string>& texts) {
    return shadowing ? static_cast<UILnRRecord*>(OpenShadow(texts)) : OpenGap(texts);
  }

  Model* model = nullptr;
  TestBookPage* page = nullptr;
  UIGapFil* gap = nullptr;
  UIShadowing* shadow = nullptr;
  std::shared_ptr<BookUnit> unitRef;
  std::optional<apptest::SpeechFeed> feed;
};

TEST_F(SpeakingScreensTest, GapFillBlanksTheGapsWaitsAfterTheSentenceAndATakeRevealsTheTextAndCompletesThePage) {
  // A gap gets one underscore per letter and keeps its spaces: "red apples" becomes three
  // underscores, a space and six. The second text uses the same gap twice to see both places
  // blanked.
  OpenGap({"I [{like}] [{red apples}].", "The [{mill}] is by the [{mill}]."});
  EXPECT_EQ(gap->lbSentence->text(), "I ____ ___ ______.");
  EXPECT_FALSE(gap->btnRec->interactable()) << "nothing to record while the sentence plays";
  EXPECT_FALSE(gap->btnRepeat->interactable());

  ASSERT_TRUE(WaitForTake(gap));
  EXPECT_TRUE(gap->isPause()) << "the player waits paused";
  EXPECT_EQ(gap->btnPlay->image()->sprite(), gap->GetSprite("ic_play"));
  EXPECT_EQ(gap->curIdx(), 0) << "the page stays for the take";

  const std::vector<float> said = Ramp(30000);
  ASSERT_TRUE(RecordSaying(gap, said));
  EXPECT_EQ(gap->lbSentence->text(), "I like red apples.");
  EXPECT_TRUE(gap->btnRepeat->interactable());
  // The screen's own score and the stored record must both mark page 0 as done, since the stored
  // one is what remains after the screen closes.
  EXPECT_EQ(gap->scoreList().at(0), 100);
  EXPECT_TRUE(Segment(gap, 0)->isComplete());
  EXPECT_EQ(gap->actiProgress()->scoreList.Find(0)->state, ActiProgressStatus::COMPLETE);
  EXPECT_EQ(Blockers(), 0);

  // The repeat button plays the take on the effect channel behind the blocker.
  std::shared_ptr<engine::AudioClip> take = gap->uiRecorder->audioSource->clip();
  ASSERT_TRUE(take);
  std::vector<float> start(8820);
  // Read from sample 0 and compared exactly: the take must begin where the speech began and hold
  // it unchanged, with no lead-in and no scaling.
  take->GetData(start, 0);
  EXPECT_EQ(start, std::vector<float>(said.begin(), said.begin() + 8820));
  ASSERT_TRUE(Tap(gap->btnRepeat));
  EXPECT_TRUE(gap->isPlayingRec());
  // Playback holds the blocker once and must give it back at its end. A hold left over would keep
  // the next button from being tapped.
  EXPECT_EQ(Blockers(), 1);
  EXPECT_TRUE(SoundManager::instance()->effSource().isPlaying());
  EXPECT_FALSE(gap->imgRec->gameObject()->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return !gap->isPlayingRec(); }, take->length() + 0.5));
  EXPECT_EQ(Blockers(), 0);
  EXPECT_TRUE(gap->imgRec->gameObject()->activeSelf());

  // Next: blanks again, both places of the repeated gap.
  ASSERT_TRUE(Tap(gap->btnNext));
  EXPECT_EQ(gap->lbSentence->text(), "The ____ is by the ____.");
  EXPECT_FALSE(gap->btnRepeat->interactable());
}

// Gap fill shows Complete beside a next button left visible and disabled; shadowing puts Complete
// in the next button's place, and only on the last page.
TEST_F(SpeakingScreensTest, ATakeOnTheLastPageOffersCompleteEachScreenInItsOwnWay) {
  OpenGap({"A [{cat}].", "A [{dog}]."});
  ASSERT_TRUE(WaitForTake(gap));
  ASSERT_TRUE(RecordSaying(gap, Ramp(1000)));
  EXPECT_FALSE(Shown(gap->btnComplete));
  ASSERT_TRUE(Tap(gap->btnNext));
  ASSERT_TRUE(WaitForTake(gap));
  ASSERT_TRUE(RecordSaying(gap, Ramp(1000)));
  EXPECT_TRUE(Shown(gap->btnComplete));
  EXPECT_TRUE(Shown(gap->btnNext));
  EXPECT_FALSE(gap->btnNext->interactable());
  // The gap screen is closed before shadowing opens, because both play on the same sound channel.
  ASSERT_TRUE(Tap(gap->btnClose));

  OpenShadow({"A cat.", "A dog."});
  ASSERT_TRUE(WaitForTake(shadow));
  ASSERT_TRUE(RecordSaying(shadow, Ramp(1000)));
  EXPECT_FALSE(Shown(shadow->btnComplete));
  EXPECT_TRUE(Shown(shadow->btnNext));
  ASSERT_TRUE(Tap(shadow->btnNext));
  ASSERT_TRUE(WaitForTake(shadow));
  ASSERT_TRUE(RecordSaying(shadow, Ramp(1000)));
  EXPECT_TRUE(Shown(shadow->btnComplete));
  EXPECT_FALSE(Shown(shadow->btnNext));
  EXPECT_EQ(shadow->scoreList(), (std::map<int, int>{{0, 100}, {1, 100}}));
}

// A take belongs to the sentence it was started on: whatever leaves that sentence drops it, so it
// never scores the next page nor lingers with the microphone or the blocker.
TEST_F(SpeakingScreensTest, LeavingTheSentenceOrTheScreenDropsARunningTake) {
  // The ways out are tried from page 1, which has a neighbour on either side. A pageAfter of -1
  // marks the case that leaves no page open.
  const struct Case {
    const char* name;
    std::function<bool(SpeakingScreensTest&, UILnRRecord*)> leave;
    int pageAfter;
  } cases[] = {
      {"next", [](SpeakingScreensTest&, UILnRRecord* s) { return Tap(s->btnNext); }, 2},
      {"previous", [](SpeakingScreensTest&, UILnRRecord* s) { return Tap(s->btnPrev); }, 0},
      {"a segment", [](SpeakingScreensTest&, UILnRRecord* s) { return Tap(Segment(s, 2)->gameObject()); }, 2},
      {"close", [](SpeakingScreensTest&, UILnRRecord* s) { return Tap(s->btnClose); }, -1},
  };
  for (bool shadowing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(shadowing ? "shadowing, " : "gap fill, ") + c.name);
      const std::vector<std::string> texts{"One [{a}].", "Two [{b}].", "Three [{c}].", "Four [{d}]."};
      UILnRRecord* s = shadowing ? static_cast<UILnRRecord*>(OpenShadow(texts)) : OpenGap(texts);
      ASSERT_TRUE(Tap(Segment(s, 1)->gameObject()));
      ASSERT_TRUE(WaitForTake(s));
      feed->Say(Ramp(200000));
      ASSERT_TRUE(Tap(s->btnRec));
      StepFrames(10);
      // Both must hold first: had the take not started, the checks after leaving would pass
      // without proving anything.
      ASSERT_TRUE(s->uiRecorder->stopRec());
      ASSERT_TRUE(mic().IsRecording(""));

      ASSERT_TRUE(c.leave(*this, s));
      // The test steps no frame between the tap and these checks, so leaving has to stop the
      // recorder and free the microphone at once.
      EXPECT_FALSE(s->uiRecorder->stopRec());
      EXPECT_FALSE(mic().IsRecording(""));
      EXPECT_EQ(Blockers(), 0);
      StepSeconds(4);  // well past the take's 2.2 s
      EXPECT_TRUE(s->scoreList().empty()) << "no page was scored by the dropped take";
      // -1 must not reach Segment(), where the cast would turn it into a huge index. The closing
      // tap also readies the screen for the next case.
      if (c.pageAfter >= 0) {
        EXPECT_EQ(s->curIdx(), c.pageAfter);
        EXPECT_FALSE(Segment(s, c.pageAfter)->isComplete());
        ASSERT_TRUE(Tap(s->btnClose));
      }
      EXPECT_FALSE(s->gameObject()->activeSelf());
      EXPECT_EQ(Blockers(), 0);
    }
  }
}

// Playing a heard sentence again, or jumping to another while one plays, starts the sentence's
// range anew: it stops at the sentence's end and waits for a take, never running on.
TEST_F(SpeakingScreensTest, ReplayingOrJumpingPlaysOneSentenceToItsEndAndWaitsAgain) {
  for (bool shadowing : {false, true}) {
    SCOPED_TRACE(shadowing ? "shadowing" : "gap fill");
    const std::vector<std::string> texts{"One.", "Two.", "Three.", "Four."};
    UILnRRecord* s = shadowing ? static_cast<UILnRRecord*>(OpenShadow(texts)) : OpenGap(texts);
    // The furthest the channel got while it played, until the screen waits for a take.
    auto playsUntilTake = [&](float& furthest) {
      // Starts from 0 on each call, so the value of an earlier sentence cannot satisfy a later
      // check. Time is then sampled only while the channel plays, which leaves out whatever it
      // reports once stopped.
      furthest = 0;
      return StepUntil(
          [&] {
            if (Channel().isPlaying()) furthest = std::max(furthest, Channel().time());
            return s->isReplay();
          },
          3);
    };
    float furthest = 0;
    ASSERT_TRUE(WaitForTake(s));
    ASSERT_TRUE(Tap(s->btnPlay));
    EXPECT_FALSE(s->isReplay()) << "listening again: no take until it has ended";
    EXPECT_FALSE(s->btnRec->interactable());
    EXPECT_FALSE(s->isPause());
    StepFrames(1);
    EXPECT_LT(Channel().time(), 0.1f) << "from the sentence's start";
    ASSERT_TRUE(playsUntilTake(furthest));
    EXPECT_EQ(s->curIdx(), 0);
    // Sentence 0 ends at 1 s of the file and sentence 2 at 3 s, hence 1.0 here and 3.0 after the
    // jump. Keeping the old range after the jump would give a different figure.
    EXPECT_NEAR(furthest, 1.0f, 0.05f) << "to the sentence's end";
    EXPECT_FALSE(Channel().isPlaying());

    // A jump while a sentence plays.
    ASSERT_TRUE(Tap(s->btnPlay));
    StepSeconds(0.3);
    ASSERT_TRUE(Channel().isPlaying());
    ASSERT_TRUE(Tap(Segment(s, 2)->gameObject()));
    EXPECT_EQ(s->curIdx(), 2);
    ASSERT_TRUE(playsUntilTake(furthest));
    EXPECT_EQ(s->curIdx(), 2);
    EXPECT_NEAR(furthest, 3.0f, 0.05f);
    // This is longer than a whole sentence, so a player that ran on would be caught by the checks
    // below.
    StepSeconds(1.5);
    EXPECT_TRUE(s->isReplay()) << "still waiting on the same sentence";
    EXPECT_FALSE(Channel().isPlaying());
    ASSERT_TRUE(Tap(s->btnClose));
  }
}

TEST_F(SpeakingScreensTest, WithoutAMicrophoneNeitherScreenOffersRecording) {
  mic().SetDevices({});
  for (bool shadowing : {false, true}) {
    SCOPED_TRACE(shadowing ? "shadowing" : "gap fill");
    UILnRRecord* s = shadowing ? static_cast<UILnRRecord*>(shadow) : gap;
    // The SetData in SetUp ran while a microphone was present. It is repeated now that the device
    // list is empty, and isMic must follow.
    s->SetData();
    ASSERT_FALSE(s->uiRecorder->isMic);
    if (shadowing)
      OpenShadow({"One.", "Two."});
    else
      OpenGap({"One [{a}].", "Two."});
    // WaitForTake() is no use here, as it needs the record button to be on. The end of the clip is
    // the moment when a take would otherwise be offered.
    ASSERT_TRUE(StepUntil([&] { return s->isEndClip(); }, 3));
    EXPECT_FALSE(s->btnRec->interactable());
    EXPECT_FALSE(s->isReplay());
    StepSeconds(0.5);
    EXPECT_FALSE(s->btnRec->interactable());
    EXPECT_TRUE(s->scoreList().empty());
    ASSERT_TRUE(Tap(s->btnClose));
  }
}

TEST_F(SpeakingScreensTest, ShadowingHidesTheTextUntilCloseWhichShowsItAndRepaintsTheButton) {
  OpenShadow({"The sun is hot.", "Hot sun."});
  EXPECT_EQ(shadow->lbSentence->text(), "The sun is hot.");
  ASSERT_TRUE(Tap(shadow->btnAction));
  EXPECT_FALSE(shadow->isShowSentence());
  EXPECT_FALSE(shadow->lbSentence->gameObject()->activeSelf());
  // The icon tells what the next tap does: hidden text goes with ic_textOn and visible text with
  // ic_textOff.
  EXPECT_EQ(shadow->imgAcIcon->sprite(), shadow->GetSprite("ic_textOn"));
  EXPECT_EQ(shadow->btnAction->image()->sprite(), shadow->GetSprite("bt_line001"));

  // The screen object is reused, so text left hidden by Close would be missing at the next open,
  // or the button would no longer match it.
  ASSERT_TRUE(Tap(shadow->btnClose));
  EXPECT_TRUE(shadow->isShowSentence());
  EXPECT_TRUE(shadow->lbSentence->gameObject()->activeSelf());
  EXPECT_EQ(shadow->imgAcIcon->sprite(), shadow->GetSprite("ic_textOff"));
  EXPECT_EQ(shadow->btnAction->image()->sprite(), shadow->GetSprite("bt_blue001"));

  OpenShadow({"The sun is hot.", "Hot sun."});
  EXPECT_TRUE(shadow->lbSentence->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(shadow->btnAction));
  ASSERT_TRUE(Tap(shadow->btnAction));
  EXPECT_TRUE(shadow->lbSentence->gameObject()->activeSelf());
  EXPECT_EQ(shadow->imgAcIcon->sprite(), shadow->GetSprite("ic_textOff"));
}

// After a take both buttons stay on: a second take may be started and the repeat button tapped
// during it. Shadowing's repeat waits for the running take to end; gap fill's plays whatever the
// recorder holds, the take being recorded included.
TEST_F(SpeakingScreensTest, ShadowingsRepeatDoesNothingWhileATakeIsRecorded) {
  for (bool shadowing : {false, true}) {
    SCOPED_TRACE(shadowing ? "shadowing" : "gap fill");
    UILnRRecord* s = shadowing ? static_cast<UILnRRecord*>(OpenShadow({"One.", "Two."})) : OpenGap({"[{One}].", "Two."});
    ASSERT_TRUE(WaitForTake(s));
    ASSERT_TRUE(RecordSaying(s, Ramp(5000)));
    ASSERT_TRUE(s->btnRec->interactable());
    ASSERT_TRUE(s->btnRepeat->interactable());
    // The second take is started by hand because RecordSaying() returns only after a take has
    // ended, and the repeat button has to be tapped while this one runs.
    feed->Say(Ramp(5000));
    ASSERT_TRUE(Tap(s->btnRec));
    StepFrames(3);
    ASSERT_TRUE(s->uiRecorder->stopRec());
    // A running take must hold no blocker, or the tap on repeat could not land and would say
    // nothing about the button.
    ASSERT_EQ(Blockers(), 0);
    ASSERT_TRUE(Tap(s->btnRepeat));
    EXPECT_EQ(s->isPlayingRec(), !shadowing);
    EXPECT_EQ(Blockers(), shadowing ? 0 : 1);
    if (shadowing) {
      ASSERT_TRUE(StepUntil([&] { return !s->uiRecorder->stopRec(); }, 4));
      ASSERT_TRUE(Tap(s->btnRepeat));
      EXPECT_TRUE(s->isPlayingRec());
    }
    EXPECT_FALSE(s->imgRec->gameObject()->activeSelf());
    EXPECT_FALSE(Tap(s->btnClose)) << "the playback blocks input";
    ASSERT_TRUE(StepUntil([&] { return !s->isPlayingRec(); }, 5));
    EXPECT_TRUE(s->imgRec->gameObject()->activeSelf());
    // Gap fill began its playback in the middle of a take, so that take can outlast the playback.
    // It is waited for so that the screen closes with nothing running.
    ASSERT_TRUE(StepUntil([&] { return !s->uiRecorder->stopRec(); }, 4));
    ASSERT_TRUE(Tap(s->btnClose));
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(Blockers(), 0);
  }
}

// Play during a take means hearing the sentence again: the take is dropped as on any other way
// back to listening, and the next take starts once the sentence has ended again.
TEST_F(SpeakingScreensTest, PlayDuringATakeDropsItAndHearsTheSentenceAgain) {
  for (bool shadowing : {false, true}) {
    SCOPED_TRACE(shadowing ? "shadowing" : "gap fill");
    UILnRRecord* s = OpenEither(shadowing, {"One [{a}].", "Two [{b}]."});
    ASSERT_TRUE(WaitForTake(s));
    feed->Say(Ramp(200000));
    ASSERT_TRUE(Tap(s->btnRec));
    StepFrames(10);
    ASSERT_TRUE(s->uiRecorder->stopRec());
    ASSERT_TRUE(Tap(s->btnPlay));
    EXPECT_FALSE(s->uiRecorder->stopRec());
    EXPECT_FALSE(mic().IsRecording(""));
    EXPECT_EQ(Blockers(), 0);
    EXPECT_FALSE(s->btnRec->interactable());
    StepFrames(2);
    EXPECT_TRUE(Channel().isPlaying());
    EXPECT_LT(Channel().time(), 0.1f) << "the sentence from its start";
    // The time also covers the replayed sentence of one second, so the screen must be back to
    // waiting by the checks below.
    StepSeconds(3);  // past the dropped take's 2.2 s
    EXPECT_TRUE(s->scoreList().empty()) << "the dropped take completed nothing";
    EXPECT_FALSE(Segment(s, 0)->isComplete());
    EXPECT_TRUE(s->isReplay()) << "waiting again after the sentence";
    // Dropping a take must leave the recorder usable: the same page now gets its score from a new
    // one.
    ASSERT_TRUE(RecordSaying(s, Ramp(1000)));
    EXPECT_EQ(s->scoreList().at(0), 100);
    ASSERT_TRUE(Tap(s->btnClose));
    EXPECT_EQ(Blockers(), 0);
  }
}

// Headphones pulled out while the screen waits for a take: nothing plays on the new output.
TEST_F(SpeakingScreensTest, AnOutputChangeWhileWaitingForATakeLeavesThePlayerPaused) {
  for (bool shadowing : {false, true}) {
    SCOPED_TRACE(shadowing ? "shadowing" : "gap fill");
    UILnRRecord* s = OpenEither(shadowing, {"One.", "Two."});
    ASSERT_TRUE(WaitForTake(s));
    engine().audio().virtualDevice()->SimulateConfigurationChange(true);
    EXPECT_TRUE(s->isPause());
    EXPECT_FALSE(s->isPlay());
    EXPECT_TRUE(PlaySprite(s, "ic_play"));
    // Read right after the change and compared half a second later: a player that had quietly
    // resumed would have moved the bar.
    const float shown = s->prgAudio->value();
    StepSeconds(0.5);
    EXPECT_FALSE(Channel().isPlaying());
    EXPECT_FLOAT_EQ(s->prgAudio->value(), shown) << "the display stays at the sentence's end";
    // Play hears the sentence again, and the take is offered after it.
    ASSERT_TRUE(Tap(s->btnPlay));
    StepFrames(2);
    EXPECT_TRUE(Channel().isPlaying());
    // Play starts the sentence over. Resuming at its end instead would leave the channel near 1 s,
    // or stopped at once.
    EXPECT_LT(Channel().time(), 0.1f);
    ASSERT_TRUE(WaitForTake(s));
    EXPECT_EQ(s->curIdx(), 0);
    ASSERT_TRUE(Tap(s->btnClose));
  }
}

// Once a sentence has ended, a jump starts another whose range has not: pausing and playing it
// goes on from where it was paused.
TEST_F(SpeakingScreensTest, PauseAndPlayAfterAJumpGoOnWhereTheSentenceWas) {
  for (bool shadowing : {false, true}) {
    SCOPED_TRACE(shadowing ? "shadowing" : "gap fill");
    UILnRRecord* s = OpenEither(shadowing, {"One.", "Two.", "Three."});
    ASSERT_TRUE(WaitForTake(s));
    // Next starts sentence 1, which spans 1 to 2 s of the file. Half a second later the channel is
    // near 1.5, so the 1.3 below leaves room for a slow start.
    ASSERT_TRUE(Tap(s->btnNext));
    StepSeconds(0.5);
    ASSERT_TRUE(Channel().isPlaying());
    ASSERT_TRUE(Tap(s->btnPlay));
    ASSERT_TRUE(s->isPause());
    const float at = Channel().time();
    EXPECT_GT(at, 1.3f);
    ASSERT_TRUE(Tap(s->btnPlay));
    StepFrames(1);
    // If the new sentence were taken for one already ended, play would go back to 1.0 and fail
    // here. The upper bound allows for the single frame played since.
    EXPECT_GE(Channel().time(), at);
    EXPECT_LT(Channel().time(), at + 0.1f);
    ASSERT_TRUE(WaitForTake(s));
    EXPECT_EQ(s->curIdx(), 1);
    ASSERT_TRUE(Tap(s->btnClose));
  }
}

}  // namespace

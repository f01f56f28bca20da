/*
 * Plays the two speaking activities, sequence telling and role play, as a learner would: tapping
 * buttons, letting sounds run and recording from a virtual microphone. A shared fixture builds the
 * login state, a book folder on disk and a page with one unit; each activity's fixture then turns
 * short test data into a server reply and opens the screen with it. Tests step game time until a
 * condition holds or a limit passes, and read the result from the screen, the mixer's history and
 * the microphone. Most timing checks come in pairs: not yet finished just before the expected
 * moment, finished shortly after. Small rule tables for the text and timing helpers run without a
 * screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/ScreenLoading.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/activities/UIRPChange.h"
#include "book/activities/UIRoleItemBox.h"
#include "book/activities/UIRolePlaying.h"
#include "book/activities/UISequenceTelling.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/VirtualMicrophone.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ResourceCheck.h"
#include "engine/scene/Resources.h"
#include "engine/testing/Files.h"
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

// The data goes in as it stands, so callers must pass valid JSON, not plain text.
std::string Reply(const std::string& data) { return R"({"result":{"code":0,"message":"","data":)" + data + "}}"; }

// One dialogue line as the second host sends it, times in milliseconds as texts.
struct Line {
  // The defaults let a test write {"A"} for a one-second line with a sound of its own. Equal start
  // and end times mean a line without a range, which the screen times by other rules.
  Line(std::string p, int s = 0, int e = 1000, std::string snd = "")
      : part(std::move(p)), start(s), end(e), sound(std::move(snd)) {}
  std::string part;
  int start, end;
  std::string sound;  // empty: "sounds/<part><n>.ogg" of its place
};

// The speaking screens from their templates, for unit 3 of course 31, whose book folder holds
// the sounds the lines name.
class TellingRolePlayTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    StartInLogin();
    QNProgress::Clear();
    // The model and its user must exist before the help flags can be set, because saveData() may
    // be null and the flags are then skipped.
    model = engine::GameObject::Create("Model")->AddComponent<Model>();
    model->SetUser(SC_Login());
    // The first-run help is a test of its own.
    if (SaveData* save = model->saveData()) {
      save->tutorialData.SetBool("VXST", true);
      save->tutorialData.SetBool("FNP", true);
    }
    data = std::make_unique<engine::testing::TempFolder>("quendle-speaking");
    // A process-wide path. Sound names in the replies are resolved below its folder for course 31,
    // which is where WriteSound puts its files; TearDown clears it again.
    Address::bookdataDir = data->path().string();
    std::filesystem::create_directories(data->path() / "31" / "sounds");
    page = MakeStretched("Page", sceneCanvas(), false)->AddComponent<TestBookPage>();
    unitRef = page->SetUnit(31, 3, "Unit 3", {{31, BookActiType::VXST}, {32, BookActiType::VXRP}});
    // The microphone supplies samples by itself from here on, so a take can run to its end without
    // the test feeding it.
    mic().SetAutoFeed(true);
  }
  void TearDown() override {
    QNProgress::Clear();
    Address::bookdataDir.clear();
    // The role popups set the time scale to 0. A test that fails while one is open would otherwise
    // leave time stopped for the tests after it.
    engine::Time::SetTimeScale(1);
    ShellTest::TearDown();
  }
  template <class T>
  T* Spawn(const char* path) {
    return SpawnHiddenScreen<T>(path, sceneCanvas());
  }
  std::shared_ptr<BookActiInfo> Entry(int id) { return EntryById(unitRef, id); }
  void WriteSound(const std::string& name, double seconds) {
    engine::testing::WriteToneOgg((data->path() / "31" / name).string(), seconds);
  }
  // Book sounds decode on a worker thread; each frame here waits for the ones under way, so a
  // stepped frame sees a sound start as a real one would.
  bool Until(const std::function<bool()>& pred, double limit) {
    return StepUntil(
        [&] {
          SoundManager::WaitBookSounds();
          return pred();
        },
        limit);
  }
  // The predicate never holds, so the stepping always runs to its limit. Unlike a plain step, each
  // frame still waits for sounds being decoded.
  void Wait(double seconds) {
    StepUntil(
        [] {
          SoundManager::WaitBookSounds();
          return false;
        },
        seconds);
  }
  engine::VirtualMicrophone& mic() { return *engine().audio().virtualMicrophone(); }
  bool MicRecording() { return engine().audio().microphone().IsRecording(""); }
  // The clips the mixer sounded, oldest first, one-shot effects left out.
  std::vector<std::string> Heard() {
    std::vector<std::string> names;
    for (const auto& r : engine().audio().mixer().History())
      if (!r.oneShot) names.push_back(r.clip);
    return names;
  }
  static bool Interactable(const engine::Ref<UICButton>& b) { return b && b->interactable(); }
  // Looks at the whole parent chain, so an active button under a hidden panel counts as not shown.
  // A null pointer gives false too, as the cast then yields null.
  static bool Shown(const engine::Object* o) {
    auto* c = dynamic_cast<const engine::Component*>(o);
    return c && c->gameObject()->activeInHierarchy();
  }

  Model* model = nullptr;
  TestBookPage* page = nullptr;
  std::shared_ptr<BookUnit> unitRef;
  std::unique_ptr<engine::testing::TempFolder> data;
};

TEST_F(TellingRolePlayTest, TheTemplatesBuildWithEveryReferenceResolved) {
  for (const char* path : {"Prefabs/UISequenceTelling", "Prefabs/UIRolePlaying", "Prefabs/UIRPItem",
                           "Prefabs/UIRoleSelectItem", "Prefabs/UIRoleActorItem", "Prefabs/UIRPChangeItem"}) {
    SCOPED_TRACE(path);
    engine::TemplateHandle tmpl = engine::Resources::Load(path);
    ASSERT_TRUE(tmpl);
    EXPECT_NO_THROW(engine::ResourceCheck::Check(*tmpl));
  }
}

// ---- Sequence telling ----

TEST(SequenceTellingText, LettersBecomeBlanksAndEveryWordAChunk) {
  // ASCII letters turn into underscores while digits, punctuation and spaces keep their places.
  // The two bytes of ë are not ASCII letters and stay readable. Chunks split at runs of spaces, so
  // doubled, leading or trailing spaces make no empty chunk, and punctuation stays with its word.
  const struct Case {
    const char* text;
    const char* shown;
    std::vector<std::string> chunks;
  } cases[] = {
      {"It's 5 o'clock.", "__'_ 5 _'_____.", {"It's", "5", "o'clock."}},
      {"I  like   red apples", "_  ____   ___ ______", {"I", "like", "red", "apples"}},
      {" Hi, Zoë! ", " __, __\xC3\xAB! ", {"Hi,", "Zoë!"}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UISequenceTelling::BlankLetters(c.text), c.shown);
    std::vector<std::string> got;
    for (const STChunk& chunk : UISequenceTelling::Chunks(c.text)) {
      got.push_back(chunk.text);
      EXPECT_FALSE(chunk.correct);
    }
    EXPECT_EQ(got, c.chunks);
  }
}

class SequenceTellingTest : public TellingRolePlayTest {
 protected:
  // Spawns a new screen on every call, so seq points to the latest one. The argument must be a
  // JSON array, since it is pasted into the reply unquoted.
  UISequenceTelling* Open(const std::string& sentences) {
    seq = Spawn<UISequenceTelling>("Prefabs/UISequenceTelling");
    auto reply = std::make_shared<SC_SequenceTellingInfo>(Reply(R"({"sound_url":"sounds/unit3.ogg","sentence":)" + sentences + "}"));
    seq->Open(page, 31, unitRef, Entry(31), reply);
    StepFrames(2);
    return seq;
  }
  static std::string TwoSentences() {
    return R"([{"id":1,"text":"It's 5 o'clock.","start_time":0,"end_time":1000},
               {"id":2,"text":"Tom is here.","start_time":1000,"end_time":2000}])";
  }
  bool Tap(const engine::Ref<UICButton>& b) { return b && engine::testing::Click(b->gameObject()); }
  UISequenceTelling* seq = nullptr;
};

TEST_F(SequenceTellingTest, ASentenceIsHeardThenToldAndTheTakeRevealsItInTheLabelsColour) {
  WriteSound("sounds/unit3.ogg", 3.0);
  Open(TwoSentences());
  EXPECT_EQ(seq->lbSentence->text(), "__'_ 5 _'_____.");
  EXPECT_EQ(seq->lbSentence->color(), UISequenceTelling::kBlankColor);
  EXPECT_EQ(seq->chunkList().size(), 3u);
  EXPECT_EQ(seq->lbProgress->text(), "1 / 2");
  EXPECT_FALSE(seq->uiTutorial->gameObject()->activeSelf());
  EXPECT_TRUE(Until([&] { return SoundManager::instance()->isRangePlaying(); }, 0.3)) << "the sentence plays at once";
  EXPECT_FALSE(Interactable(seq->btnRec)) << "no recording before the sentence has been heard";
  EXPECT_FALSE(Interactable(seq->btnRepeat));

  // The sentence's range is one second of a three-second file, so the end seen within 2 s is the
  // end of the range and not of the file.
  ASSERT_TRUE(Until([&] { return seq->isEndClip(); }, 2));
  EXPECT_TRUE(Interactable(seq->btnRec));
  ASSERT_TRUE(Tap(seq->btnRec));
  StepFrames(2);
  EXPECT_TRUE(MicRecording());
  // 1 s of sentence: 2 s and the tail.
  Wait(2.0);
  // Despite its name, stopRec() is true while a take is running and turns false once it has ended.
  // The other tests here read it the same way.
  EXPECT_TRUE(seq->uiRecorder->stopRec()) << "still recording before the tail";
  ASSERT_TRUE(Until([&] { return !seq->uiRecorder->stopRec(); }, 0.5));
  EXPECT_EQ(seq->lbSentence->text(), "It's 5 o'clock.");
  EXPECT_NE(seq->lbSentence->color(), UISequenceTelling::kBlankColor);
  // Scores are keyed by the sentence's index. Telling the sentence once gives 100, with no speech
  // judged in this test.
  EXPECT_EQ(seq->scoreList().at(0), 100);
  EXPECT_TRUE(Interactable(seq->btnRepeat));

  // The take is heard again, and play hears the sentence again (record waits for its end).
  ASSERT_TRUE(Tap(seq->btnRepeat));
  StepFrames(1);
  EXPECT_TRUE(SoundManager::instance()->effSource().isPlaying());
  ASSERT_TRUE(Tap(seq->btnPlay));
  StepFrames(1);
  EXPECT_TRUE(SoundManager::instance()->isRangePlaying());
  EXPECT_FALSE(Interactable(seq->btnRec));
  // Playing the sentence again locks record for another second, so the recording cannot pick up
  // the sentence from the speaker.
  ASSERT_TRUE(Until([&] { return Interactable(seq->btnRec); }, 2));

  // On to the last sentence: blanked, its own range, complete in place of next.
  ASSERT_TRUE(Tap(seq->btnNext));
  StepFrames(1);
  EXPECT_EQ(seq->curIdx(), 1);
  EXPECT_EQ(seq->lbSentence->text(), "___ __ ____.");
  EXPECT_EQ(seq->lbProgress->text(), "2 / 2");
  EXPECT_FALSE(Interactable(seq->btnRepeat));
  EXPECT_TRUE(Interactable(seq->btnPrev));
  EXPECT_TRUE(seq->btnComplete->gameObject()->activeSelf());
  // Both sentences share one file. The second starts at 1000 ms, so the play position shows that
  // its own range was sought.
  EXPECT_GE(SoundManager::instance()->soundSource().time(), 1.0f);
  // The missing sentence counts as 0: (100 + 0) / 2 = 50.
  EXPECT_EQ(seq->MakePacket(true)->score, 50) << "one of two pages told";
}

TEST_F(SequenceTellingTest, MovingDuringATakeStopsItAndTheSoundAndKeepsNothing) {
  WriteSound("sounds/unit3.ogg", 3.0);
  Open(TwoSentences());
  ASSERT_TRUE(Until([&] { return Interactable(seq->btnRec); }, 2));
  ASSERT_TRUE(Tap(seq->btnRec));
  Wait(0.5);
  ASSERT_TRUE(MicRecording());
  ASSERT_TRUE(Tap(seq->btnNext));
  StepFrames(1);
  EXPECT_FALSE(seq->uiRecorder->stopRec());
  EXPECT_FALSE(MicRecording());
  // Longer than the two seconds and tail a take of this sentence lasts. If the stopped take were
  // still pending, it would have finished by now and uncovered the text or stored a score.
  Wait(3);
  EXPECT_EQ(seq->lbSentence->text(), "___ __ ____.") << "the abandoned take reveals nothing";
  EXPECT_TRUE(seq->scoreList().empty());

  // Back: the first sentence again, its sound from its start.
  ASSERT_TRUE(Tap(seq->btnPrev));
  StepFrames(1);
  EXPECT_EQ(seq->curIdx(), 0);
  EXPECT_EQ(seq->lbSentence->text(), "__'_ 5 _'_____.");
  // The first range begins at 0, so a position still beyond 1 s would mean the second sentence
  // kept playing.
  EXPECT_LT(SoundManager::instance()->soundSource().time(), 0.2f);
  EXPECT_FALSE(Interactable(seq->btnPrev));
}

TEST_F(SequenceTellingTest, WithoutAMicrophoneRecordStaysOffAndEveryOpenStartsAtTheFirstSentence) {
  WriteSound("sounds/unit3.ogg", 3.0);
  mic().SetDevices({});
  Open(TwoSentences());
  // Outlasts the one-second sentence. The end of the sentence normally unlocks record, so the
  // missing microphone is what keeps it off here.
  Wait(1.5);
  EXPECT_TRUE(seq->isEndClip());
  EXPECT_FALSE(Interactable(seq->btnRec));

  // A stored finished first page does not move the next open on.
  seq->SetScore(0, 100);
  seq->Close();
  Wait(0.5);
  Open(TwoSentences());
  EXPECT_EQ(seq->curIdx(), 0);
  EXPECT_EQ(seq->lbSentence->text(), "__'_ 5 _'_____.");
}

TEST_F(SequenceTellingTest, ASoundNameOutsideTheBookIsRefusedAndTheSentenceCanStillBeTold) {
  Open(R"([{"id":1,"text":"Hi.","start_time":0,"end_time":1000}])");
  seq->Close();
  Wait(0.5);
  seq = Spawn<UISequenceTelling>("Prefabs/UISequenceTelling");
  auto reply = std::make_shared<SC_SequenceTellingInfo>(
      Reply(R"({"sound_url":"../31/sounds/unit3.ogg","sentence":[{"id":1,"text":"Hi.","start_time":0,"end_time":1000}]})"));
  seq->Open(page, 31, unitRef, Entry(31), reply);
  StepFrames(2);
  EXPECT_FALSE(SoundManager::instance()->isRangePlaying());
  // With nothing to play, the sentence counts as heard straight away. Record depends on that state
  // and would otherwise stay locked.
  EXPECT_TRUE(seq->isEndClip());
  EXPECT_TRUE(Interactable(seq->btnRec));
}

TEST_F(SequenceTellingTest, EmptySentencesCloseWithTheNotice) {
  Open("[]");
  EXPECT_FALSE(seq->gameObject()->activeSelf());
  EXPECT_TRUE(Alert::isOpened());
}

// ---- Role play ----

TEST(RolePlayRules, RateNoneAudioTimeAndFrame) {
  // Rate is idx / (max - 1), so the last line gives a full bar: 3 of 5 is 3 / 4 = 0.75. With one
  // line or none the divisor would be 0 or negative, and the result is 1. GetNoneAudioFileTime
  // keeps a positive length; for 0 the flag chooses between 5 s and 1 s.
  const struct {
    int idx, max;
    float rate;
  } rates[] = {{0, 1, 1.0f}, {0, 2, 0.0f}, {1, 2, 1.0f}, {3, 5, 0.75f}, {0, 0, 1.0f}};
  for (const auto& r : rates) {
    SCOPED_TRACE(std::to_string(r.idx) + " of " + std::to_string(r.max));
    EXPECT_FLOAT_EQ(UIRolePlaying::Rate(r.idx, r.max), r.rate);
  }
  EXPECT_FLOAT_EQ(UIRPItem::GetNoneAudioFileTime(2.5f, true), 2.5f);
  EXPECT_FLOAT_EQ(UIRPItem::GetNoneAudioFileTime(0, true), 5.0f);
  EXPECT_FLOAT_EQ(UIRPItem::GetNoneAudioFileTime(0, false), 1.0f);
  EXPECT_FLOAT_EQ(UIRPItem::GetNoneAudioFileTime(-1, false), 1.0f);
  EXPECT_FLOAT_EQ(UIRoleItemBox::FrameHeight(4), 320.0f);
}

class RolePlayTest : public TellingRolePlayTest {
 protected:
  UIRolePlaying* Open(const std::vector<Line>& lines, bool writeSounds = true) {
    // The screen is created once and reused by later calls within a test.
    if (!rp) {
      rp = Spawn<UIRolePlaying>("Prefabs/UIRolePlaying");
      rp->SetData();
    }
    std::string json = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      const std::string sound = l.sound.empty() ? "sounds/" + l.part + std::to_string(i + 1) + ".ogg" : l.sound;
      // The file outlasts its range by half a second, so a line that ends on time was ended by its
      // range. Lines with equal times get no file; a test that wants one writes it itself.
      if (writeSounds && l.end > l.start) WriteSound(sound, (l.end - l.start) / 1000.0 + 0.5);
      if (i) json += ",";
      json += R"({"idx":)" + std::to_string(i + 1) + R"(,"part":")" + l.part + R"(","text":"Line )" +
              std::to_string(i + 1) + R"(","startTime":")" + std::to_string(l.start) + R"(","endTime":")" +
              std::to_string(l.end) + R"(","imageName":"","soundFile":")" + sound + R"(","modifyDate":"","partImageName":""})";
    }
    json += "]";
    auto reply = std::make_shared<SC_RolePlaying>(R"({"result":{"code":1000,"message":"","data":)" + json + "}}");
    rp->Open(page, 31, unitRef, Entry(32), reply);
    StepFrames(1);
    return rp;
  }
  // The roles are A, B and C in order of first appearance. The learner starts as the last of them,
  // C, so the first line to record is the one at index 3.
  static std::vector<Line> ABAC() { return {{"A"}, {"B"}, {"A"}, {"C"}}; }
  // Lines join the list as the dialogue reaches them, so a null result means that the line has not
  // come up yet. After a restart the later indexes are null again.
  UIRPItem* Bubble(std::size_t i) const { return i < rp->outItems().size() ? rp->outItems()[i].get() : nullptr; }
  // Waits for the bubble at i to ask for the learner's take.
  bool WaitForRecord(std::size_t i, double limit = 10) {
    return Until([&] { return Bubble(i) && Shown(Bubble(i)->btnRec.get()); }, limit);
  }
  // True means that the microphone is running, not just that the button was tapped. The two
  // failures are reported apart, so a line that never came up is not mistaken for a button out of
  // reach.
  bool Record(std::size_t i) {
    if (!WaitForRecord(i)) {
      ADD_FAILURE() << "no record button on line " << i << " of " << rp->outItems().size();
      return false;
    }
    StepFrames(2);  // the list moves the new line into view
    if (!engine::testing::Click(Bubble(i)->btnRec->gameObject())) {
      ADD_FAILURE() << "the record button of line " << i << " takes no tap";
      return false;
    }
    StepFrames(2);
    return MicRecording();
  }
  // The run's end, its result exchange included. No backend answers here: the transport's
  // retry alert is cancelled as a learner would, and the run goes on to its end panel.
  bool RunEnded(double limit = 30) {
    // The condition also acts: in any frame with the alert open it taps the refusing button. Both
    // checks at the end are needed, as the run stops before its result panel is certain to be up.
    return Until(
        [&] {
          if (Alert::isOpened() && Alert::instance()->btnNo) engine::testing::Click(Alert::instance()->btnNo->gameObject());
          return !rp->isRunning() && rp->uiResult->isShown();
        },
        limit);
  }
  bool TapPanel(const engine::Ref<UICButton>& b) {
    return rp->uiResult->isShown() && b && engine::testing::Click(b->gameObject());
  }
  std::string Face() const { return rp->uiRoleItemBox->uiExample->lbName->text(); }
  UIRolePlaying* rp = nullptr;
};

TEST_F(RolePlayTest, TheLearnerTakesTheLastRoleAndEachChangeTakesTheNextOneRound) {
  Open(ABAC());
  EXPECT_EQ(rp->roleList(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(rp->curRoleName(), "C");
  EXPECT_EQ(Face(), "C");
  ASSERT_NE(Bubble(0), nullptr);
  EXPECT_EQ(Bubble(0)->type(), RPItemType::Npc);

  // From C the change wraps round to A, then goes through B and C to A again. The first line
  // belongs to A, so its bubble is the player's in the A steps and another role's in the rest.
  const struct {
    const char* role;
    RPItemType first;
  } cycle[] = {{"A", RPItemType::Player}, {"B", RPItemType::Npc}, {"C", RPItemType::Npc}, {"A", RPItemType::Player}};
  for (const auto& step : cycle) {
    SCOPED_TRACE(step.role);
    Wait(0.5);
    ASSERT_TRUE(engine::testing::Click(rp->btnChangeRole->gameObject()));
    StepFrames(1);
    EXPECT_EQ(rp->curRoleName(), step.role);
    EXPECT_EQ(Face(), step.role);
    ASSERT_EQ(rp->outItems().size(), 1u) << "the dialogue starts again from its first line";
    EXPECT_EQ(Bubble(0)->type(), step.first);
  }
}

TEST_F(RolePlayTest, ARunPlaysTheOtherRolesRecordsTheLearnerAndTheListenPassSendsNothing) {
  Open(ABAC());
  engine().audio().mixer().ClearHistory();
  // Read before the list has moved. Each bubble shifts it by ContentRePosition, so four lines move
  // it by four such steps from here.
  const float listTop = rp->itemParent->localPosition().y;
  ASSERT_TRUE(Record(3)) << "after A, B and A have played";
  EXPECT_EQ(Heard(), (std::vector<std::string>{"A1", "B2", "A3"}));
  EXPECT_FLOAT_EQ(rp->itemParent->localPosition().y, listTop + 4 * UIRolePlaying::ContentRePosition);
  EXPECT_FLOAT_EQ(rp->prgRate->value(), 1.0f);
  EXPECT_EQ(Bubble(3)->lbSttGuide->text(), Lt::text("STT_GUIDE_ING"));
  ASSERT_TRUE(Until([&] { return Bubble(3)->audioClip != nullptr; }, 3));
  EXPECT_FALSE(MicRecording());
  EXPECT_EQ(rp->MakePacket(true)->score, 100);
  ASSERT_TRUE(RunEnded());

  // Clears the first run's sounds, so that what follows lists the listen pass alone.
  engine().audio().mixer().ClearHistory();
  ASSERT_TRUE(TapPanel(rp->uiResult->btnListenRec));
  StepFrames(1);
  EXPECT_TRUE(rp->goListenModal->activeSelf());
  EXPECT_FALSE(rp->btnChangeRole->interactable());
  ASSERT_TRUE(Until([&] { return !rp->isListening(); }, 15));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"A1", "B2", "A3", "Microphone"}));
  EXPECT_FALSE(rp->goListenModal->activeSelf());
  EXPECT_TRUE(rp->uiResult->isShown());
  EXPECT_FALSE(MicRecording());

  // Replay keeps the role and runs again from the first line.
  ASSERT_TRUE(TapPanel(rp->uiResult->btnReplay));
  StepFrames(1);
  EXPECT_FALSE(rp->uiResult->isShown());
  EXPECT_EQ(rp->curRoleName(), "C");
  EXPECT_EQ(rp->outItems().size(), 1u);
  // One step above the starting place, for the single line of the new run. If the offset were not
  // reset, the four steps of the first run would still be included.
  EXPECT_TRUE(Until([&] { return rp->itemParent->localPosition().y == listTop + UIRolePlaying::ContentRePosition; }, 0.2))
      << "each run starts with the list where the scene placed it";
}

TEST_F(RolePlayTest, ALearnersLineWithEqualTimesRecordsEightSecondsAndTheTail) {
  Open({{"A"}, {"B", 2000, 2000}});
  ASSERT_TRUE(Record(1));
  // A range of zero length falls back to eight seconds. The take must still be running just after
  // 8.1 s and be stored within the next 0.2 s, which places its end between the two.
  Wait(8.1);
  EXPECT_TRUE(Bubble(1)->uiRecorder->stopRec());
  EXPECT_EQ(Bubble(1)->audioClip, nullptr);
  ASSERT_TRUE(Until([&] { return Bubble(1)->audioClip != nullptr; }, 0.2));
}

TEST_F(RolePlayTest, AnotherRolesLineWithoutARangeSoundsItsOwnFileAndTakesASecond) {
  mic().SetDevices({});
  // Open writes no file for a line with equal times, so this one is made by hand under the name
  // that Open gives the first line.
  WriteSound("sounds/A1.ogg", 1.0);
  Open({{"A", 0, 0}, {"B"}, {"C"}});
  Wait(0.9);
  EXPECT_EQ(rp->outItems().size(), 1u) << "the line takes a second";
  ASSERT_TRUE(RunEnded());
  EXPECT_EQ(Heard(), (std::vector<std::string>{"A1", "B2"}));
}

TEST_F(RolePlayTest, ATakeTheRecorderGivesUpOnAsksForTheLineAgain) {
  mic().SetAutoFeed(false);  // a microphone that delivers nothing
  Open({{"A"}, {"B"}});
  ASSERT_TRUE(Record(1));
  // The recorder gives up when no first sample arrives within its limit; the extra half second
  // lets the line return to its starting state.
  Wait(UIRecorder::kFirstSampleWait + 0.5);
  ASSERT_FALSE(MicRecording());
  EXPECT_TRUE(Shown(Bubble(1)->btnRec.get())) << "the line asks for its take again";
  EXPECT_FALSE(Shown(Bubble(1)->uiRecorder.get()));
  EXPECT_EQ(Bubble(1)->lbSttGuide->text(), Lt::text("STT_GUIDE_START"));
  EXPECT_FALSE(HBBehaviour::screenLoading() && HBBehaviour::screenLoading()->isShow());

  mic().SetAutoFeed(true);
  ASSERT_TRUE(Record(1));
  ASSERT_TRUE(RunEnded());
  EXPECT_NE(Bubble(1)->audioClip, nullptr);
}

TEST_F(RolePlayTest, OneLineIsCompleteAtOnceOnTheProgressBar) {
  mic().SetDevices({});
  Open({{"A"}});
  // With one line the plain formula would divide 0 by 0, and the bar would hold NaN instead of a
  // full value.
  EXPECT_FLOAT_EQ(rp->prgRate->value(), 1.0f);
  EXPECT_FALSE(std::isnan(rp->prgRate->value()));
}

TEST_F(RolePlayTest, ARestartOrACloseStopsEveryTakeSoNoneReachesTheNextRun) {
  Open({{"A"}, {"B"}});
  ASSERT_TRUE(Record(1));
  // Kept from before the restart, since Bubble(1) is null once the list is back to its first line.
  UIRecorder* recorder = Bubble(1)->uiRecorder.get();
  ASSERT_TRUE(engine::testing::Click(rp->btnChangeRole->gameObject()));  // A: the learner's line comes first
  StepFrames(1);
  EXPECT_FALSE(recorder->stopRec());
  EXPECT_FALSE(MicRecording());
  ASSERT_TRUE(WaitForRecord(0));
  // A take of a one-second line is stored within 3 s in the run test above. After 5 s a take that
  // survived the restart would have left a clip on one of the new bubbles.
  Wait(5);
  for (const auto& item : rp->outItems()) EXPECT_EQ(item->audioClip, nullptr);

  ASSERT_TRUE(Record(0));
  UIRecorder* second = Bubble(0)->uiRecorder.get();
  rp->Close();
  StepFrames(1);
  EXPECT_FALSE(second->stopRec());
  EXPECT_FALSE(MicRecording());
  EXPECT_FALSE(HBBehaviour::screenLoading() && HBBehaviour::screenLoading()->isShow());
}

TEST_F(RolePlayTest, WithoutAMicrophoneTheLearnersLineWaitsItsTimeAndTheListenPassSkipsIt) {
  mic().SetDevices({});
  Open({{"A"}, {"B", 0, 1500}, {"A"}});
  // The learner is B, whose line has no record button here. The run can reach its end only if that
  // line passes by itself.
  ASSERT_TRUE(Until([&] { return Bubble(1) != nullptr; }, 3));
  EXPECT_FALSE(Shown(Bubble(1)->btnRec.get()));
  ASSERT_TRUE(RunEnded());
  EXPECT_EQ(Bubble(1)->audioClip, nullptr);
  engine().audio().mixer().ClearHistory();
  ASSERT_TRUE(TapPanel(rp->uiResult->btnListenRec));
  ASSERT_TRUE(Until([&] { return !rp->isListening(); }, 10));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"A1", "A3"}));
}

TEST_F(RolePlayTest, ALineSoundNamedOutsideTheBookIsNotPlayedAndTheLineStillTakesItsTime) {
  mic().SetDevices({});
  // The file exists, and the name below leads up and back into the same folder. The silence
  // checked later therefore cannot come from a missing sound.
  WriteSound("sounds/B2.ogg", 1.5);
  Open({{"A", 0, 1000, "../31/sounds/B2.ogg"}, {"B"}}, false);
  engine().audio().mixer().ClearHistory();
  Wait(0.9);
  EXPECT_EQ(rp->outItems().size(), 1u) << "the line waits its range";
  ASSERT_TRUE(RunEnded());
  EXPECT_EQ(Heard(), (std::vector<std::string>{})) << "B is the learner; A's sound was refused";
  EXPECT_TRUE(log_->Contains("../31/sounds/B2.ogg", engine::LogType::Warning));
}

TEST_F(RolePlayTest, TheRoleBoxFramesEveryRoleChecksTheLearnersAndAnyChoiceRestarts) {
  Open({{"A"}, {"B"}, {"A"}, {"C"}, {"D"}});
  UIRoleItemBox* box = rp->uiRoleItemBox.get();
  // Four different roles in five lines: the repeated A counts once, which gives the same height as
  // FrameHeight(4).
  EXPECT_FLOAT_EQ(box->templateRect->sizeDelta().y, 320.0f);
  ASSERT_TRUE(engine::testing::Click(box->btnOpenRoleBox->gameObject()));
  StepFrames(1);
  ASSERT_TRUE(box->isOpen());
  ASSERT_EQ(box->uiRoleItems().size(), 4u);
  std::vector<bool> checked;
  for (const auto& entry : box->uiRoleItems()) checked.push_back(entry->goCheck->activeSelf());
  // The learner starts as D, the last role, so the fourth entry carries the check.
  EXPECT_EQ(checked, (std::vector<bool>{false, false, false, true}));

  // Lets the first one-second line pass so that a second bubble exists. Without it, the later
  // check for a single bubble would hold even if nothing had restarted.
  Wait(1.5);
  ASSERT_GT(rp->outItems().size(), 1u);
  ASSERT_TRUE(engine::testing::Click(box->uiRoleItems()[1]->gameObject()));
  StepFrames(1);
  EXPECT_FALSE(box->isOpen());
  EXPECT_TRUE(box->uiRoleItems().empty());
  EXPECT_EQ(rp->curRoleName(), "B");
  EXPECT_EQ(Face(), "B");
  EXPECT_EQ(rp->roleIdx(), 1);
  EXPECT_EQ(rp->outItems().size(), 1u);

  // The current role chosen again restarts too.
  Wait(1.5);
  ASSERT_TRUE(engine::testing::Click(box->btnOpenRoleBox->gameObject()));
  StepFrames(1);
  ASSERT_TRUE(box->uiRoleItems()[1]->goCheck->activeSelf());
  ASSERT_TRUE(engine::testing::Click(box->uiRoleItems()[1]->gameObject()));
  StepFrames(1);
  EXPECT_EQ(rp->curRoleName(), "B");
  EXPECT_EQ(rp->outItems().size(), 1u);
}

TEST_F(RolePlayTest, ASecondRunOfASixtyLineDialogueMakesNoNewObject) {
  mic().SetDevices({});
  std::vector<Line> lines;
  for (int i = 0; i < 60; ++i) lines.push_back({i % 3 == 0 ? "A" : i % 3 == 1 ? "B" : "C", 0, 0, "sounds/none.ogg"});
  Open(lines, false);
  // The lines have no range, and another role's line then takes a second. The 40 lines of A and B
  // alone outlast the default limit of 30 s.
  ASSERT_TRUE(RunEnded(90));
  const int made = rp->itemPool()->instances();
  // Makes an object, notes its id and destroys it at once. The check relies on ids rising with
  // each object made. Two probes in a row give the normal gap; if a is 100 and b is 102, then c
  // must be 104, and any object made during the second run widens the gap.
  auto probe = [] {
    engine::GameObject* go = engine::GameObject::Create("probe");
    const std::uint64_t id = go->GetInstanceID();
    engine::DestroyImmediate(go);
    return id;
  };
  const std::uint64_t a = probe();
  const std::uint64_t b = probe();
  // The first run may fill the pool; the replay must manage with the bubbles it finds there.
  ASSERT_TRUE(TapPanel(rp->uiResult->btnReplay));
  ASSERT_TRUE(RunEnded(90));
  const std::uint64_t c = probe();
  EXPECT_EQ(c - b, b - a) << "objects were made during the second run";
  EXPECT_EQ(rp->itemPool()->instances(), made);
  EXPECT_EQ(rp->outItems().size(), 60u);
}

TEST_F(RolePlayTest, AnEmptyDialogueClosesWithTheNotice) {
  Open({});
  EXPECT_FALSE(rp->gameObject()->activeSelf());
  EXPECT_TRUE(Alert::isOpened());
}

TEST_F(RolePlayTest, TheRolePopupsStopGameTimeWhileOpen) {
  Open(ABAC());
  // The true argument includes inactive objects in the search. Both popups start hidden and would
  // not be found without it.
  auto* selector = rp->GetComponentInChildren<UIRoleActorSelector>(true);
  auto* change = rp->GetComponentInChildren<UIRPChange>(true);
  ASSERT_NE(selector, nullptr);
  ASSERT_NE(change, nullptr);
  EXPECT_FALSE(selector->gameObject()->activeSelf());
  EXPECT_FALSE(change->gameObject()->activeSelf());

  // FirstLines keeps one line per role, so the four lines of this dialogue give three entries.
  selector->SetData(rp, UIRolePlaying::FirstLines(rp->resRPList()));
  ASSERT_EQ(selector->outActorItems().size(), 3u);
  EXPECT_EQ(selector->curActor(), selector->outActorItems()[0].get());
  selector->Open();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // A tap on an entry only moves the selection; the role changes when the select button is tapped.
  // Taps must work at time scale 0, or the popup could not be left.
  ASSERT_TRUE(engine::testing::Click(selector->outActorItems()[1]->gameObject()));
  EXPECT_EQ(selector->curActor(), selector->outActorItems()[1].get());
  EXPECT_TRUE(selector->outActorItems()[1]->imgSelect->gameObject()->activeSelf());
  EXPECT_FALSE(selector->outActorItems()[0]->imgSelect->gameObject()->activeSelf());
  ASSERT_TRUE(engine::testing::Click(selector->btnSelect->gameObject()));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(rp->curRoleName(), "B");

  change->SetData(rp, UIRolePlaying::FirstLines(rp->resRPList()));
  change->Open("A");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_EQ(change->itemList().size(), 3u);
  // This popup has no confirming button: the tap on an entry takes the role and lets game time run
  // again.
  ASSERT_TRUE(engine::testing::Click(change->itemList()[2]->gameObject()));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(rp->curRoleName(), "C");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SoundManager.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "book/activities/UIRoleItemBox.h"
#include "book/activities/UIRolePlaying.h"
#include "book/activities/UISequenceTelling.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "tests/e2e/SpeechFeed.h"
#include "ui/Lt.h"
#include "ui/TutorialPager.h"

namespace {

// A guest tells the third unit's story and plays the fourth unit's dialogue, speaking through
// espeak-ng into the microphone.
class SequenceTellingFlow : public apptest::GuestLobbyTest {
 protected:
  UIBookUnitItem* OpenUnit(std::size_t unit) {
    UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
    if (!Tap(cover->btnCover->gameObject())) return nullptr;
    if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && page()->outUnits().size() > unit; }))
      return nullptr;
    if (!StepUntilReal([&] { return !page()->isShortCutRunning(); })) return nullptr;
    UIBookUnitItem* row = page()->outUnits()[unit].get();
    if (!row->isActivate() && !Tap(row->btnUnit->gameObject())) return nullptr;
    return row->actiBtnOutList().empty() ? nullptr : row;
  }
  // Opens the entry for the first time: its help pager is up with the activity's help text and
  // nothing plays under it until the learner closes it.
  template <class Screen>
  Screen* OpenEntry(UIBookUnitItem* row, std::size_t entry, UIBookActivity* slot, const std::string& helpKey) {
    if (entry >= row->actiBtnOutList().size() || !Tap(row->actiBtnOutList()[entry]->gameObject())) return nullptr;
    auto* screen = dynamic_cast<Screen*>(slot);
    if (!screen || !StepUntilReal([&] { return screen->gameObject()->activeSelf() && !OverlayUp(); })) return nullptr;
    EXPECT_TRUE(screen->uiTutorial && screen->uiTutorial->gameObject()->activeSelf());
    if (!screen->uiTutorial) return nullptr;
    auto* help = screen->uiTutorial->gameObject()->Find("pageParent/page0/lb_page0");
    EXPECT_TRUE(help && help->template GetComponent<engine::Text>()->text() == Lt::text(helpKey)) << helpKey;
    StepFramesReal(30);
    EXPECT_FALSE(SoundManager::instance()->isRangePlaying()) << "nothing plays under the help";
    if (!Tap(screen->uiTutorial->gameObject()->Find("btnClose"))) return nullptr;
    return screen;
  }
  std::vector<int> ScoresOf(const std::string& type) const {
    std::vector<int> scores;
    for (const auto& r : server->backend().results().List())
      if (r.activityType == type) scores.push_back(r.score);
    return scores;
  }
  // What the sound channels played, in order, effects left out.
  std::vector<std::string> Heard() {
    std::vector<std::string> names;
    for (const auto& r : engine().audio().mixer().History())
      if (!r.oneShot) names.push_back(r.clip);
    return names;
  }
  static float TakePeak(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return 0;
    std::vector<float> samples(static_cast<std::size_t>(clip->samples() * clip->channels()));
    clip->GetData(samples, 0);
    return apptest::speech::Peak(samples);
  }
  bool NoBlockerLeft() {
    return !OverlayUp() && !AlertShown();
  }
};

TEST_F(SequenceTellingFlow, SequenceTellingIsToldAloudRevealedAndCompleted) {
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(Download(menu()->uiBookCoverList()[0].get()));
  UIBookUnitItem* row = OpenUnit(2);
  ASSERT_NE(row, nullptr);
  auto* seq = OpenEntry<UISequenceTelling>(row, 1, page()->uiSequenceTelling.get(), "ACTIVITY_INFO_VXST");
  ASSERT_NE(seq, nullptr);
  ASSERT_EQ(seq->sentenceList().size(), 4u);
  const std::string first = seq->sentenceList()[0].text;
  EXPECT_EQ(seq->lbSentence->text(), UISequenceTelling::BlankLetters(first));
  EXPECT_EQ(seq->lbSentence->color(), UISequenceTelling::kBlankColor);

  // The sentence is heard first; then the learner tells it.
  ASSERT_TRUE(StepUntilReal([&] { return SoundManager::instance()->isRangePlaying(); }));
  EXPECT_EQ(SoundManager::instance()->soundSource().clip()->name(), "unit3");
  ASSERT_TRUE(StepUntilReal([&] { return seq->btnRec->interactable(); }));
  apptest::SpeechFeed feed(engine());
  ASSERT_FALSE(feed.Say(first).empty());
  ASSERT_TRUE(Tap(seq->btnRec->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return seq->lbSentence->text() == first; }, 15));
  EXPECT_GT(feed.heard(), 0u);
  EXPECT_GT(TakePeak(seq->uiRecorder->audioSource->clip()), 0.05f) << "the take holds the spoken sentence";
  EXPECT_NE(seq->lbSentence->color(), UISequenceTelling::kBlankColor);
  ASSERT_TRUE(seq->btnRepeat->interactable());
  ASSERT_TRUE(Tap(seq->btnRepeat->gameObject()));
  EXPECT_TRUE(SoundManager::instance()->effSource().isPlaying()) << "the take plays back";

  // On through the other sentences, each shown blank; complete on the last sends the mean.
  for (int page = 1; page < 4; ++page) {
    ASSERT_TRUE(Tap(seq->btnNext->gameObject())) << page;
    StepFramesReal(1);
    EXPECT_EQ(seq->curIdx(), page);
    EXPECT_EQ(seq->lbSentence->text(), UISequenceTelling::BlankLetters(seq->sentenceList()[page].text));
  }
  ASSERT_TRUE(seq->btnComplete->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(seq->btnComplete->gameObject()));
  UIBookActivityResult* result = this->page()->uiActiResult.get();
  ASSERT_TRUE(StepUntilReal([&] { return result->isShown() && !OverlayUp(); }));
  EXPECT_FALSE(seq->gameObject()->activeSelf());
  EXPECT_EQ(ScoresOf("VXST"), (std::vector<int>{25})) << "one of four sentences told";
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(result->isShown());
  EXPECT_FALSE(SoundManager::instance()->soundSource().isPlaying());
  EXPECT_TRUE(NoBlockerLeft());
}

class RolePlayFlow : public SequenceTellingFlow {
 protected:
  UIRPItem* Bubble(std::size_t i) const { return i < rp->outItems().size() ? rp->outItems()[i].get() : nullptr; }
  // The learner's line i: waits for its record button, speaks the line and waits for the take.
  bool Speak(apptest::SpeechFeed& feed, std::size_t i) {
    if (!StepUntilReal([&] { return Bubble(i) && Bubble(i)->btnRec->gameObject()->activeInHierarchy(); }, 20)) {
      ADD_FAILURE() << "no record button on line " << i;
      return false;
    }
    StepFramesReal(2);  // the list brings the line into view
    if (feed.Say(Bubble(i)->data().text).empty() || !Tap(Bubble(i)->btnRec->gameObject())) return false;
    if (!StepUntilReal([&] { return Bubble(i)->audioClip != nullptr; }, 20)) return false;
    return TakePeak(Bubble(i)->audioClip) > 0.05f;
  }
  bool RunEnded() {
    return StepUntilReal([&] { return !rp->isRunning() && rp->uiResult->isShown() && !OverlayUp(); }, 20);
  }
  UIRolePlaying* rp = nullptr;
};

TEST_F(RolePlayFlow, TheLearnerSpeaksTheLastRoleListensBackAndChangesRole) {
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(Download(menu()->uiBookCoverList()[0].get()));
  UIBookUnitItem* row = OpenUnit(3);
  ASSERT_NE(row, nullptr);
  rp = OpenEntry<UIRolePlaying>(row, 3, page()->uiRolePlaying.get(), "ACTIVITY_INFO_FNP");
  ASSERT_NE(rp, nullptr);
  engine().audio().mixer().ClearHistory();
  EXPECT_EQ(rp->roleList(), (std::vector<std::string>{"Pip", "Cat", "Duck"}));
  EXPECT_EQ(rp->curRoleName(), "Duck");
  EXPECT_EQ(rp->uiRoleItemBox->uiExample->lbName->text(), "Duck");

  // Pip, Cat and Pip play; the Duck's two lines are spoken, the second one without a range
  // recording for 8 s and the tail.
  apptest::SpeechFeed feed(engine());
  ASSERT_TRUE(Speak(feed, 3));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"rp4_1", "rp4_2", "rp4_3"}));
  // The others' portraits came from their web addresses and sit at the loaded size.
  for (std::size_t i : {0u, 1u, 2u}) {
    engine::Image* thumb = Bubble(i)->imgNpcThumb.get();
    ASSERT_TRUE(thumb->sprite()) << i;
    EXPECT_EQ(thumb->sprite()->size(), engine::Vector2(96, 96)) << i;
    EXPECT_EQ(thumb->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta(), UIRPItem::kLoadedThumbSize) << i;
  }
  ASSERT_TRUE(Speak(feed, 5));
  EXPECT_NEAR(Bubble(5)->audioClip->length(), 9.0f, 0.01f) << "8 s and a second of room";
  ASSERT_TRUE(RunEnded());
  EXPECT_EQ(ScoresOf("VXRP"), (std::vector<int>{100}));
  EXPECT_EQ(row->actiBtnOutList()[3]->info()->score, 100);

  // The listen pass: the others' ranges and the takes, in line order, and no result.
  engine().audio().mixer().ClearHistory();
  ASSERT_TRUE(Tap(rp->uiResult->btnListenRec->gameObject()));
  EXPECT_TRUE(rp->goListenModal->activeSelf());
  ASSERT_TRUE(StepUntilReal([&] { return !rp->isListening(); }, 30));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"rp4_1", "rp4_2", "rp4_3", "Microphone", "rp4_5", "Microphone"}));
  EXPECT_FALSE(rp->goListenModal->activeSelf());
  EXPECT_TRUE(rp->uiResult->isShown());
  EXPECT_EQ(ScoresOf("VXRP"), (std::vector<int>{100})) << "listening sends nothing";

  // Change role: the one after the Duck is Pip, and the box checks Pip.
  ASSERT_TRUE(Tap(rp->uiResult->btnChangeRole->gameObject()));
  EXPECT_EQ(rp->curRoleName(), "Pip");
  EXPECT_FALSE(rp->uiResult->isShown());
  UIRoleItemBox* box = rp->uiRoleItemBox.get();
  ASSERT_TRUE(Tap(box->btnOpenRoleBox->gameObject()));
  ASSERT_EQ(box->uiRoleItems().size(), 3u);
  std::vector<std::string> checked;
  for (const auto& entry : box->uiRoleItems())
    if (entry->isChecked()) checked.push_back(entry->data().actorName);
  EXPECT_EQ(checked, (std::vector<std::string>{"Pip"}));

  // Choosing the Cat starts the dialogue again; the Cat's lines are spoken and 100 follows. The
  // Duck is among the others now, and its line without a range sounds its own file.
  engine().audio().mixer().ClearHistory();
  ASSERT_TRUE(Tap(box->uiRoleItems()[1]->gameObject()));
  EXPECT_FALSE(box->isOpen());
  EXPECT_EQ(rp->curRoleName(), "Cat");
  ASSERT_TRUE(Speak(feed, 1));
  ASSERT_TRUE(Speak(feed, 4));
  ASSERT_TRUE(RunEnded());
  EXPECT_EQ(ScoresOf("VXRP"), (std::vector<int>{100, 100}));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"rp4_1", "rp4_3", "rp4_4", "rp4_6"}));

  ASSERT_TRUE(Tap(rp->btnClose->gameObject()));
  StepFramesReal(2);
  EXPECT_FALSE(rp->gameObject()->activeSelf());
  EXPECT_FALSE(engine().audio().microphone().IsRecording(""));
  EXPECT_TRUE(NoBlockerLeft());
}

}  // namespace

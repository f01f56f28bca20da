/*
 * Speaks sentences into a virtual microphone and follows them through recording, scoring and
 * playback in the gap fill and the shadowing. For each sentence the speech is given to the feed,
 * the record button is tapped and the delivered take is compared with the samples that were fed.
 * For the first gap-fill sentence the device's output is captured too and matched with the take.
 * Recording opens only after the sentence has been played, so WaitForTake comes before
 * RecordSaying. Both tests begin with Start, which creates the feed, and end at the score the
 * backend recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "app/SoundManager.h"
#include "book/QNProgress.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBtnBookActivity.h"
#include "book/activities/GapMarks.h"
#include "book/activities/UIGapFil.h"
#include "book/activities/UIShadowing.h"
#include "book/speech/UIRecorder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/gui/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "tests/e2e/SpeechFeed.h"
#include "ui/Lt.h"
#include "ui/TutorialPager.h"

namespace {

constexpr int kTakeStart = apptest::speech::kRate / 5;  // 0.2 s of the take

// A guest speaks the gap fill of the first sample book's third unit and the shadowing of its
// fourth, the voice spoken by espeak-ng into the virtual microphone.
class SpeakingActivitiesTest : public apptest::GuestLobbyTest {
 protected:
  void TearDown() override {
    // The feed was built on the engine, so it is let go before the base class takes the app down.
    feed.reset();
    GuestLobbyTest::TearDown();
  }
  bool Start() {
    if (!SignInAsGuest() || !Download(menu()->uiBookCoverList()[0].get())) return false;
    feed.emplace(engine());
    return true;
  }
  // The unit's row, open with its activity buttons.
  UIBookUnitItem* OpenUnit(std::size_t index) {
    // With the page already open the cover is not tapped again and only the row is opened.
    if (!page() || !page()->gameObject()->activeSelf()) {
      UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
      if (!Tap(cover->btnCover->gameObject())) return nullptr;
      if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); }))
        return nullptr;
      if (!StepUntilReal([&] { return !page()->isShortCutRunning(); })) return nullptr;
    }
    UIBookUnitItem* row = page()->outUnits()[index].get();
    if (!row->isActivate() && !Tap(row->btnUnit->gameObject())) return nullptr;
    return row->actiBtnOutList().empty() ? nullptr : row;
  }
  // Taps the row's button of that type and waits for its screen.
  template <class Screen>
  Screen* OpenScreen(UIBookUnitItem* row, BookActiType type, UIBookActivity* slot) {
    // Found by type and not by position, so the order of the buttons in the row does not matter.
    // Buttons without info are passed over.
    UIBtnBookActivity* button = nullptr;
    for (const auto& b : row->actiBtnOutList())
      if (b && b->info() && b->info()->type == type) button = b.get();
    if (!button || !Tap(button->gameObject())) return nullptr;
    // The caller reads the slot before the button is tapped, so the page must already hold the
    // screen object by then; the tap only has to activate it. A slot of another type gives null.
    auto* screen = dynamic_cast<Screen*>(slot);
    if (!screen || !StepUntilReal([&] {
          return screen->gameObject()->activeSelf() && !screen->outAudioList().empty() && !OverlayUp();
        }))
      return nullptr;
    return screen;
  }
  // The first visit's tutorial holds the activity's help; closing it starts the sentence.
  bool CloseTutorial(UILnRActivity* screen, const std::string& type) {
    // False when no tutorial is up, so this fits only the first visit to an activity.
    TutorialPager* pager = screen->uiTutorial.get();
    if (!pager || !pager->gameObject()->activeSelf()) return false;
    engine::GameObject* label = pager->gameObject()->Find("pageParent/page0/lb_page0");
    EXPECT_TRUE(label);
    if (label) EXPECT_EQ(label->GetComponent<engine::Text>()->text(), Lt::text("ACTIVITY_INFO_" + type));
    EXPECT_FALSE(screen->isPlay()) << "nothing plays under the tutorial";
    // The tap alone is not enough: the range must be heard to start, which shows that closing the
    // tutorial let the sentence begin.
    return Tap(pager->gameObject()->Find("btnClose")) &&
           StepUntilReal([] { return SoundManager::instance()->isRangePlaying(); });
  }
  // Waits for the state after the sentence's end, in which the record button accepts a tap and no
  // overlay swallows it.
  bool WaitForTake(UILnRRecord* s) {
    return StepUntilReal([&] { return s->isReplay() && s->btnRec->interactable() && !OverlayUp(); });
  }
  // Records the current sentence while the learner says `sentence`; the take as delivered.
  std::shared_ptr<engine::AudioClip> RecordSaying(UILnRRecord* s, const std::string& sentence) {
    // Noted before the recording, because scoreList is keyed by page and the wait below looks for
    // this page's entry.
    const int page = s->curIdx();
    // The speech is ready before the button is tapped, so that the take can begin with its first
    // sample, as ExpectTakeStartsWithTheFedSpeech demands. An empty result from Say leaves nothing
    // to record.
    if (feed->Say(sentence).empty() || !Tap(s->btnRec->gameObject())) return nullptr;
    if (!StepUntilReal([&] { return !s->uiRecorder->stopRec() && s->scoreList().count(page) == 1; })) return nullptr;
    return s->uiRecorder->audioSource->clip();
  }
  // The take's first 0.2 s are the first 0.2 s the microphone was fed.
  void ExpectTakeStartsWithTheFedSpeech(const engine::AudioClip& take) {
    const std::vector<float>& said = feed->speech();
    // Guards the slice below, which would run past the end if less than 0.2 s had been fed.
    ASSERT_GE(said.size(), static_cast<std::size_t>(kTakeStart));
    std::vector<float> start(kTakeStart);
    ASSERT_TRUE(take.GetData(start, 0));
    // Exact equality of floats is intended: the samples must arrive unchanged, with no gain, shift
    // or resampling between the microphone and the clip.
    EXPECT_EQ(start, std::vector<float>(said.begin(), said.begin() + kTakeStart));
    // Two silent stretches would be equal as well, so the level is checked separately.
    EXPECT_GT(apptest::speech::Peak(start), 0.05f) << "voice, not silence";
  }
  // Taps Repeat and keeps what the device played until the playback ended; the left channel.
  std::vector<float> PlayBack(UILnRRecord* s) {
    engine::VirtualAudioDevice* device = engine().audio().virtualDevice();
    device->StartCapture();
    // Throws away what was captured up to now, so that the second TakeCaptured returns the
    // playback and not earlier sound.
    device->TakeCaptured();
    EXPECT_TRUE(Tap(s->btnRepeat->gameObject()));
    EXPECT_TRUE(OverlayUp()) << "input is blocked while the take plays";
    EXPECT_TRUE(SoundManager::instance()->effSource().isPlaying());
    EXPECT_TRUE(StepUntilReal([&] { return !s->isPlayingRec(); }));
    std::vector<float> out = device->TakeCaptured();
    device->StopCapture();
    std::vector<float> left;
    // The samples of the channels are interleaved, so with two channels indices 0, 2, 4 and so on
    // belong to the left one.
    for (std::size_t i = 0; i < out.size(); i += engine::AudioMixer::kOutputChannels) left.push_back(out[i]);
    return left;
  }
  // The played sound from its first sample matches the take's start as the device's rate
  // resamples it: the correlation of the two over 0.2 s.
  static double MatchWithTake(const std::vector<float>& played, const engine::AudioClip& take, int outputRate) {
    // The capture starts before the take is heard, so leading silence is skipped to line up the
    // first samples of both.
    std::size_t first = 0;
    while (first < played.size() && std::fabs(played[first]) < 1e-6f) ++first;
    std::vector<float> data(static_cast<std::size_t>(take.samples()));
    take.GetData(data, 0);
    const std::size_t n = static_cast<std::size_t>(outputRate / 5);
    // Too little sound for a full 0.2 s gives 0, which fails the caller's demand for more than
    // 0.99.
    if (first + n > played.size()) return 0;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t k = 0; k < n; ++k) {
      // Position in the take that belongs to output sample k. Were the take at 16000 Hz and the
      // device at 48000 Hz, k = 4 would give 1.33, so the expected value lies a third of the way
      // from sample 1 to sample 2.
      const double at = static_cast<double>(k) * take.frequency() / outputRate;
      const auto i = static_cast<std::size_t>(at);
      const double expected = data[i] + (data[i + 1] - data[i]) * (at - static_cast<double>(i));
      const double got = played[first + k];
      sxy += expected * got;
      sxx += expected * expected;
      syy += got * got;
    }
    // Dividing by the energy of both signals removes loudness, so a take played more quietly still
    // comes out near 1. If either side is silent the result is 0 instead of a division by zero.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
  }
  std::vector<int> ScoresOf(const std::string& type) const {
    std::vector<int> scores;
    for (const auto& r : server->backend().results().List())
      if (r.activityType == type) scores.push_back(r.score);
    return scores;
  }
  void ExpectNothingHeld() {
    EXPECT_FALSE(OverlayUp());
    // A count above 0 would mean that someone still holds the loading screen, even if no overlay
    // is in the way.
    EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
    EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
    EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
  }

  // Empty until Start has succeeded, so RecordSaying and ExpectTakeStartsWithTheFedSpeech must not
  // be called before that.
  std::optional<apptest::SpeechFeed> feed;
};

TEST_F(SpeakingActivitiesTest, GapFillSpokenSentenceBySentenceRevealsEachTextAndCompleteSendsOneHundred) {
  ASSERT_TRUE(Start());
  UIBookUnitItem* row = OpenUnit(2);
  ASSERT_NE(row, nullptr);
  auto* gap = OpenScreen<UIGapFil>(row, BookActiType::VXGF, page()->uiGapfil.get());
  ASSERT_NE(gap, nullptr);
  ASSERT_EQ(gap->items().size(), 4u);
  ASSERT_TRUE(CloseTutorial(gap, "VXGF"));

  // The backend's gaps: one word, a word said twice, two words side by side.
  const std::vector<std::string> blanks{"Pip ____ the wheat.", "She takes it to the ____.",
                                        "The ____ makes _____ and more _____.", "Pip _____ _____ in the ____."};
  for (std::size_t i = 0; i < blanks.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(gap->curIdx(), static_cast<int>(i));
    EXPECT_EQ(gap->lbSentence->text(), blanks[i]);
    EXPECT_FALSE(gap->btnRec->interactable()) << "recording waits for the sentence's end";
    ASSERT_TRUE(WaitForTake(gap));
    EXPECT_TRUE(gap->isPause());

    // The sentence with its gaps filled serves twice: it is what the learner says, and it is what
    // the label must show once the take is scored.
    const std::string full = GapMarks::Reveal(gap->curSentence()->text);
    std::shared_ptr<engine::AudioClip> take = RecordSaying(gap, full);
    ASSERT_TRUE(take);
    EXPECT_EQ(gap->lbSentence->text(), full) << "the full text appears";
    EXPECT_TRUE(gap->btnRepeat->interactable());
    ExpectTakeStartsWithTheFedSpeech(*take);
    if (i == 0) {
      const std::vector<float> played = PlayBack(gap);
      EXPECT_GT(MatchWithTake(played, *take, engine().audio().virtualDevice()->outputRate()), 0.99)
          << "Repeat plays the take";
    }
    if (i + 1 < blanks.size()) {
      // Complete stays hidden up to the last sentence. At i = 3 this branch is skipped, so the run
      // stays on the last page for the checks after the loop.
      EXPECT_FALSE(gap->btnComplete->gameObject()->activeSelf());
      ASSERT_TRUE(Tap(gap->btnNext->gameObject()));
    }
  }
  EXPECT_EQ(gap->lbSentence->text(), "Pip bakes bread in the oven.");

  // Complete beside the next button, which stays, disabled.
  EXPECT_TRUE(gap->btnComplete->gameObject()->activeSelf());
  EXPECT_TRUE(gap->btnNext->gameObject()->activeSelf());
  EXPECT_FALSE(gap->btnNext->interactable());
  ASSERT_TRUE(Tap(gap->btnComplete->gameObject()));
  UIBookActivityResult* result = page()->uiActiResult.get();
  ASSERT_TRUE(StepUntilReal([&] { return result->isShown() && !OverlayUp(); }));
  EXPECT_FALSE(gap->gameObject()->activeSelf());
  // All four sentences were spoken in one visit, so the score is 100, and the list shows it was
  // recorded once.
  EXPECT_EQ(ScoresOf("VXGF"), (std::vector<int>{100}));
  UIBtnBookActivity* button = nullptr;
  for (const auto& b : row->actiBtnOutList())
    if (b->info()->type == BookActiType::VXGF) button = b.get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->lbScore->text(), "100");
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(result->isShown());
  ExpectNothingHeld();
}

TEST_F(SpeakingActivitiesTest, ShadowingWithTheTextHiddenResumesAtTheThirdSentenceWithTheTextShownAndScoresThisVisit) {
  ASSERT_TRUE(Start());
  UIBookUnitItem* row = OpenUnit(3);
  ASSERT_NE(row, nullptr);
  auto* shadow = OpenScreen<UIShadowing>(row, BookActiType::VXSHD, page()->uiShadowing.get());
  ASSERT_NE(shadow, nullptr);
  ASSERT_EQ(shadow->items().size(), 5u);
  ASSERT_TRUE(CloseTutorial(shadow, "VXSHD"));

  // Hides the text. The choice must hold from one sentence to the next within this visit, but not
  // after the screen is closed and opened again.
  ASSERT_TRUE(Tap(shadow->btnAction->gameObject()));
  EXPECT_FALSE(shadow->lbSentence->gameObject()->activeSelf());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(WaitForTake(shadow));
    EXPECT_EQ(shadow->curIdx(), i);
    std::shared_ptr<engine::AudioClip> take = RecordSaying(shadow, shadow->curSentence()->text);
    ASSERT_TRUE(take);
    ExpectTakeStartsWithTheFedSpeech(*take);
    EXPECT_FALSE(shadow->lbSentence->gameObject()->activeSelf()) << "still hidden";
    EXPECT_TRUE(shadow->btnNext->gameObject()->activeSelf());
    // Next is tapped after the first sentence only, so the run is left on index 1 with its take
    // made. Reopening at index 2 then shows that a spoken page is not asked for again.
    if (i == 0) ASSERT_TRUE(Tap(shadow->btnNext->gameObject()));
  }
  ASSERT_TRUE(Tap(shadow->btnClose->gameObject()));
  StepFramesReal(2);
  ASSERT_FALSE(shadow->gameObject()->activeSelf());
  EXPECT_TRUE(ScoresOf("VXSHD").empty()) << "closing sends nothing";

  shadow = OpenScreen<UIShadowing>(row, BookActiType::VXSHD, page()->uiShadowing.get());
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->uiTutorial->gameObject()->activeSelf()) << "seen once";
  EXPECT_TRUE(shadow->lbSentence->gameObject()->activeSelf()) << "the text shows again";
  EXPECT_EQ(shadow->lbSentence->text(), "Who helped me? said Pip.");
  EXPECT_EQ(shadow->imgAcIcon->sprite(), shadow->GetSprite("ic_textOff"));
  EXPECT_EQ(shadow->curIdx(), 2) << "the run resumes at the third sentence";
  EXPECT_EQ(shadow->lbProgress->text(), "3 / 5");
  // The bars of the two sentences done in the first visit must be restored as listened, although
  // nothing has been played for them since the reopening.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(shadow->outAudioList()[static_cast<std::size_t>(i)]->color(), UIAudioActiSeekBarItem::ColListened);
  ASSERT_TRUE(StepUntilReal([] { return SoundManager::instance()->isRangePlaying(); }));
  EXPECT_GE(SoundManager::instance()->soundSource().time(), 2.0f) << "the third sentence plays";

  // The rest of the run: Complete takes the next button's place on the last page, and the score
  // counts this visit's three pages of five.
  for (int i = 2; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(WaitForTake(shadow));
    EXPECT_EQ(shadow->curIdx(), i);
    ASSERT_TRUE(RecordSaying(shadow, shadow->curSentence()->text));
    EXPECT_EQ(shadow->btnComplete->gameObject()->activeSelf(), i == 4);
    EXPECT_EQ(shadow->btnNext->gameObject()->activeSelf(), i != 4);
    if (i < 4) ASSERT_TRUE(Tap(shadow->btnNext->gameObject()));
  }
  ASSERT_TRUE(Tap(shadow->btnComplete->gameObject()));
  UIBookActivityResult* result = page()->uiActiResult.get();
  ASSERT_TRUE(StepUntilReal([&] { return result->isShown() && !OverlayUp(); }));
  EXPECT_FALSE(shadow->gameObject()->activeSelf());
  // Two pages were spoken in the first visit and three in this one; 3 of 5 gives 60, where
  // counting both visits would give 100.
  EXPECT_EQ(ScoresOf("VXSHD"), (std::vector<int>{60}));
  engine::testing::PressBack();
  StepFramesReal(2);
  EXPECT_FALSE(result->isShown());
  ExpectNothingHeld();
}

}  // namespace

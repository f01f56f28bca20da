/*
 * Plays the story entry of the first sample book through the real user interface and checks what
 * is seen, scored and logged. The fixture downloads the book, opens its page and unfolds the unit;
 * the test then taps the entry and follows the player's stopwatch. The same five seconds are
 * checked at each stage: as the score in the stored result, as the text on the result screen and
 * as the values of two usage logs. The helpers look screens up from the page at each call, so they
 * can be polled while a screen is still being made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScreenLoading.h"
#include "book/HBVideoPlayer.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/UIBookVideo.h"
#include "book/UIBtnBookActivity.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiInput.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Lt.h"

namespace {

// A guest watches the lecture videos of the first sample book's fourth unit: its "Story Video"
// entry holds one video of 5 s, its "Video" entry two of 4 s and 3 s.
class BookVideoTest : public apptest::GuestLobbyTest {
 protected:
  // Counted from zero: the third of the unit's five buttons.
  static constexpr int kStoryEntry = 2;

  // Gives null when a step fails, so the caller must assert on the row before it uses it.
  UIBookUnitItem* OpenFourthUnit() {
    UIQNBookCover* cover = menu()->uiBookCoverList()[0].get();
    if (!Download(cover)) return nullptr;
    if (!Tap(cover->btnCover->gameObject())) {
      ADD_FAILURE() << "no tap on the cover";
      return nullptr;
    }
    if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); }))
      return nullptr;
    // The page can be visible with its rows filled while this routine still runs, so the tap on a
    // row waits for its end.
    if (!StepUntilReal([&] { return !page()->isShortCutRunning(); })) return nullptr;
    if (page()->outUnits().size() < 4) {
      ADD_FAILURE() << "units " << page()->outUnits().size();
      return nullptr;
    }
    UIBookUnitItem* row = page()->outUnits()[3].get();
    // A row that is already active is left alone; it is tapped only to activate it.
    if (!row->isActivate() && !Tap(row->btnUnit->gameObject())) {
      ADD_FAILURE() << "no tap on the row";
      return nullptr;
    }
    EXPECT_EQ(row->actiBtnOutList().size(), 5u);
    return row->actiBtnOutList().size() == 5 ? row : nullptr;
  }
  UIBookVideo* screen() { return dynamic_cast<UIBookVideo*>(page()->uiBookVideo.get()); }
  HBVideoPlayer* player() { return screen() ? screen()->videoPlayer.get() : nullptr; }
  // A running stopwatch is the sign of playback. A missing screen, player or stopwatch counts as
  // not playing, so this can be polled from the moment of the tap.
  bool Playing() { return player() && player()->timer() && player()->timer()->IsRunning(); }
  bool WaitPlaying() { return StepUntilReal([&] { return Playing(); }, 30); }
  bool WaitClosed() {
    // Screen and player are used here without a null check, so call this only after both have
    // appeared.
    return StepUntilReal([&] {
      return !screen()->gameObject()->activeSelf() && !player()->gameObject()->activeSelf() && !OverlayUp();
    });
  }
  std::vector<devserver::UsageLogEntry> VideoLogs() {
    std::vector<devserver::UsageLogEntry> out;
    for (auto& e : server->backend().UsageLogs())
      if (e.logType == "3" || e.logType == "9") out.push_back(e);
    return out;
  }
  void ExpectIdle() {
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
  }
};

TEST_F(BookVideoTest, OneVideoPlaysAtOncePausesAndReportsTheSecondsWatched) {
  ASSERT_TRUE(SignInAsGuest());
  UIBookUnitItem* row = OpenFourthUnit();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Tap(row->actiBtnOutList()[kStoryEntry]->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return screen() && player() && player()->gameObject()->activeSelf(); }));
  EXPECT_FLOAT_EQ(screen()->canvasGroup->alpha(), 0) << "one video: the list stays invisible";
  ASSERT_TRUE(WaitPlaying());
  HBVimeoPlayer* host = player()->vimeoPlayer.get();
  EXPECT_FALSE(host->videoLoading->gameObject()->activeSelf()) << "the loading label goes once it plays";

  // The control bar hides after 3 s without input; a touch brings it back at once.
  StepSeconds(3.1);
  // 3.1 s of stepping is just past the 3 s limit.
  EXPECT_FALSE(host->goController->activeSelf());
  engine::testing::ClickAt({640, 300});
  StepFrames(1);
  EXPECT_TRUE(host->goController->activeSelf());
  EXPECT_LT(host->hideContollerTime(), 0.05f);

  // Two seconds paused with the toggle count nothing.
  ASSERT_TRUE(Tap(host->tglPlay->gameObject()));
  EXPECT_FALSE(player()->timer()->IsRunning());
  const float pausedAt = player()->playTime();
  // If the pause counted, these 2 s would turn the expected score of 5 into about 7.
  StepSeconds(2.0);
  EXPECT_FLOAT_EQ(player()->playTime(), pausedAt) << "the picture stands while paused";
  ASSERT_TRUE(Tap(host->tglPlay->gameObject()));
  EXPECT_TRUE(player()->timer()->IsRunning());

  // Nothing is tapped to close the player: the clip runs to its end and the screens go by
  // themselves.
  ASSERT_TRUE(WaitClosed());
  UIBookActivityResult* result = page()->uiActiResult.get();
  ASSERT_TRUE(StepUntilReal([&] { return result->isShown(); }));
  auto results = server->backend().results().List();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.back().activityType, "VXPB");
  EXPECT_EQ(results.back().score, 5) << "the whole 5 s clip, without the pause";
  EXPECT_EQ(result->lbBestScore->text(), Lt::text("VIDEO_PLAYTIME", UIBookActivityResult::PlayTime(5)));

  EXPECT_TRUE(StepUntilReal([&] { return VideoLogs().size() >= 2; }));
  // The wait above ends at the second log; these extra frames give a wrong third one time to
  // arrive before the count is taken.
  StepFramesReal(10);
  const auto logs = VideoLogs();
  ASSERT_EQ(logs.size(), 2u) << "the watching time is logged once";
  // Both go at once, so they may arrive in either order.
  const auto& content = logs[0].logType == "3" ? logs[0] : logs[1];
  // The second log is whichever one the line above did not take. Two logs of the same type would
  // fail one of the type checks below.
  const auto& real = logs[0].logType == "3" ? logs[1] : logs[0];
  EXPECT_EQ(content.logType, "3");
  EXPECT_EQ(content.values[0], "9001");
  // The content log counts in milliseconds, so 4900 to 5100 passes, while the other log holds
  // whole seconds and must be exactly 5.
  EXPECT_NEAR(std::stoi(content.values[1]), 5000, 100) << "milliseconds";
  EXPECT_EQ(real.logType, "9");
  EXPECT_EQ(real.values[0], "9001");
  EXPECT_EQ(real.values[1], "5");
  EXPECT_FALSE(player()->timer()) << "the stopwatch goes with its video";
  ExpectIdle();
}

}  // namespace

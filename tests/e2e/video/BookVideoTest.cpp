#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include <string>
#include <vector>

#include "app/ScreenLoading.h"
#include "book/HBVideoPlayer.h"
#include "book/UIBookActivityResult.h"
#include "book/UIBookUnitItem.h"
#include "book/activities/UIBookVideo.h"
#include "book/UIBtnBookActivity.h"
#include "engine/device/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/UiInput.h"
#include "engine/gui/Texture2D.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoStream.h"
#include "engine/window/AppHost.h"
#include "lobby/UIVXBook.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Lt.h"

namespace {

// A guest watches the lecture videos of the first sample book's fourth unit: its "Story Video"
// entry holds one video of 5 s, its "Video" entry two of 4 s and 3 s.
class BookVideoTest : public apptest::GuestLobbyTest {
 protected:
  static constexpr int kStoryEntry = 2;
  static constexpr int kLectureEntry = 1;

  void SetUp() override {
    GuestLobbyTest::SetUp();
    // Made once on this machine; a first making takes seconds, which no flow below should wait.
    server->videos()->MakeAll();
  }

  // Downloads the book of the shelf's cover at `cover` and opens the row of its unit at `unit`.
  UIBookUnitItem* OpenUnit(std::size_t cover, std::size_t unit, std::size_t entries) {
    UIQNBookCover* book = menu()->uiBookCoverList()[cover].get();
    if (!Download(book)) return nullptr;
    if (!Tap(book->btnCover->gameObject())) {
      ADD_FAILURE() << "no tap on the cover";
      return nullptr;
    }
    if (!StepUntilReal([&] { return page() && page()->gameObject()->activeSelf() && !page()->outUnits().empty(); }))
      return nullptr;
    if (!StepUntilReal([&] { return !page()->isShortCutRunning(); })) return nullptr;
    if (page()->outUnits().size() <= unit) {
      ADD_FAILURE() << "units " << page()->outUnits().size();
      return nullptr;
    }
    UIBookUnitItem* row = page()->outUnits()[unit].get();
    if (!row->isActivate() && !Tap(row->btnUnit->gameObject())) {
      ADD_FAILURE() << "no tap on the row";
      return nullptr;
    }
    EXPECT_EQ(row->actiBtnOutList().size(), entries);
    return row->actiBtnOutList().size() == entries ? row : nullptr;
  }
  UIBookUnitItem* OpenFourthUnit() { return OpenUnit(0, 3, 5); }
  UIBookVideo* screen() { return dynamic_cast<UIBookVideo*>(page()->uiBookVideo.get()); }
  HBVideoPlayer* player() { return screen() ? screen()->videoPlayer.get() : nullptr; }
  bool Playing() { return player() && player()->timer() && player()->timer()->IsRunning(); }
  bool WaitPlaying() {
    if (StepUntilReal([&] { return Playing(); }, 30)) return true;
    HBVimeoPlayer* host = player()->vimeoPlayer.get();
    engine::VideoPlayer* video = host->controllerOf()->videoPlayer();
    ADD_FAILURE() << "not playing: signed in " << !host->api().empty() << ", video " << host->currentVideoId() << " at "
                  << host->playingHeight() << "p, prepared " << video->isPrepared() << ", frame " << video->frame();
    return false;
  }
  bool WaitClosed() {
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
  // Starts the entry's video and lets it play to `seconds` of its position.
  bool PlayTo(UIBookUnitItem* row, int entry, float seconds, bool expectPrompt, bool answer) {
    if (!Tap(row->actiBtnOutList()[entry]->gameObject())) return false;
    if (!StepUntilReal([&] { return screen() && player() && (AlertShown() || player()->gameObject()->activeSelf()); })) {
      ADD_FAILURE() << "neither the prompt nor the player opens";
      return false;
    }
    StepFramesReal(2);
    EXPECT_EQ(AlertShown(), expectPrompt);
    EXPECT_EQ(player()->gameObject()->activeSelf(), !expectPrompt) << "the player waits for the answer";
    if (AlertShown()) {
      EXPECT_EQ(AlertText(), Lt::text("CONTINUE_VIDEO"));
      if (!Tap(answer ? Alert::instance()->btnYes->gameObject() : Alert::instance()->btnNo->gameObject())) return false;
    }
    if (!WaitPlaying()) {
      ADD_FAILURE() << "the video does not start";
      return false;
    }
    return StepUntilReal([&] { return player()->playTime() >= seconds; }, 30);
  }
  bool WaitResults(std::size_t n) {
    return StepUntilReal([&] { return server->backend().results().List().size() >= n; });
  }
  int LastScore() { return server->backend().results().List().back().score; }
  void ExpectIdle() {
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(HBBehaviour::screenLoading()->refCount(), 0);
  }
};

TEST_F(BookVideoTest, OneVideoPlaysAtOncePausesAndReportsTheSecondsWatched) {
  ASSERT_TRUE(SignInAsGuest());
  MarkActivityHelpSeen();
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
  EXPECT_FALSE(host->goController->activeSelf());
  engine::testing::ClickAt({640, 300});
  StepFrames(1);
  EXPECT_TRUE(host->goController->activeSelf());
  EXPECT_LT(host->hideContollerTime(), 0.05f);

  // Two seconds paused with the toggle count nothing.
  ASSERT_TRUE(Tap(host->tglPlay->gameObject()));
  EXPECT_FALSE(player()->timer()->IsRunning());
  const float pausedAt = player()->playTime();
  StepSeconds(2.0);
  EXPECT_FLOAT_EQ(player()->playTime(), pausedAt) << "the picture stands while paused";
  ASSERT_TRUE(Tap(host->tglPlay->gameObject()));
  EXPECT_TRUE(player()->timer()->IsRunning());

  ASSERT_TRUE(WaitClosed());
  UIBookActivityResult* result = page()->uiActiResult.get();
  ASSERT_TRUE(StepUntilReal([&] { return result->isShown(); }));
  auto results = server->backend().results().List();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.back().activityType, "VXPB");
  EXPECT_EQ(results.back().score, 5) << "the whole 5 s clip, without the pause";
  EXPECT_EQ(result->lbBestScore->text(), Lt::text("VIDEO_PLAYTIME", UIBookActivityResult::PlayTime(5)));

  EXPECT_TRUE(StepUntilReal([&] { return VideoLogs().size() >= 2; }));
  StepFramesReal(10);
  const auto logs = VideoLogs();
  ASSERT_EQ(logs.size(), 2u) << "the watching time is logged once";
  // Both go at once, so they may arrive in either order.
  const auto& content = logs[0].logType == "3" ? logs[0] : logs[1];
  const auto& real = logs[0].logType == "3" ? logs[1] : logs[0];
  EXPECT_EQ(content.logType, "3");
  EXPECT_EQ(content.values[0], "9001");
  EXPECT_NEAR(std::stoi(content.values[1]), 5000, 100) << "milliseconds";
  EXPECT_EQ(real.logType, "9");
  EXPECT_EQ(real.values[0], "9001");
  EXPECT_EQ(real.values[1], "5");
  EXPECT_FALSE(player()->timer()) << "the stopwatch goes with its video";
  ExpectIdle();
}

TEST_F(BookVideoTest, TheResolutionAndSpeedChoicesReloadInPlaceAndStretchTheClip) {
  ASSERT_TRUE(SignInAsGuest());
  UIBookUnitItem* row = OpenFourthUnit();
  ASSERT_NE(row, nullptr);
  const auto open = [&] {
    return Tap(row->actiBtnOutList()[kStoryEntry]->gameObject()) &&
           StepUntilReal([&] { return screen() && player() && player()->gameObject()->activeSelf(); });
  };
  ASSERT_TRUE(open());
  HBVimeoPlayer* host = player()->vimeoPlayer.get();
  engine::VideoPlayer* video = host->controllerOf()->videoPlayer();
  int starts = 0;
  double endedAt = -1;
  host->OnVideoStart.Add([&] { ++starts; });
  host->OnVideoEnd.Add([&] { endedAt = engine().unscaledTime(); });
  // A choice from a menu: open it, press the choice, and the menu closes again.
  const auto choose = [&](UICToggle* menu, const std::vector<engine::Ref<UICToggle>>& choices, int value) {
    // A touch first brings the control bar back if it hid.
    engine::testing::ClickAt({640, 400});
    if (!Tap(menu->gameObject())) {
      ADD_FAILURE() << "the menu is covered or hidden";
      return false;
    }
    for (const auto& c : choices) {
      if (c->toggleValue != value) continue;
      const bool tapped = Tap(c->gameObject());
      EXPECT_TRUE(tapped && !menu->isOn() && !c->isOn() && !c->gameObject()->activeInHierarchy())
          << "tapped " << tapped << ", menu on " << menu->isOn() << ", choice on " << c->isOn();
      return tapped;
    }
    ADD_FAILURE() << "no choice " << value;
    return false;
  };

  // Each resolution choice reloads at the nearest height at or below it, in place, without a
  // new start: the stopwatch goes on.
  ASSERT_TRUE(WaitPlaying());
  starts = 0;
  struct Case {
    int choice, height;
    double at;  // seconds into the clip
  };
  for (const Case c : {Case{1080, 720, 1.0}, Case{540, 360, 2.0}}) {
    ASSERT_TRUE(StepUntilReal([&] { return video->time() >= c.at; }));
    const float place = host->GetProgress();
    const auto watched = player()->timer()->Elapsed();
    ASSERT_TRUE(choose(host->tglResolution.get(), host->tglResolutions, c.choice)) << c.choice;
    EXPECT_EQ(host->tglResolution->text(), std::to_string(c.choice) + "p");
    EXPECT_TRUE(host->videoLoading->gameObject()->activeSelf()) << "loading while it reloads";
    ASSERT_TRUE(StepUntilReal([&] { return !host->videoLoading->gameObject()->activeSelf(); })) << c.choice;
    EXPECT_EQ(host->playingHeight(), c.height) << c.choice;
    EXPECT_EQ(video->height(), c.height) << c.choice;
    // It goes on playing from there.
    EXPECT_NEAR(host->GetProgress(), place + 0.01, 0.01) << "where it was";
    EXPECT_EQ(starts, 0) << "a reload is no new start";
    EXPECT_TRUE(player()->timer()->IsRunning());
    EXPECT_GT(player()->timer()->Elapsed(), watched) << "the stopwatch went on";
  }
  ASSERT_TRUE(StepUntilReal([&] { return endedAt >= 0; }, 30));
  ASSERT_TRUE(WaitClosed());
  ASSERT_TRUE(StepUntilReal([&] { return page()->uiActiResult->isShown(); }));
  engine::testing::PressBack();
  StepFramesReal(2);

  // 1.5x, chosen while it loads: the 5 s clip ends after 5 / 1.5 s, to the frame.
  endedAt = -1;
  ASSERT_TRUE(open());
  ASSERT_TRUE(choose(host->tglSpeed.get(), host->tglSpeeds, 4));
  EXPECT_EQ(host->tglSpeed->text(), "1.5x");
  EXPECT_FLOAT_EQ(video->playbackSpeed(), 1.5f);
  ASSERT_TRUE(WaitPlaying());
  const double startedAt = engine().unscaledTime();
  ASSERT_TRUE(StepUntilReal([&] { return endedAt >= 0; }, 30));
  EXPECT_NEAR(endedAt - startedAt, 5.0 / 1.5, 1.0 / 30 + 1e-6);
  ASSERT_TRUE(WaitClosed());
  ExpectIdle();
}

TEST_F(BookVideoTest, LeavingMidwayAsksToContinueNextTimeAndTheStopPointCountsOnlyWhenResumed) {
  ASSERT_TRUE(SignInAsGuest());
  MarkActivityHelpSeen();
  UIBookUnitItem* row = OpenFourthUnit();
  ASSERT_NE(row, nullptr);

  // The back key at 40 % sends the position as the result.
  ASSERT_TRUE(PlayTo(row, kStoryEntry, 2.0f, false, false));
  EXPECT_NEAR(player()->playTime(), 2.0, 0.05);
  engine::testing::PressBack();
  ASSERT_TRUE(WaitClosed());
  ASSERT_TRUE(WaitResults(1));
  EXPECT_EQ(LastScore(), 2);
  EXPECT_FALSE(page()->uiActiResult->isShown()) << "a cancel shows no result screen";

  // Next time it asks; "no" starts from the beginning, and watched whole it reports the clip
  // alone, not the old stop point on top.
  ASSERT_TRUE(PlayTo(row, kStoryEntry, 0.0f, true, false));
  EXPECT_LT(player()->playTime(), 0.5);
  ASSERT_TRUE(WaitClosed());
  ASSERT_TRUE(WaitResults(2));
  EXPECT_EQ(LastScore(), 5);
  ASSERT_TRUE(StepUntilReal([&] { return page()->uiActiResult->isShown(); }));
  engine::testing::PressBack();
  StepFramesReal(2);

  // Watched to its end, it no longer asks; left at 40 % again, it asks, and "yes" goes on from
  // there, the stop point counting as watched.
  ASSERT_TRUE(PlayTo(row, kStoryEntry, 2.0f, false, false));
  engine::testing::PressBack();
  ASSERT_TRUE(WaitClosed());
  ASSERT_TRUE(WaitResults(3));
  EXPECT_EQ(LastScore(), 2);
  ASSERT_TRUE(PlayTo(row, kStoryEntry, 0.0f, true, true));
  StepFramesReal(2);
  EXPECT_NEAR(player()->vimeoPlayer->GetProgress(), 0.4, 0.02);
  ASSERT_TRUE(WaitClosed());
  ASSERT_TRUE(WaitResults(4));
  EXPECT_EQ(LastScore(), 5) << "3 s watched after the 2 s stop point";
  ExpectIdle();
}

TEST_F(BookVideoTest, TwoVideosAreListedWithTheHostsStillsAndANeverPlayedOneEndsWithoutTheResultScreen) {
  ASSERT_TRUE(SignInAsGuest());
  MarkActivityHelpSeen();
  UIBookUnitItem* row = OpenFourthUnit();
  ASSERT_NE(row, nullptr);

  // The list's close button closes it.
  ASSERT_TRUE(Tap(row->actiBtnOutList()[kLectureEntry]->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return screen() && screen()->outList().size() == 2; }));
  std::vector<engine::Ref<UIBookVideoItem>> closed(screen()->outList().begin(), screen()->outList().end());
  ASSERT_TRUE(Tap(screen()->btnClose->gameObject()));
  // Its entries leave the list at once, so that a list opened again lays out only its own.
  for (const auto& item : closed) EXPECT_TRUE(!item || !item->gameObject()->activeSelf());
  ASSERT_TRUE(WaitClosed());

  ASSERT_TRUE(Tap(row->actiBtnOutList()[kLectureEntry]->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return screen()->outList().size() == 2; }));
  EXPECT_FLOAT_EQ(screen()->canvasGroup->alpha(), 1);
  EXPECT_FALSE(player()->gameObject()->activeSelf()) << "nothing plays before a pick";
  const auto& items = screen()->outList();
  ASSERT_TRUE(StepUntilReal([&] { return items[0]->imgThumnail->sprite() && items[1]->imgThumnail->sprite(); }));
  EXPECT_EQ(items[0]->lbTime->text(), "00:04");
  EXPECT_EQ(items[1]->lbTime->text(), "00:03");
  EXPECT_EQ(server->RequestCount("/video-host/still/vimeo/9002_640.jpg"), 2) << "each showing fetches it: no copy is kept";
  for (const auto& item : items) {
    EXPECT_FALSE(item->goComplete->activeSelf());
    EXPECT_FLOAT_EQ(item->imgProgress->fillAmount(), 0);
  }

  ASSERT_TRUE(Tap(items[1]->gameObject()));
  ASSERT_TRUE(WaitPlaying());
  ASSERT_TRUE(WaitClosed());
  ASSERT_TRUE(WaitResults(1));
  EXPECT_EQ(LastScore(), 3);
  StepFramesReal(10);
  EXPECT_FALSE(page()->uiActiResult->isShown()) << "a video of the list was never played";
  ExpectIdle();
}

// In a real window (SDL's dummy driver), what the screen shows is the frame of the file.
TEST_F(BookVideoTest, InAWindowTheScreenShowsTheVideosTestPattern) {
  ASSERT_TRUE(Launch());
  // The lobby's one-time hint bubble, drawn above every screen, is not what this test looks at.
  engine::PlayerPrefs::SetInt("HINT_LOBBY_SEARCH", 1);
  MarkMainTutorialSeen();
  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(ReachLobbyReady());
  UIBookUnitItem* row = OpenFourthUnit();
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(Tap(row->actiBtnOutList()[kStoryEntry]->gameObject()));
  ASSERT_TRUE(WaitPlaying());
  engine::VideoPlayer* video = player()->vimeoPlayer->controllerOf()->videoPlayer();
  ASSERT_TRUE(StepUntilReal([&] { return video->frame() >= 20; }));
  player()->vimeoPlayer->Pause();
  StepFramesReal(2);

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::AppHost::Options options;
  options.sdlAudio = false;
  engine::AppHost host(engine(), options);
  ASSERT_TRUE(host.OpenWindow());
  const auto path = dataDir() / "video.png";
  ASSERT_TRUE(host.Screenshot(path));
  const auto shot = engine::Texture2D::FromFile(path);
  ASSERT_TRUE(shot && !shot->isPlaceholder());
  ASSERT_EQ(shot->width(), 1280);
  ASSERT_EQ(shot->height(), 720);

  // The same frame straight from the 720p file.
  engine::VideoDecoder decoder(engine::VideoStream::OpenFile(*server->videos()->Rendition(100001, 720)));
  ASSERT_TRUE(decoder.Open()) << decoder.error();
  decoder.SetSoundEnabled(false);
  for (std::int64_t i = 0; i <= video->frame(); ++i) ASSERT_EQ(decoder.Next(), engine::VideoDecoder::Got::Picture);
  std::vector<std::uint8_t> frame(1280 * 720 * 4);
  decoder.ConvertPicture(frame.data());

  // Above the control bar, every sampled pixel is the file's.
  std::set<std::uint32_t> colours;
  int off = 0;
  for (int y = 0; y < 600; y += 8) {
    for (int x = 0; x < 1280; x += 8) {
      const auto c = shot->GetPixel32(x, y);
      const std::uint8_t* f = &frame[(static_cast<std::size_t>(y) * 1280 + x) * 4];
      const bool bad = std::abs(c.r - f[0]) > 2 || std::abs(c.g - f[1]) > 2 || std::abs(c.b - f[2]) > 2;
      off += bad;
      colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
    }
  }
  EXPECT_EQ(off, 0) << "pixels that are not the frame's";
  EXPECT_GT(colours.size(), 8u) << "the pattern's bars and gradients, not a plain screen";
  engine::testing::PressBack();
  ASSERT_TRUE(WaitClosed());
  ExpectIdle();
}

TEST_F(BookVideoTest, AYoukuVideoOpensItsWebPageAndReportsItsLength) {
  ASSERT_TRUE(SignInAsGuest());
  // The third book's second unit: its fourth entry shows a video of another service.
  UIBookUnitItem* row = OpenUnit(2, 1, 4);
  ASSERT_NE(row, nullptr);
  engine::Application::ClearOpenedURLs();
  ASSERT_TRUE(Tap(row->actiBtnOutList()[3]->gameObject()));
  UIBookActivityResult* result = page()->uiActiResult.get();
  ASSERT_TRUE(StepUntilReal([&] { return result->isShown(); }));

  const std::string page = server->origin() + "/web/youku/9101.html";
  EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{page}) << "the browser shows its page";
  ASSERT_TRUE(WaitResults(1));
  EXPECT_EQ(server->backend().results().List().back().activityType, "VXPB");
  EXPECT_EQ(LastScore(), 95) << "its length, whatever was watched";
  EXPECT_EQ(result->lbBestScore->text(), Lt::text("VIDEO_PLAYTIME", UIBookActivityResult::PlayTime(95)));
  EXPECT_FALSE(player()->gameObject()->activeSelf());
  StepFramesReal(10);
  EXPECT_TRUE(VideoLogs().empty()) << "nothing was timed";
  engine::testing::PressBack();
  ASSERT_TRUE(StepUntilReal([&] { return !result->isShown() && !OverlayUp(); }));
  ExpectIdle();
}

}  // namespace

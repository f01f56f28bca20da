/*
 * Checks the video screen's static helpers and then the video popup by itself. The helpers decide
 * whether to offer resuming, format a length and build the address of a still. In the popup tests
 * a fixture builds the popup and its hosted player by hand and records the two outcomes, an end
 * with its seconds or a cancel, so each test plays a video and reads which one arrived.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Settings.h"
#include "book/HBVideoPlayer.h"
#include "book/activities/UIBookVideo.h"
#include "engine/device/Application.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"

namespace {

BookVideo Video(int length, int lastPlayTime) {
  BookVideo v;
  v.length = length;
  v.lastPlayTime = lastPlayTime;
  return v;
}

TEST(BookVideoScreenTest, AVideoStoppedBeforeNinetyFivePercentAsksToGoOn) {
  struct Case {
    int length, stoppedAt;
    bool asks;
  } cases[] = {
      {600, 300, true},   // half way
      {600, 1, true},
      {600, 569, true},   // 94.8 %
      {600, 570, false},  // 95 % exactly
      {600, 580, false},  // 96.7 %
      {600, 0, false},    // never stopped
      {600, 600, false},  // at the end
      {600, 700, false},
      {600, -5, false},
      {0, 10, false},     // a video without a length neither asks nor divides by zero
  };
  // Both bounds matter: the stop must lie above zero and below 95 % of the length. For 600 seconds
  // the limit is 570, so 569 still asks and 570 does not.
  for (const Case& c : cases)
    EXPECT_EQ(UIBookVideo::AsksToContinue(Video(c.length, c.stoppedAt)), c.asks) << c.stoppedAt << " of " << c.length;
}

TEST(BookVideoScreenTest, TheLengthShowsMinutesWithinTheHourAndSeconds) {
  // Whole hours are dropped: 4500 seconds are 75 minutes and show as 15:00. Negative lengths show
  // as zero.
  const std::pair<int, const char*> cases[] = {{0, "00:00"}, {5, "00:05"}, {65, "01:05"}, {4500, "15:00"}, {3599, "59:59"}, {-3, "00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(UIBookVideoItem::LengthText(seconds), text) << seconds;
}

TEST(BookVideoScreenTest, StillsAreNamedByContentNumberOrByTheEncodedYoutubeId) {
  Settings::Clear();
  Settings::Set("video.still.vimeo", "https://stills.test/vimeo/{0}_640.jpg");
  Settings::Set("video.still.youtube", "https://stills.test/yt/{0}/0.jpg");
  BookVideo v;
  v.id = 9002;
  v.videoId = "100002";
  // The type is still the default here, and the address uses the content number 9002, not the
  // video id 100002.
  EXPECT_EQ(UIBookVideoItem::StillAddress(v), "https://stills.test/vimeo/9002_640.jpg");
  v.type = ContentType::YOUTUBE;
  v.videoId = "a b/../c?x=1#";
  // The id is one path segment, so slash, question mark and hash are encoded. Left raw, they would
  // change the path or begin a query or fragment.
  EXPECT_EQ(UIBookVideoItem::StillAddress(v), "https://stills.test/yt/a%20b%2F..%2Fc%3Fx%3D1%23/0.jpg");
  Settings::Clear();
}

// The popup alone, without a backend: no video host answers, so nothing plays.
class VideoPopupTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::SetURLOpener("");
    engine::Application::ClearOpenedURLs();
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Popup");
    auto* hostGo = engine::GameObject::CreateWith<engine::RectTransform>("Host");
    hostGo->transform()->SetParent(go->transform());
    hostGo->AddComponent<HBVimeoVideoController>();
    host = hostGo->AddComponent<HBVimeoPlayer>();
    popup = go->AddComponent<HBVideoPlayer>();
    popup->vimeoPlayer = host;
    // Runs after the player is assigned and while the host object is still active.
    popup->SetData();
    hostGo->SetActive(false);  // shown only while a hosted video plays
    // Both events are recorded, so a test can also show that the other one did not fire.
    popup->OnVideoEnd.Add([this](int s) { ends.push_back(s); });
    popup->OnCancel.Add([this] { ++cancels; });
  }
  HBVimeoPlayer* host = nullptr;
  HBVideoPlayer* popup = nullptr;
  // Seconds reported by each end, in order of arrival.
  std::vector<int> ends;
  int cancels = 0;
};

TEST_F(VideoPopupTest, YoukuEndsAtOnceAndOpensOnlyWebAddresses) {
  const std::pair<const char*, bool> cases[] = {{"https://v.youku.test/v_show/id_1.html", true},
                                                {"http://v.youku.test/2", true},
                                                {"javascript:alert(1)", false},
                                                {"file:///etc/passwd", false}};
  for (const auto& [uri, opens] : cases) {
    // Cleared for each address, so the size below counts this case alone.
    engine::Application::ClearOpenedURLs();
    VideoData v;
    v.type = ContentType::YOUKU;
    v.videoUri = uri;
    popup->Play(v);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << uri;
    EXPECT_EQ(engine::Application::openedURLs().size(), opens ? 1u : 0u) << uri;
  }
  // All four plays report an end of 0 seconds, including the two whose address was refused; a
  // refusal is not a cancel.
  EXPECT_EQ(ends, std::vector<int>(4, 0));
  EXPECT_EQ(cancels, 0);
}

TEST_F(VideoPopupTest, TheStopwatchGoesWithItsVideo) {
  VideoData v;
  v.type = ContentType::YOUTUBE;
  v.duration = 10;
  popup->Play(v);
  // The test reports the load and the end itself, as no web player is there to do it.
  popup->YoutubeLoaded();
  StepSeconds(3.0);
  popup->YoutubeEnd("9500");  // 95 %: an end
  // The end carries the 3 seconds the stopwatch ran, not the 9.5 seconds of the reported position.
  ASSERT_EQ(ends, std::vector<int>{3});
  EXPECT_FALSE(popup->timer());
  // A later video that never starts reports no time of the old one.
  VideoData youku;
  youku.type = ContentType::YOUKU;
  popup->Play(youku);
  // The list still holds the first end; the new entry is 0, not a second 3.
  EXPECT_EQ(ends, (std::vector<int>{3, 0}));
}

TEST_F(VideoPopupTest, AnEndBelowEightyPercentOrWithoutALengthIsACancel) {
  // Positions are milliseconds and durations seconds: 7900 of 10 is 79 %, just short of an end. A
  // zero duration allows no percentage, and text that is no number counts as no progress.
  const std::pair<int, const char*> cases[] = {{10, "7900"}, {0, "9000"}, {10, "not a number"}};
  for (const auto& [duration, position] : cases) {
    VideoData v;
    v.type = ContentType::YOUTUBE;
    v.duration = duration;
    popup->Play(v);
    popup->YoutubeLoaded();
    popup->YoutubeEnd(position);
    EXPECT_FALSE(popup->isPlay());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
  }
  EXPECT_EQ(cancels, 3);
  EXPECT_TRUE(ends.empty());
}

TEST_F(VideoPopupTest, ANonNumericVimeoIdPlaysNothingAndItsCloseIsACancel) {
  VideoData v;
  v.type = ContentType::VIMEO;
  v.videoId = "12a";
  popup->Play(v);
  StepFrames(5);
  EXPECT_TRUE(log_->Contains("not a number"));
  EXPECT_FALSE(host->gameObject()->activeSelf());
  // The id is refused as a whole; its leading 12 is not used.
  EXPECT_EQ(host->currentVideoId(), 0);
  EXPECT_FLOAT_EQ(popup->playTime(), 0) << "no frame rate: no position";
  popup->Close();
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(ends.empty());
}

}  // namespace

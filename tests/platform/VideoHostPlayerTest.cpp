/*
 * Plays videos through VideoHostPlayer against a real local server, covering sign-in, choice of
 * rendition, caching, reloads, slow lines and damaged files. One server is shared by all tests,
 * while the scene, player and event counters are built anew for each. Since answers arrive in real
 * time, tests wait with StepUntilReal, which steps the engine and sleeps a little between frames.
 * Signing in has to come before playing.
 */
#include "platform/VideoHostPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devserver/Server.h"
#include "engine/device/Application.h"
#include "engine/gui/RawImage.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/Files.h"
#include "engine/web/WebClient.h"

namespace platform {
namespace {

constexpr const char* kToken = "9c2e4b6d8f0a1c3e5a7b9d1f3e5c7a90";

// Members are destroyed in reverse order, so the server goes first, while the log, its mutex and
// the folder that it uses still exist.
struct SharedBackend {
  engine::testing::TempFolder folder{"quendle-video-host"};
  std::vector<std::string> log;
  std::mutex logMutex;
  std::unique_ptr<devserver::Server> server;
  SharedBackend() {
    devserver::Server::Options o;
    o.dataFolder = folder.path();
    o.checkTokens = false;
    o.videoToken = kToken;
    // Shared by the test runs on this machine: the files are made once.
    o.videoFolder = std::filesystem::temp_directory_path() / "quendle-test-videos";
    // Captures this, so the object must stay where it was built. The lock is there because the
    // server can log while the test thread reads.
    o.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      log.push_back(line);
    };
    server = std::make_unique<devserver::Server>(o);
    // Port 0 lets the system choose a free port; tests get the resulting address from Url.
    server->Start(0);
  }
};

SharedBackend& Backend() {
  // Built on first use and kept until the process ends, so the server starts only once.
  static SharedBackend backend;
  return backend;
}

class VideoHostPlayerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server = Backend().server.get();
    // The server outlives the tests, so settings such as a throttle must not carry over from the
    // one before.
    server->ResetControls();
    // Requests go to the local server's own certificate authority, so this has to be set before
    // the first one; TearDown takes it back.
    engine::WebClient::Get().SetCaBundle(server->caFile());
    auto* go = engine::GameObject::Create("Host");
    go->AddComponent<engine::RawImage>();
    player = go->AddComponent<VideoHostPlayer>();
    player->apiBase = server->Url("/video-host/api/");
    player->OnVideoStart.Add([this] { ++starts; });
    player->controller = go->AddComponent<VideoHostController>();
    // The image component was added to the object earlier, so the lookup finds it.
    player->controller->videoPlayer()->SetTargetRawImage(go->GetComponent<engine::RawImage>());
    player->controller->videoEnded.Add([this] { ++ends; });
    player->controller->videoPlayer()->errorReceived.Add([this](std::string) { ++errors; });
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::WebClient::Get().SetCaBundle({});
  }

  // Frames with a little real time each, so the backend can answer.
  bool StepUntilReal(const std::function<bool()>& pred, double seconds = 20) {
    // The predicate is tested before the deadline, so success seen on the last frame still counts.
    // Game time advances by kFrame per turn, whatever real time has passed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > until) return false;
      engine().Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // A non-empty api() marks an accepted sign-in. A refused token is noticed only by waiting, so
  // that case takes the full 5 seconds.
  bool SignIn(const std::string& token = kToken) {
    player->SignIn(token);
    return StepUntilReal([&] { return !player->api().empty(); }, 5);
  }

  devserver::Server* server = nullptr;
  VideoHostPlayer* player = nullptr;
  // Counted over the whole test, which lets the tests prove that an event came once and not again.
  int starts = 0, ends = 0, errors = 0;
};

TEST_F(VideoHostPlayerTest, TheHostTakesOnlyItsToken) {
  EXPECT_FALSE(SignIn("00000000000000000000000000000000"));
  EXPECT_TRUE(log_->Contains("did not take the sign-in"));
  player->PlayVideo(100003);
  // Gives a wrongly started playback thirty frames to show itself.
  StepFrames(30);
  EXPECT_EQ(starts, 0) << "nothing plays before the sign-in is taken";
  EXPECT_TRUE(SignIn());
  EXPECT_EQ(player->api(), player->apiBase);
}

// Follows one video from first play to end, then plays it again.
TEST_F(VideoHostPlayerTest, PlaysByIdFromTheCacheAsItArrivesAndEndsOnce) {
  ASSERT_TRUE(SignIn());
  player->PlayVideo(100003);
  ASSERT_TRUE(StepUntilReal([&] { return starts > 0; }));
  EXPECT_EQ(player->playingHeight(), 720);
  EXPECT_NEAR(player->metadata().duration, 3, 0.05);
  EXPECT_DOUBLE_EQ(player->controller->videoPlayer()->frameRate(), 30);
  ASSERT_TRUE(StepUntilReal([&] { return ends > 0; }));
  EXPECT_NEAR(player->GetProgress(), 1, 0.02);
  // Runs on past the end, so a second end event would be counted below.
  StepFrames(30);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(errors, 0);
  // The cache path is made of the video id and the height, with no file extension.
  const auto cached = std::filesystem::path(engine::Application::temporaryCachePath()) / "video" / "100003" / "720";
  EXPECT_TRUE(std::filesystem::is_regular_file(cached));

  // A second play of the same video comes from the cache: no file request.
  const auto files = server->RequestCount("/video-host/api/files/100003/720.mp4");
  player->PlayVideo(100003);
  ASSERT_TRUE(StepUntilReal([&] { return starts > 1; }));
  // Compared with the count taken before the replay, which therefore added no request.
  EXPECT_EQ(server->RequestCount("/video-host/api/files/100003/720.mp4"), files);
}

TEST_F(VideoHostPlayerTest, PicksTheNearestRenditionAtOrBelow) {
  ASSERT_TRUE(SignIn());
  struct Case {
    int selected, height;
  };
  // 480 lies between two renditions and takes the 360 below it, 1080 takes the 720, and 144 has
  // nothing at or below it, so the lowest one, 360, is used.
  for (const Case c : {Case{1080, 720}, Case{720, 720}, Case{480, 360}, Case{144, 360}}) {
    // The same player goes through all four cases, so each waits for one start more than before.
    const int before = starts;
    player->selectedResolution = c.selected;
    player->PlayVideo(100002);
    ASSERT_TRUE(StepUntilReal([&] { return starts > before; })) << c.selected;
    EXPECT_EQ(player->playingHeight(), c.height) << c.selected;
    // The height of the opened video is checked too, not just the one the player reports.
    EXPECT_EQ(player->controller->videoPlayer()->height(), c.height) << c.selected;
  }
}

TEST_F(VideoHostPlayerTest, AReloadKeepsThePlaceAndDoesNotStartAgain) {
  ASSERT_TRUE(SignIn());
  player->PlayVideo(100001);
  ASSERT_TRUE(StepUntilReal([&] { return starts > 0; }));
  player->Seek(0.4f);
  // One frame lets the seek take effect before the progress is read.
  StepFrames(1);
  const float at = player->GetProgress();
  EXPECT_NEAR(at, 0.4, 0.02);
  player->Pause();
  player->selectedResolution = 360;
  // Runs the load routine directly and not through PlayVideo; this path must not announce a start
  // again.
  auto reload = player->StartRoutine(player->PlayVideoThroughController());
  ASSERT_TRUE(StepUntilReal([&] { return !reload.IsRunning(); }));
  auto* video = player->controller->videoPlayer();
  ASSERT_TRUE(StepUntilReal([&] { return video->isPrepared(); }));
  // The test saved the position before the reload and seeks back to it once the new rendition is
  // prepared.
  player->Seek(at);
  StepFrames(1);
  EXPECT_EQ(player->playingHeight(), 360);
  EXPECT_NEAR(player->GetProgress(), at, 0.02);
  EXPECT_EQ(starts, 1);
}

TEST_F(VideoHostPlayerTest, OnASlowLineItWaitsForTheBytesAndAReloadMidwayGoesOnFromTheSameDownload) {
  ASSERT_TRUE(SignIn());
  // An earlier test may have left this file in the cache, and then nothing would be downloaded.
  std::filesystem::remove_all(std::filesystem::path(engine::Application::temporaryCachePath()) / "video");
  const auto file = server->videos()->Rendition(100003, 720);
  ASSERT_TRUE(file);
  const auto size = std::filesystem::file_size(*file);
  // The 3 s clip takes about 4 s to arrive.
  server->videos()->Throttle(size / 4);
  const auto from = std::chrono::steady_clock::now();
  player->PlayVideo(100003);
  ASSERT_TRUE(StepUntilReal([&] { return starts > 0; }));
  auto* video = player->controller->videoPlayer();
  const auto cached = std::filesystem::path(engine::Application::temporaryCachePath()) / "video" / "100003" / "720";
  EXPECT_FALSE(std::filesystem::exists(cached)) << "it plays before the file is all there";

  // Reloaded while the file still arrives, it reads the same download again from its start.
  ASSERT_TRUE(StepUntilReal([&] { return video->frame() >= 10; }));
  player->Pause();
  auto reload = player->StartRoutine(player->PlayVideoThroughController());
  ASSERT_TRUE(StepUntilReal([&] { return !reload.IsRunning(); }));
  EXPECT_TRUE(video->isPrepared());
  // Still one request after the reload, so the running download was joined and not started over.
  EXPECT_EQ(server->RequestCount("/video-host/api/files/100003/720.mp4"), 1u);

  ASSERT_TRUE(StepUntilReal([&] { return ends > 0; }, 30));
  // Playback had to wait for bytes, so reaching the end takes longer than the clip's own 3
  // seconds.
  EXPECT_GT(std::chrono::steady_clock::now() - from, std::chrono::seconds(3)) << "the line was slow";
  // Frames count from 0: 3 seconds at 30 per second is about 90 frames, the last being number 89.
  EXPECT_EQ(video->frame(), video->frameCount() - 1) << "every frame up to the last";
  StepFrames(30);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(errors, 0);
  // The cached file appears only once complete, and its size matches the server's file.
  EXPECT_EQ(std::filesystem::file_size(cached), size);
}

TEST_F(VideoHostPlayerTest, UnknownVideosAndCutFilesDoNotPlay) {
  ASSERT_TRUE(SignIn());
  player->PlayVideo(4242);
  // The predicate never holds, so this simply runs for half a second to let the 404 arrive.
  StepUntilReal([] { return false; }, 0.5);
  EXPECT_TRUE(log_->Contains("no playable metadata for video 4242 (404)"));
  EXPECT_EQ(starts, 0);

  ASSERT_EQ(server->videos() != nullptr, true);
  server->videos()->Truncate(100002, 360, 40000);
  // A whole copy cached earlier would hide the cut file.
  std::filesystem::remove_all(std::filesystem::path(engine::Application::temporaryCachePath()) / "video");
  // Selects the rendition that was cut above.
  player->selectedResolution = 360;
  player->PlayVideo(100002);
  ASSERT_TRUE(StepUntilReal([&] { return errors > 0; }));
  // A file that breaks off reports an error and must not pass for a finished video.
  EXPECT_EQ(ends, 0);
}

TEST_F(VideoHostPlayerTest, TheTokenGoesOnlyAsABearerHeaderAndIsNeverLogged) {
  ASSERT_TRUE(SignIn());
  player->PlayVideo(100003);
  ASSERT_TRUE(StepUntilReal([&] { return starts > 0; }));
  // One path for each stage: sign-in, metadata and the file itself.
  for (const char* path : {"/video-host/api/me", "/video-host/api/videos/100003", "/video-host/api/files/100003/720.mp4"}) {
    const auto last = server->LastRequest(path);
    ASSERT_TRUE(last) << path;
    EXPECT_EQ(last->Header("Authorization"), std::string("Bearer ") + kToken) << path;
    EXPECT_EQ(last->query.find(kToken), std::string::npos) << path;
  }
  // Covers the client's log; the server's own lines follow below.
  for (const auto& line : log_->lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
  std::lock_guard lock(Backend().logMutex);
  // An empty log would make the loop below pass without checking anything.
  ASSERT_FALSE(Backend().log.empty());
  for (const auto& line : Backend().log) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

}  // namespace
}  // namespace platform

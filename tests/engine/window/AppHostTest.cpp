/*
 * Drives AppHost without a window against the UiTest engine and checks the PNG files it leaves
 * behind. The fixture puts one red box on the canvas, and the tests read single pixels of the
 * saved shots to see whether it was drawn. Per-frame behaviour is injected through a component
 * whose callback runs during Update, so a test can change the scene or end the loop from inside a
 * frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/gui/Image.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"
#include "engine/window/AppHost.h"
#include "engine/window/Screenshot.h"
#include "tests/engine/window/WindowTestSupport.h"

namespace engine {
namespace {

// Runs a callback in every Update.
class EachFrame : public Behaviour {
 public:
  std::function<void()> fn;
  void Update() override {
    if (fn) fn();
  }
};

// Takes y counted upwards, as the canvas does, and flips it because texture rows count down from
// the top: in a 720-pixel-high shot, yUp 200 reads row 519.
Color32 ShotPixel(const std::filesystem::path& path, int x, int yUp) {
  auto t = Texture2D::FromFile(path);
  return t->GetPixel32(x, t->height() - 1 - yUp);
}

class AppHostTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Covers 100 to 300 on both axes, so (200, 200) lies inside it and (50, 50) outside, in
    // landscape and portrait alike.
    box_ = MakeRect("Box", canvasObject(), {100, 100}, {200, 200})->AddComponent<Image>();
    box_->SetColor({1, 0, 0, 1});
  }
  Image* box_ = nullptr;
};

TEST_F(AppHostTest, HeadlessWritesScreenshotsToAFolderPeriodically) {
  AppHost::Options options;
  options.screenshotFolder = dataDir() / "shots";
  options.screenshotInterval = 0.5;
  AppHost host(engine(), options);
  host.RunFrames(61);
  // Must be an ASSERT: the indexing below would run past the end of a shorter list.
  ASSERT_EQ(host.screenshots().size(), 2u);
  EXPECT_EQ(host.screenshots()[0], dataDir() / "shots" / "screen-000001.png");
  EXPECT_EQ(host.screenshots()[1], dataDir() / "shots" / "screen-000002.png");
  for (const auto& p : host.screenshots()) {
    auto t = Texture2D::FromFile(p);
    ASSERT_FALSE(t->isPlaceholder()) << p;
    EXPECT_EQ(t->width(), 1280);
    EXPECT_EQ(t->height(), 720);
    EXPECT_EQ(ShotPixel(p, 200, 200), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(ShotPixel(p, 50, 50), (Color32{0, 0, 0, 255}));
  }
}

TEST_F(AppHostTest, HeadlessDrawsNothingUntilAScreenshotIsWanted) {
  AppHost host(engine());
  host.RunFrames(10);
  EXPECT_EQ(host.renderer().stats().frames, 0u);

  // A requested shot shows the frame as it ends, changes made in its Update included.
  canvasObject()->AddComponent<EachFrame>()->fn = [this] { box_->SetColor({0, 1, 0, 1}); };
  const auto path = dataDir() / "requested.png";
  host.RequestScreenshot(path);
  // The request alone writes nothing; the file appears during the next Frame.
  EXPECT_FALSE(std::filesystem::exists(path));
  host.Frame(1.0 / 60);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ShotPixel(path, 200, 200), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(host.renderer().stats().frames, 1u);
}

TEST_F(AppHostTest, ScreenshotsFollowThePortraitScreen) {
  AppHost host(engine());
  Screen::SetOrientation(ScreenOrientation::Portrait);
  const auto path = dataDir() / "portrait.png";
  ASSERT_TRUE(Screenshot(path));  // through the running host
  auto t = Texture2D::FromFile(path);
  EXPECT_EQ(t->width(), 720);
  EXPECT_EQ(t->height(), 1280);
  EXPECT_EQ(Canvas::screenWidth(), 720);
  EXPECT_EQ(ShotPixel(path, 200, 200), (Color32{255, 0, 0, 255}));
  // The free function's shot is listed by the host, which shows that it went through it.
  ASSERT_EQ(host.screenshots().size(), 1u);
}

TEST_F(AppHostTest, RunEndsWhenStoppedOrWhenTheAppQuits) {
  int frames = 0;
  auto* each = canvasObject()->AddComponent<EachFrame>();
  AppHost::Options options;
  options.maxFps = 240;
  AppHost host(engine(), options);
  // Run blocks, so this callback has to end it; stopping in the third Update lets no fourth one
  // run.
  each->fn = [&] {
    if (++frames == 3) host.Stop();
  };
  host.Run();
  EXPECT_EQ(frames, 3);
  EXPECT_GT(engine().time(), 0);

  AppHost again(engine(), options);
  frames = 0;
  // Replaces the callback that stopped the first host; this one names no host and ends Run through
  // the application's quit request.
  each->fn = [&] {
    if (++frames == 2) Application::Quit();
  };
  again.Run();
  EXPECT_EQ(frames, 2);
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(AppHostTest, AScreenshotWithoutAHostUsesTheSameDrawing) {
  const auto path = dataDir() / "plain.png";
  ASSERT_TRUE(Screenshot(path));
  EXPECT_EQ(ShotPixel(path, 200, 200), (Color32{255, 0, 0, 255}));
  // The parent here is the PNG just written, a regular file, so nothing can be created beneath it.
  EXPECT_FALSE(Screenshot(dataDir() / "plain.png" / "inside-a-file.png"));
  EXPECT_TRUE(log_->Contains("not written", LogType::Error));
}

}  // namespace
}  // namespace engine

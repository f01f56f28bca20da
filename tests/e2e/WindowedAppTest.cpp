#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>

#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneBase.h"
#include "engine/device/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Texture2D.h"
#include "engine/testing/UiInput.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollRect.h"
#include "lobby/UIQNBookCover.h"
#include "lobby/UILobbyMenu.h"
#include "lobby/UILobby.h"
#include "lobby/Lobby.h"
#include "engine/window/AppHost.h"
#include "engine/window/Window.h"
#include "tests/support/AppBackendTest.h"
#include "ui/Alert.h"

namespace {

constexpr const char* kGuestButton = "UILogin/goBeforeLogin/btnGuestLogin";

// The whole app in a real SDL window on SDL's dummy video driver (no X server needed): what the
// window shows is written to PNG through the same drawing code, and input goes through SDL's own
// event queue, as a person's clicks and keys do.
class WindowedAppTest : public apptest::AppBackendTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    AppBackendTest::SetUp();
  }
  void TearDown() override {
    host.reset();
    AppBackendTest::TearDown();
  }

  void OpenWindow() {
    engine::AppHost::Options options;
    options.sdlAudio = false;
    host = std::make_unique<engine::AppHost>(engine(), options);
    ASSERT_TRUE(host->OpenWindow());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      host->Frame(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  bool FramesUntil(const std::function<bool()>& pred, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Frames(1);
    }
    return true;
  }

  SDL_Point WindowPoint(engine::GameObject* go) {
    const engine::Vector2 screen = engine::testing::ScreenCenterOf(go);
    const engine::Vector2 w = host->window()
                                  ->displayArea(engine::Screen::isPortrait())
                                  .ToWindow(screen, engine::Canvas::screenWidth(), engine::Canvas::screenHeight());
    return {static_cast<int>(w.x), static_cast<int>(w.y)};
  }
  void PushButton(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = host->window()->id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = host->window()->id();
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      ASSERT_EQ(SDL_PushEvent(&e), 1);
      Frames(1);
    }
  }

  // The screen as a PNG file read back: its size and how many different colours it shows.
  struct Shot {
    int width = 0, height = 0;
    std::size_t colours = 0;
  };
  Shot TakeScreenshot(const std::string& name) {
    const auto path = dataDir() / name;
    Shot shot;
    if (!host->Screenshot(path)) return shot;
    auto picture = engine::Texture2D::FromFile(path);
    if (!picture || picture->isPlaceholder()) return shot;
    shot.width = picture->width();
    shot.height = picture->height();
    std::set<std::uint32_t> seen;
    for (int y = 0; y < shot.height; y += 4)
      for (int x = 0; x < shot.width; x += 4) {
        auto c = picture->GetPixel32(x, y);
        seen.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
      }
    shot.colours = seen.size();
    return shot;
  }

  std::unique_ptr<engine::AppHost> host;
};

TEST_F(WindowedAppTest, LoginScreenAndAlertAreDrawnAndAClickOnTheGuestButtonSignsIn) {
  ASSERT_TRUE(Launch());
  OpenWindow();

  const Shot login = TakeScreenshot("login.png");
  EXPECT_EQ(login.width, 1280);
  EXPECT_EQ(login.height, 720);
  EXPECT_GT(login.colours, 8u) << "the login screen shows its panels, buttons and texts";

  // The back key with nothing open asks whether to quit; a second press closes the question.
  PushKey(SDLK_ESCAPE);
  ASSERT_TRUE(FramesUntil([] { return Alert::isOpened(); }, 3));
  const Shot alert = TakeScreenshot("alert.png");
  EXPECT_EQ(alert.width, 1280);
  EXPECT_GT(alert.colours, 8u);
  EXPECT_NE(alert.colours, login.colours) << "the alert changes what the screen shows";
  PushKey(SDLK_ESCAPE);
  ASSERT_TRUE(FramesUntil([] { return !Alert::isOpened(); }, 3));
  EXPECT_FALSE(engine().quitRequested());

  engine::GameObject* guest = Find(kGuestButton);
  ASSERT_NE(guest, nullptr);
  const SDL_Point at = WindowPoint(guest);
  PushButton(SDL_MOUSEBUTTONDOWN, at);
  Frames(1);
  PushButton(SDL_MOUSEBUTTONUP, at);
  EXPECT_TRUE(FramesUntil([] { return InScene("Lobby"); }, 10)) << "the click reached the guest button";
}

// The shelf at the window sizes a learner meets: it fills the width, scrolls down to every tile,
// and cuts no tile at the sides.
TEST_F(WindowedAppTest, TheShelfFitsEveryWindowAndScrollsToEveryTile) {
  ASSERT_TRUE(Launch());
  // The first-run tutorial, which would hold the start-up queue, is not what this test is about.
  Model::instance()->saveData()->tutorialData.SetBool("Main", true);
  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(StepUntilReal([] {
    auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
    return lobby && lobby->isInit && lobby->uiLobby && lobby->uiLobby->uiLobbyMenu &&
           !lobby->uiLobby->uiLobbyMenu->isRunningActions();
  }));
  UILobbyMenu* menu = dynamic_cast<Lobby*>(SceneBase::curScene())->uiLobby->uiLobbyMenu.get();
  auto* scroll = Find("menu/shelf")->GetComponent<engine::ScrollRect>();
  auto* viewport = Find("menu/shelf/viewport")->GetComponent<engine::RectTransform>();
  struct Size {
    int width, height;
  } sizes[] = {{1280, 720}, {1000, 500}, {720, 1280}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    host.reset();
    engine::AppHost::Options options;
    options.sdlAudio = false;
    options.window.width = size.width;
    options.window.height = size.height;
    host = std::make_unique<engine::AppHost>(engine(), options);
    ASSERT_TRUE(host->OpenWindow());
    Frames(5);
    const Shot shot = TakeScreenshot("shelf-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
    EXPECT_EQ(shot.width, size.width);
    EXPECT_GT(shot.colours, 8u);

    const auto view = viewport->GetWorldCorners();  // bottom left, top left, top right, bottom right
    const float viewHeight = view[1].y - view[0].y;
    std::size_t columns = 0;
    float firstRow = 0;
    for (std::size_t i = 0; i < menu->uiBookCoverList().size(); ++i) {
      const auto tile = menu->uiBookCoverList()[i]->GetComponent<engine::RectTransform>()->GetWorldCorners();
      EXPECT_GE(tile[0].x, view[0].x - 0.5f) << "tile " << i << " is cut at the left";
      EXPECT_LE(tile[2].x, view[2].x + 0.5f) << "tile " << i << " is cut at the right";
      EXPECT_LE(tile[1].y - tile[0].y, viewHeight + 0.5f) << "tile " << i << " is taller than the shelf";
      if (i == 0) firstRow = tile[1].y;
      if (std::abs(tile[1].y - firstRow) < 0.5f) ++columns;
    }
    // As many tiles a row as the width takes (the grid's cells are 200 wide with 24 between).
    const auto first = menu->uiBookCoverList()[0]->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const float tileWidth = first[2].x - first[0].x, gap = tileWidth * 24.0f / 200.0f;
    const auto fit = static_cast<std::size_t>((view[2].x - view[0].x + gap) / (tileWidth + gap));
    EXPECT_EQ(columns, std::min(fit, menu->uiBookCoverList().size())) << "the first row fills the width";
    // Scrolled to the end, the last tile is in view.
    scroll->SetVerticalNormalizedPosition(0);
    Frames(2);
    const auto last = menu->uiBookCoverList().back()->GetComponent<engine::RectTransform>()->GetWorldCorners();
    EXPECT_GE(last[0].y, view[0].y - 0.5f) << "the last tile can be scrolled into view";
    EXPECT_LE(last[1].y, view[1].y + 0.5f);
    scroll->SetVerticalNormalizedPosition(1);
  }
  EXPECT_FALSE(OverlayUp());
}

}  // namespace

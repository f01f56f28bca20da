/*
 * Drives an engine host through an SDL window: a test pushes events into SDL's queue, runs a
 * frame, then reads the result from the engine as clicks, text, sizes or pixels. A pushed event
 * waits for the next frame, so the order push, Frame, expect matters. The fixture owns the host
 * and the click counters, and its helpers turn screen points, whose y goes up, into window points,
 * whose y goes down. The last two tests do without the fixture: one checks the display area's
 * arithmetic alone, the other runs a host with no display.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/gui/Button.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/Input.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"
#include "engine/window/AppHost.h"
#include "engine/window/DisplayArea.h"
#include "engine/window/TextComposition.h"
#include "engine/window/Window.h"

namespace engine {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope. The name is kept as a bare pointer, so it must
  // outlive this object; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change, because setenv may invalidate the pointer getenv gave. An unset
    // variable leaves old_ empty, which is not the same as one set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that was not there before is removed again, not left as an empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class KeyWatcher : public Behaviour {
 public:
  int backPresses = 0;
  std::vector<bool> focusChanges;
  void Update() override {
    // Asks whether the key went down in this frame, so a key held over many frames counts once.
    if (Input::GetKeyDown(KeyCode::Escape)) ++backPresses;
  }
  void OnApplicationFocus(bool focus) override { focusChanges.push_back(focus); }
};

class ScrollRecorder : public Behaviour, public IScrollHandler {
 public:
  std::vector<Vector2> deltas;
  void OnScroll(PointerEventData& e) override { deltas.push_back(e.scrollDelta); }
  bool WantsUpdate() const override { return false; }
};

// A real SDL window on SDL's dummy video driver (no X server needed): events go through SDL's
// own queue, exactly as a person's clicks and keys would.
class WindowTest : public testing::UiTest {
 protected:
  // The base fixture goes first because the host is built on its engine(). A failed ASSERT here
  // makes gtest skip the test body, so the tests can rely on window() having something to
  // dereference.
  void SetUp() override {
    UiTest::SetUp();
    AppHost::Options options;
    options.sdlAudio = false;
    host_ = std::make_unique<AppHost>(engine(), options);
    ASSERT_TRUE(host_->OpenWindow());
    // Opening a window can queue events of its own. They are dropped so that a test sees just what
    // it pushed, and one frame then runs to settle the screen.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Frame();
  }
  void TearDown() override {
    // The host works on the engine, so it goes before the base fixture tears down.
    host_.reset();
    UiTest::TearDown();
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) host_->Frame(kFrame);
  }
  Window& window() { return *host_->window(); }
  std::uint32_t windowId() { return window().id(); }

  // Where a screen point (pixels, y up) is in the window.
  SDL_Point WindowPoint(Vector2 screen) {
    // Uses the orientation in force now, so call it after the frame that applied a change. The
    // cast drops the fraction, as SDL mouse positions are whole pixels.
    const Vector2 w = window().displayArea(Screen::isPortrait()).ToWindow(screen, Canvas::screenWidth(), Canvas::screenHeight());
    return {static_cast<int>(w.x), static_cast<int>(w.y)};
  }

  // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on error. An ASSERT in a helper leaves the helper, not the calling test.
  void PushButton(Uint32 type, SDL_Point at, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId();
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Press and release land in separate frames, as in a slow click.
  void Click(SDL_Point at) {
    PushButton(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    PushButton(SDL_MOUSEBUTTONUP, at);
    Frame();
  }
  void PushKey(SDL_Keycode key, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // The scancode is looked up from the key, so both fields of the keysym name the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId();
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  struct Counted {
    GameObject* go;
    int* clicks;
  };
  Counted MakeButton(Vector2 pos, Vector2 size) {
    GameObject* go = MakeRect("Button", canvasObject(), pos, size);
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    // The listener and counts_ share the counter. The raw pointer handed back therefore stays good
    // for the whole test, even if the button is destroyed first.
    auto count = std::make_shared<int>(0);
    counts_.push_back(count);
    button->onClick.Add([count] { ++*count; });
    return {go, count.get()};
  }

  std::unique_ptr<AppHost> host_;
  std::vector<std::shared_ptr<int>> counts_;
};

TEST_F(WindowTest, OpensAtTheDefaultSizeAndShowsTheScreenThere) {
  EXPECT_EQ(window().videoDriver(), "dummy");
  EXPECT_EQ(window().pixelWidth(), 1280);
  EXPECT_EQ(window().pixelHeight(), 720);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(host_->framebuffer().width(), 1280);
}

TEST_F(WindowTest, AMouseClickOnAButtonsCentreReachesTheButton) {
  auto [go, clicks] = MakeButton({500, 300}, {200, 80});
  Frame();
  Click(WindowPoint(testing::ScreenCenterOf(go)));
  EXPECT_EQ(*clicks, 1);
  // Beside the button nothing is clicked; a press and release within one frame still clicks.
  Click(WindowPoint({300, 300}));
  EXPECT_EQ(*clicks, 1);
  const SDL_Point centre = WindowPoint(testing::ScreenCenterOf(go));
  PushButton(SDL_MOUSEBUTTONDOWN, centre);
  // Both events are in the queue before the frame runs; the release must not hide the press.
  PushButton(SDL_MOUSEBUTTONUP, centre);
  Frame();
  EXPECT_EQ(*clicks, 2);
  // The mouse SDL makes up from touches is not taken: the touch itself is.
  PushButton(SDL_MOUSEBUTTONDOWN, centre, SDL_TOUCH_MOUSEID);
  PushButton(SDL_MOUSEBUTTONUP, centre, SDL_TOUCH_MOUSEID);
  Frame(2);
  EXPECT_EQ(*clicks, 2);
}

TEST_F(WindowTest, ATouchPressesLikeAFinger) {
  auto [go, clicks] = MakeButton({100, 100}, {200, 200});
  Frame();
  const Vector2 c = testing::ScreenCenterOf(go);
  auto finger = [&](Uint32 type, SDL_FingerID id, Vector2 screen) {
    const Vector2 w = window().displayArea(false).ToWindow(screen, 1280, 720);
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = windowId();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window. Screen point (900, 600) is window
    // point (900, 120), so it goes in as about 0.703 and 0.167.
    e.tfinger.x = w.x / 1280.0f;
    e.tfinger.y = w.y / 720.0f;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  finger(SDL_FINGERDOWN, 77, c);
  finger(SDL_FINGERDOWN, 78, {900, 600});
  Frame();
  // SDL's finger ids 77 and 78 come out as pointers 0 and 1, numbered in the order they touched.
  ASSERT_NE(EventSystem::current()->GetPointerData(0), nullptr);
  ASSERT_NE(EventSystem::current()->GetPointerData(1), nullptr);
  EXPECT_NEAR(EventSystem::current()->GetPointerData(1)->position.x, 900, 2);
  finger(SDL_FINGERUP, 77, c);
  finger(SDL_FINGERUP, 78, {900, 600});
  Frame();
  // Both fingers lift in one frame, but the second was never on the button, so there is one click.
  EXPECT_EQ(*clicks, 1);
}

TEST_F(WindowTest, TheWheelScrollsWhatIsUnderThePointer) {
  GameObject* list = MakeBox("List", canvasObject(), {100, 100}, {300, 400});
  auto* recorder = list->AddComponent<ScrollRecorder>();
  Frame();
  const SDL_Point at = WindowPoint({250, 300});
  auto wheel = [&](float y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId();
    e.wheel.y = static_cast<Sint32>(y);
    // SDL carries the wheel both as a whole number and as a precise float; both are filled in to
    // agree.
    e.wheel.preciseY = y;
    e.wheel.direction = direction;
    e.wheel.mouseX = at.x;
    e.wheel.mouseY = at.y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  wheel(2, SDL_MOUSEWHEEL_NORMAL);
  wheel(1, SDL_MOUSEWHEEL_FLIPPED);
  Frame();
  // Two wheel events in one frame arrive as two scrolls, 2 and then -1 for the flipped one, not as
  // a single sum of 1.
  ASSERT_EQ(recorder->deltas.size(), 2u);
  EXPECT_EQ(recorder->deltas[0].y, 2);
  EXPECT_EQ(recorder->deltas[1].y, -1);
}

TEST_F(WindowTest, EscapeAndTheBackKeyAreTheBackKey) {
  auto* watcher = canvasObject()->AddComponent<KeyWatcher>();
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    const int before = watcher->backPresses;
    PushKey(key);
    Frame();
    // Both keys are read as KeyCode::Escape, so the first must be up before the second can count
    // as a new press.
    PushKey(key, SDL_KEYUP);
    Frame();
    EXPECT_EQ(watcher->backPresses, before + 1) << SDL_GetKeyName(key);
  }
  // Holding it does not press it again.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = windowId();
  e.key.repeat = 1;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  Frame();
  // Still the two presses from the loop, one for each key.
  EXPECT_EQ(watcher->backPresses, 2);
}

TEST_F(WindowTest, TypedAndComposedTextGoToTheSelectedField) {
  GameObject* fieldObject = MakeBox("Field", canvasObject(), {400, 300}, {400, 60});
  GameObject* label = MakeStretched("Text", fieldObject, false);
  auto* text = label->AddComponent<Text>();
  auto* field = fieldObject->AddComponent<InputField>();
  field->SetTextComponent(text);
  Frame();
  EXPECT_FALSE(window().textInputActive());
  Click(WindowPoint(testing::ScreenCenterOf(fieldObject)));
  Frame();
  ASSERT_EQ(EventSystem::current()->currentSelectedGameObject(), fieldObject);
  EXPECT_TRUE(window().textInputActive());

  // The input method composes a syllable, then commits it.
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  edit.edit.windowID = windowId();
  std::strcpy(edit.edit.text, "ㅎ");
  // The cursor stands after the one composed character; SDL counts characters here, not UTF-8
  // bytes.
  edit.edit.start = 1;
  SDL_PushEvent(&edit);
  Frame();
  EXPECT_EQ(TextComposition::text(), "ㅎ");
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = windowId();
  std::strcpy(typed.text.text, "한");
  SDL_PushEvent(&typed);
  // SDL_PushEvent copies the event, so the same struct can be filled again. The two commits reach
  // the field in one frame and must be appended in order.
  std::strcpy(typed.text.text, "글 ok");
  SDL_PushEvent(&typed);
  Frame();
  EXPECT_EQ(field->text(), "한글 ok");
  EXPECT_EQ(TextComposition::text(), "");
  PushKey(SDLK_BACKSPACE);
  Frame();
  // Backspace takes off one character, the "k".
  EXPECT_EQ(field->text(), "한글 o");

  // Elsewhere, the field lets go and text input stops.
  Click(WindowPoint({100, 100}));
  Frame();
  EXPECT_FALSE(window().textInputActive());
}

TEST_F(WindowTest, FocusAndClosingGoToTheApplication) {
  auto* watcher = canvasObject()->AddComponent<KeyWatcher>();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_FALSE(Application::isFocused());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_TRUE(Application::isFocused());
  EXPECT_EQ(watcher->focusChanges, (std::vector<bool>{false, true}));

  // Quitting comes last: Run() below would keep looping if the quit had not been taken in by the
  // frame before it.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Frame();
  EXPECT_TRUE(Application::isQuitRequested());
  EXPECT_TRUE(engine().quitRequested());
  host_->Run();  // returns at once: the app is quitting
}

TEST_F(WindowTest, AudioDeviceChangesReachTheEngineAudio) {
  ScopedEnv audioDriver("SDL_AUDIODRIVER", "dummy");
  // The driver variable has to be set before this, as SDL reads it when it starts audio.
  engine().SetAudio(AudioSystem::CreateSdl());
  ASSERT_EQ(engine().audio().virtualDevice(), nullptr) << "the dummy SDL audio driver gives a real SDL device";
  int changes = 0;
  engine().audio().OnAudioConfigurationChanged.Add([&](bool) { ++changes; });
  SDL_Event e{};
  e.type = SDL_AUDIODEVICEADDED;
  e.adevice.which = 0;
  e.adevice.iscapture = 0;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(changes, 1);
  // The listener refers to the local counter, so another audio system takes over before the test's
  // scope ends.
  engine().SetAudio(AudioSystem::CreateVirtual());
}

TEST_F(WindowTest, AResizedWindowResizesTheScreenAndTheLayout) {
  GameObject* full = MakeStretched("Full", canvasObject(), true);
  window().SetSize(1000, 600);
  // A single frame has to carry the new size through the screen, the canvas, the framebuffer and
  // the layout.
  Frame();
  EXPECT_EQ(window().pixelWidth(), 1000);
  EXPECT_EQ(Screen::width(), 1000);
  EXPECT_EQ(Screen::height(), 600);
  EXPECT_EQ(Canvas::screenWidth(), 1000);
  EXPECT_EQ(Canvas::screenHeight(), 600);
  EXPECT_EQ(host_->framebuffer().width(), 1000);
  EXPECT_EQ(host_->framebuffer().height(), 600);
  EXPECT_FLOAT_EQ(Rt(full)->worldRect().width, 1000);
}

TEST_F(WindowTest, APortraitScreenGetsAPortraitAreaOfTheWindow) {
  auto [go, clicks] = MakeButton({0, 0}, {4000, 4000});  // covers any screen
  Screen::SetOrientation(ScreenOrientation::Portrait);
  Frame();
  // The portrait screen keeps the window's full height and turns its shape: 720 * 720 / 1280 = 405
  // wide.
  EXPECT_EQ(Screen::width(), 405);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_TRUE(Screen::isPortrait());
  EXPECT_EQ(host_->framebuffer().width(), 405);
  EXPECT_EQ(host_->framebuffer().height(), 720);
  const PixelRect area = window().displayArea(true).rect();
  // The left bar is (1280 - 405) / 2 = 437.5, cut to 437.
  EXPECT_EQ(area, (PixelRect{437, 0, 405, 720}));
  // The window's middle is the screen's middle; the bars beside the screen take no clicks.
  Click({640, 360});
  EXPECT_EQ(*clicks, 1);
  // The left mouse button is pointer -1, while touches count up from 0. Window x 640 is 640 - 437
  // = 203 on the screen, within 1 of the middle.
  EXPECT_NEAR(EventSystem::current()->GetPointerData(-1)->position.x, 202.5f, 1);
  // The area covers x from 437 up to but not including 842, so 100 and 1200 fall in the bars. The
  // button is larger than the screen, so a miss can come from nothing but the bars.
  Click({100, 360});
  Click({1200, 360});
  EXPECT_EQ(*clicks, 1);
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  Frame();
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
}

TEST_F(WindowTest, TheWindowShowsTheFramebufferAndItsChanges) {
  auto* box = MakeRect("Box", canvasObject(), {100, 100}, {200, 200})->AddComponent<Image>();
  box->SetColor({1, 0, 0, 1});
  Frame();
  SDL_Renderer* renderer = SDL_GetRenderer(window().sdlWindow());
  ASSERT_NE(renderer, nullptr);
  auto shown = [&](int x, int yUp) {
    Uint8 px[4] = {};
    // SDL reads rows from the top, so y up 200 is row 720 - 1 - 200 = 519.
    const SDL_Rect r{x, 720 - 1 - yUp, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4), 0) << SDL_GetError();
    return Color32{px[0], px[1], px[2], px[3]};
  };
  EXPECT_EQ(shown(200, 200), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shown(50, 50), (Color32{0, 0, 0, 255}));
  // The second colour shows that a change after the first frame reaches the window too.
  box->SetColor({0, 0, 1, 1});
  Frame();
  EXPECT_EQ(shown(200, 200), (Color32{0, 0, 255, 255}));
}

TEST(DisplayAreaTest, TheScreenTakesTheWindowOrATurnedShapeOfIt) {
  struct Case {
    int w, h;
    bool portrait;
    PixelRect expected;
  };
  // A window that already has the wanted orientation is used whole, and a square serves for both.
  // Otherwise the turned shape is centred: 600x900 as landscape is 600 * 600 / 900 = 400 high,
  // starting at (900 - 400) / 2 = 250. A window without width gives an empty area.
  const Case cases[] = {
      {1280, 720, false, {0, 0, 1280, 720}},
      {1280, 720, true, {437, 0, 405, 720}},
      {600, 900, true, {0, 0, 600, 900}},
      {600, 900, false, {0, 250, 600, 400}},
      {800, 800, true, {0, 0, 800, 800}},
      {0, 720, false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayArea::Fit(c.w, c.h, c.portrait), c.expected) << c.w << "x" << c.h << " " << c.portrait;
  // Window pixels and screen points map back and forth, y flipped, through the area.
  const DisplayArea area(1280, 720, true);
  // x loses the area's left edge, 537.5 - 437 = 100.5, and y is flipped, 720 - 20.5 = 699.5.
  const Vector2 s = area.ToScreen({437 + 100.5f, 20.5f}, 405, 720);
  EXPECT_FLOAT_EQ(s.x, 100.5f);
  EXPECT_FLOAT_EQ(s.y, 699.5f);
  const Vector2 w = area.ToWindow(s, 405, 720);
  EXPECT_FLOAT_EQ(w.x, 537.5f);
  EXPECT_FLOAT_EQ(w.y, 20.5f);
  // The left edge belongs to the area: 437 is inside, 436 is not.
  EXPECT_FALSE(area.Contains({436, 20}));
  EXPECT_TRUE(area.Contains({437, 20}));
}

TEST(WindowOpenTest, SaysSoWhenThereIsNoDisplay) {
  // Takes away the dummy driver set for the rest of the program, and the two lines below remove
  // the X11 and Wayland displays SDL could find instead. The old values return when the test ends.
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  testing::LogCapture log;
  EXPECT_EQ(Window::Open(), nullptr);
  EXPECT_TRUE(log.Contains("No display available", LogType::Warning));

  // The host goes on headless.
  Engine engine;
  engine.SetAudio(AudioSystem::CreateVirtual());
  AppHost host(engine);
  // A missing display is reported by the return value, and the host stays usable: the three frames
  // below still advance the engine.
  EXPECT_FALSE(host.OpenWindow());
  EXPECT_FALSE(host.windowed());
  host.RunFrames(3);
  EXPECT_EQ(engine.frameCount(), 3u);
}

}  // namespace
}  // namespace engine

// Every test here opens its window on SDL's dummy video driver unless a test says otherwise.
namespace {
// The initialiser is run for its side effect while the program starts, before gtest runs a test
// and so before a window opens. The 1 lets it replace a driver already set in the environment.
const bool kDummyVideo = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  return true;
}();
}  // namespace

#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/window/CanvasRenderer.h"
#include "engine/window/Framebuffer.h"
#include "engine/window/PixelRect.h"
#include "engine/window/Window.h"

namespace engine {

// Runs an engine in real time, in a window or headless. Each frame it takes the window's events,
// steps the engine once and, in the engine's Render phase, brings the framebuffer up to date and
// shows it. Headless it draws only when a screenshot is due, through the same renderer, so a
// screenshot looks exactly like the window.
//
// The screen (Screen and the canvases) follows the window: its size is the window's display area,
// portrait-shaped while the app is in portrait. Headless the screen keeps the size Screen has.
//
// Make it after the engine and destroy it before the engine. Main thread only, except Stop.
class AppHost {
 public:
  struct Options {
    Window::Options window;
    double maxFps = 60;
    // While the window is minimised nothing is drawn and frames come this often.
    double hiddenFps = 10;
    // Windowed: play sound through the SDL audio device (the virtual device stays otherwise).
    bool sdlAudio = true;
    // Writes a screenshot into this folder each time this many seconds of the engine's unscaled
    // time pass (real time under Run); 0 = only when asked. Files are screen-000001.png, ...
    std::filesystem::path screenshotFolder;
    double screenshotInterval = 0;
  };

  explicit AppHost(Engine& engine);
  AppHost(Engine& engine, Options options);
  ~AppHost();
  AppHost(const AppHost&) = delete;
  AppHost& operator=(const AppHost&) = delete;

  // The host of the running engine; null when there is none.
  static AppHost* Find();

  // Opens the window (and the SDL audio device, unless turned off). False when there is no
  // display: the reason is logged and the host goes on headless.
  bool OpenWindow();
  // Closes the window; the host goes on headless.
  void CloseWindow();
  Window* window() const { return window_.get(); }
  bool windowed() const { return window_ != nullptr; }

  // Real time until the app quits or Stop is called: one frame per 1 / maxFps seconds at most,
  // sleeping between frames.
  void Run();
  // n frames of dt seconds each, as fast as possible (tests, fixed-length runs); stops early
  // when the app quits.
  void RunFrames(long n, double dt = 1.0 / 60.0);
  // One frame: window events, Engine::Step(dt) (which draws and shows the window), then any
  // screenshots due.
  void Frame(double dt);
  // Ends Run or RunFrames before the next frame. Safe from a signal handler.
  void Stop() { stop_.store(true); }
  bool stopRequested() const { return stop_.load(); }

  // Draws the current state of the canvases and writes it as a PNG file. Logs and returns false
  // when the file cannot be written.
  bool Screenshot(const std::filesystem::path& path);
  // Written at the end of the next frame.
  void RequestScreenshot(std::filesystem::path path);
  // Files written so far, oldest first.
  const std::vector<std::filesystem::path>& screenshots() const { return written_; }

  // Brings the screen and the canvases to the window's display area (windowed) or to Screen's
  // size (headless), and the framebuffer to that size. Done every frame; exposed for tests.
  void SyncScreen();
  // Draws what changed into the framebuffer; returns whether any pixel changed.
  bool Draw();

  const Framebuffer& framebuffer() const { return framebuffer_; }
  CanvasRenderer& renderer() { return renderer_; }
  Engine& engine() const { return engine_; }
  const Options& options() const { return options_; }

 private:
  void RenderPhase();
  void WriteDueScreenshots();

  Engine& engine_;
  Options options_;
  Engine::SystemToken renderSystem_ = 0;
  std::unique_ptr<Window> window_;
  Framebuffer framebuffer_;
  CanvasRenderer renderer_;
  // Changed areas not yet shown in the window.
  std::vector<PixelRect> unshown_;
  bool unshownAll_ = true;
  std::atomic<bool> stop_{false};
  std::vector<std::filesystem::path> requests_;
  std::vector<std::filesystem::path> written_;
  std::uint64_t shotNumber_ = 0;
  double nextShotTime_ = 0;
  AppHost* previous_ = nullptr;
};

}  // namespace engine

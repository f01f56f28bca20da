/*
 * Drives an Engine frame by frame and brings the canvases to a window or a PNG file. The
 * constructor registers RenderPhase with the engine, so the Step call inside Frame is what draws
 * and presents. Draw gathers changed areas in unshown_, and RenderPhase hands them to the window
 * and clears them. Screenshots draw into the same framebuffer, so the areas they change stay
 * queued for the next Present. Run paces Frame by the clock, while RunFrames does not wait.
 */
#include "engine/window/AppHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Screen.h"
#include "engine/gui/Canvas.h"
#include "engine/runtime/Debug.h"

namespace engine {
namespace {

AppHost*& CurrentHost() {
  static AppHost* host = nullptr;
  return host;
}

// A frame after a long stall (a debugger, a suspended laptop) counts as this long at most, so
// timers do not leap.
constexpr double kMaxFrameSeconds = 0.25;

}  // namespace

AppHost::AppHost(Engine& engine) : AppHost(engine, Options{}) {}

AppHost::AppHost(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {
  // The negated test also catches NaN. With maxFps 5 the fallback for hiddenFps is 5, not 10.
  if (!(options_.maxFps > 0)) options_.maxFps = 60;
  if (!(options_.hiddenFps > 0)) options_.hiddenFps = std::min(10.0, options_.maxFps);
  if (options_.screenshotInterval < 0) options_.screenshotInterval = 0;
  nextShotTime_ = engine_.unscaledTime() + options_.screenshotInterval;
  renderSystem_ = engine_.AddSystem(FramePhase::Render, [this](double) { RenderPhase(); });
  previous_ = CurrentHost();
  CurrentHost() = this;
  SyncScreen();
}

AppHost::~AppHost() {
  // Goes first, since the registered callback holds this pointer.
  engine_.RemoveSystem(renderSystem_);
  window_.reset();
  // Hands back the host that was current before, so nested hosts must go newest first.
  if (CurrentHost() == this) CurrentHost() = previous_;
}

AppHost* AppHost::Find() {
  AppHost* host = CurrentHost();
  return host && &host->engine_ == Engine::Find() ? host : nullptr;
}

bool AppHost::OpenWindow() {
  if (window_) return true;
  window_ = Window::Open(options_.window);
  if (!window_) return false;
  if (options_.sdlAudio) engine_.SetAudio(AudioSystem::CreateSdl());
  // A new window has shown nothing yet, so the next Present covers the whole frame.
  unshownAll_ = true;
  SyncScreen();
  return true;
}

void AppHost::CloseWindow() { window_.reset(); }

void AppHost::SyncScreen() {
  if (window_) {
    const PixelRect area = window_->displayArea(Screen::isPortrait()).rect();
    if (!area.empty() && (Screen::width() != area.width || Screen::height() != area.height))
      Screen::SetResolution(area.width, area.height);
  }
  const int w = Screen::width(), h = Screen::height();
  if (Canvas::screenWidth() != w || Canvas::screenHeight() != h) Canvas::SetScreenSize(w, h);
  if (framebuffer_.width() != w || framebuffer_.height() != h) {
    framebuffer_.Resize(w, h);
    unshownAll_ = true;
  }
}

bool AppHost::Draw() {
  const std::vector<PixelRect>& changed = renderer_.Render(framebuffer_);
  // While the whole frame is due, single areas need no record.
  if (!unshownAll_) {
    unshown_.insert(unshown_.end(), changed.begin(), changed.end());
    // Many small areas cost more to upload one by one than the union does.
    if (unshown_.size() > 16) {
      PixelRect all;
      for (const PixelRect& r : unshown_) all = all.Union(r);
      unshown_.assign(1, all);
    }
  }
  return !changed.empty();
}

void AppHost::RenderPhase() {
  SyncScreen();
  if (!window_ || !window_->visible()) return;
  Draw();
  if (unshownAll_) {
    unshown_.assign(1, framebuffer_.bounds());
    unshownAll_ = false;
  }
  window_->Present(framebuffer_, unshown_);
  unshown_.clear();
}

void AppHost::Frame(double dt) {
  if (window_) window_->PumpEvents();
  SyncScreen();
  engine_.Step(dt);
  WriteDueScreenshots();
}

void AppHost::WriteDueScreenshots() {
  std::vector<std::filesystem::path> requests;
  requests.swap(requests_);
  for (const auto& p : requests) Screenshot(p);
  if (options_.screenshotInterval > 0 && !options_.screenshotFolder.empty() && engine_.unscaledTime() >= nextShotTime_) {
    // Just large enough: 7 characters, up to 20 digits, 4 more and the terminator make 32.
    char name[32];
    std::snprintf(name, sizeof name, "screen-%06llu.png", static_cast<unsigned long long>(++shotNumber_));
    Screenshot(options_.screenshotFolder / name);
    // Keep the rhythm, but never owe a burst of shots after a stall.
    nextShotTime_ = std::max(nextShotTime_ + options_.screenshotInterval, engine_.unscaledTime());
  }
}

bool AppHost::Screenshot(const std::filesystem::path& path) {
  SyncScreen();
  Draw();
  if (!framebuffer_.SavePNG(path)) return false;
  written_.push_back(path);
  return true;
}

void AppHost::RequestScreenshot(std::filesystem::path path) { requests_.push_back(std::move(path)); }

void AppHost::RunFrames(long n, double dt) {
  for (long i = 0; i < n && !stop_.load() && !engine_.quitRequested(); ++i) Frame(dt);
}

void AppHost::Run() {
  using Clock = std::chrono::steady_clock;
  // Set back one frame, so the first dt is about 1 / maxFps and not zero.
  auto last = Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options_.maxFps));
  while (!stop_.load() && !engine_.quitRequested()) {
    const auto start = Clock::now();
    const double dt = std::clamp(std::chrono::duration<double>(start - last).count(), 0.0, kMaxFrameSeconds);
    last = start;
    Frame(dt);
    const double fps = window_ && !window_->visible() ? options_.hiddenFps : options_.maxFps;
    // Measured from the frame's start, so work counts towards the period: at 60 fps a 5 ms frame
    // sleeps about 11.7 ms.
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
  }
}

}  // namespace engine

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/AppComponents.h"
#include "app/Settings.h"
#include "engine/device/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/FilePreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebClient.h"

namespace {

std::atomic<bool> interrupted{false};

void OnSignal(int) { interrupted = true; }

void Usage() {
  std::puts(
      "usage: quendle [--headless] [--frames N] [--data DIR] [--settings FILE]\n"
      "  --headless   run without a window\n"
      "  --frames N   run N frames as fast as possible, then exit\n"
      "  --data DIR   keep the app's data (preferences, downloads) in DIR\n"
      "  --settings FILE  settings laid over resources/settings.json (hosts, keys, CA bundle)");
}

struct Options {
  bool headless = false;
  long frames = -1;
  std::string data;
  std::string settings;
};

bool ParseOptions(int argc, char** argv, Options& o, int& exitCode) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      o.frames = std::strtol(argv[++i], &end, 10);
      if (!end || *end || o.frames < 0) {
        std::fprintf(stderr, "quendle: --frames takes a whole number\n");
        exitCode = 2;
        return false;
      }
    } else if (a == "--data" && i + 1 < argc) {
      o.data = argv[++i];
    } else if (a == "--settings" && i + 1 < argc) {
      o.settings = argv[++i];
    } else if (a == "--help" || a == "-h") {
      Usage();
      exitCode = 0;
      return false;
    } else {
      std::fprintf(stderr, "quendle: unknown option %s\n", a.c_str());
      Usage();
      exitCode = 2;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int exitCode = 0;
  if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;

  try {
    Settings::LoadDefaults();
    if (!options.settings.empty()) Settings::Load(options.settings);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quendle: %s\n", e.what());
    return 2;
  }
  if (std::string ca = Settings::Get("tls.caBundle"); !ca.empty()) engine::WebClient::Shared().SetCaBundle(ca);

  if (!options.data.empty()) {
    std::filesystem::path root = std::filesystem::absolute(options.data);
    engine::Application::SetDataFolders((root / "data").string(), (root / "cache").string());
  }
  std::error_code ec;
  std::filesystem::create_directories(engine::Application::persistentDataPath(), ec);
  std::filesystem::create_directories(engine::Application::temporaryCachePath(), ec);
  engine::PlayerPrefs::Install(std::make_unique<engine::FilePreferenceStore>(
      (std::filesystem::path(engine::Application::persistentDataPath()) / "prefs.bin").string()));

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  engine::Engine engine;
  RegisterAppComponents();
  engine::SceneManager::sceneLoaded().Add([](engine::Scene& scene) {
    std::printf("quendle: scene %s loaded\n", scene.name().c_str());
    std::fflush(stdout);
  });
  std::printf("quendle: engine started (headless), data in %s\n",
              engine::Application::persistentDataPath().c_str());
  if (!engine::SceneManager::LoadSceneAsync("Login")) return 1;

  using Clock = std::chrono::steady_clock;
  constexpr double kFrame = 1.0 / 60.0;
  auto last = Clock::now();
  for (long f = 0; options.frames < 0 || f < options.frames; ++f) {
    if (interrupted) engine::Application::Quit();
    if (engine.quitRequested()) break;
    if (options.frames >= 0) {
      engine.Step(kFrame);
      continue;
    }
    // Real time: one frame per 1/60 s.
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Step(dt);
    std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
  }
  engine::Application::Quit();
  engine::PlayerPrefs::Save();
  std::printf("quendle: stopped after %llu frames\n", static_cast<unsigned long long>(engine.frameCount()));
  return 0;
}

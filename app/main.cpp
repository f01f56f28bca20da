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
#include "engine/gui/Texture2D.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/FilePreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebClient.h"
#include "engine/window/AppHost.h"
#include "platform/DesktopNativePlugin.h"
#include "platform/NativePlugin.h"

namespace {

engine::AppHost* host = nullptr;

void OnSignal(int) {
  if (host) host->Stop();
}

void Usage() {
  std::puts(
      "usage: quendle [--headless] [--frames N] [--data DIR] [--settings FILE] [--screenshot FILE]\n"
      "               [--screenshots DIR]\n"
      "  --headless         run without a window (also the fallback when there is no display)\n"
      "  --frames N         run N frames as fast as possible, then exit\n"
      "  --data DIR         keep the app's data (preferences, downloads) in DIR\n"
      "  --settings FILE    settings laid over resources/settings.json (hosts, keys, CA bundle)\n"
      "  --screenshot FILE  write the screen to FILE (PNG) and exit: after N frames with --frames,\n"
      "                     else after 4 seconds of real time\n"
      "  --screenshots DIR  write the screen to DIR every 2 seconds");
}

struct Options {
  bool headless = false;
  long frames = -1;
  std::string data;
  std::string settings;
  std::string screenshot;
  std::string screenshots;
};

bool ParseOptions(int argc, char** argv, Options& o, int& exitCode) {
  auto value = [&](int& i) -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = nullptr;
    if (a == "--headless") {
      o.headless = true;
      continue;
    }
    if (a == "--help" || a == "-h") {
      Usage();
      exitCode = 0;
      return false;
    }
    if (a == "--frames" || a == "--data" || a == "--settings" || a == "--screenshot" || a == "--screenshots") {
      v = value(i);
      if (!v) {
        std::fprintf(stderr, "quendle: %s needs a value\n", a.c_str());
        exitCode = 2;
        return false;
      }
    } else {
      std::fprintf(stderr, "quendle: unknown option %s\n", a.c_str());
      Usage();
      exitCode = 2;
      return false;
    }
    if (a == "--frames") {
      char* end = nullptr;
      o.frames = std::strtol(v, &end, 10);
      if (!end || *end || o.frames < 0) {
        std::fprintf(stderr, "quendle: --frames takes a whole number\n");
        exitCode = 2;
        return false;
      }
    } else if (a == "--data") {
      o.data = v;
    } else if (a == "--settings") {
      o.settings = v;
    } else if (a == "--screenshot") {
      o.screenshot = v;
    } else {
      o.screenshots = v;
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
    // Pictures the app's own files hold; covers and post pictures have their own, smaller bound.
    engine::Texture2D::SetMaxSide(static_cast<int>(Settings::GetInt("picture.maxSide")));
    engine::WebClient::Get().SetMaxBodyBytes(static_cast<std::size_t>(Settings::GetInt("web.maxReplyBytes")));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quendle: %s\n", e.what());
    return 2;
  }
  if (std::string ca = Settings::Get("tls.caBundle"); !ca.empty()) engine::WebClient::Get().SetCaBundle(ca);
  // The camera and the gallery of this machine: the file the setting names, else nothing picked.
  auto plugin = std::make_shared<platform::DesktopNativePlugin>();
  plugin->AnswerPictures(Settings::Get("platform.picture"));
  platform::NativePlugin::Install(plugin);

  if (!options.data.empty()) {
    std::filesystem::path root = std::filesystem::absolute(options.data);
    engine::Application::SetDataFolders((root / "data").string(), (root / "cache").string());
  }
  std::error_code ec;
  std::filesystem::create_directories(engine::Application::persistentDataPath(), ec);
  std::filesystem::create_directories(engine::Application::temporaryCachePath(), ec);
  engine::PlayerPrefs::Install(std::make_unique<engine::FilePreferenceStore>(
      (std::filesystem::path(engine::Application::persistentDataPath()) / "prefs.bin").string()));

  engine::Engine engine;
  RegisterAppComponents();

  engine::AppHost::Options hostOptions;
  if (!options.screenshots.empty()) {
    hostOptions.screenshotFolder = options.screenshots;
    hostOptions.screenshotInterval = 2.0;
  }
  engine::AppHost appHost(engine, hostOptions);
  host = &appHost;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  bool windowed = false;
  if (!options.headless) {
    windowed = appHost.OpenWindow();
    if (!windowed) std::printf("quendle: no display available, running headless\n");
  }
  engine::SceneManager::sceneLoaded().Add([](engine::Scene& scene) {
    std::printf("quendle: scene %s loaded\n", scene.name().c_str());
    std::fflush(stdout);
  });
  std::printf("quendle: engine started (%s), data in %s\n", windowed ? "windowed" : "headless",
              engine::Application::persistentDataPath().c_str());
  std::fflush(stdout);
  if (!engine::SceneManager::LoadSceneAsync("Login")) return 1;

  std::thread timer;
  if (options.frames >= 0) {
    appHost.RunFrames(options.frames);
  } else {
    if (!options.screenshot.empty()) {
      // Long enough, in real time, for start-up's requests to the backend to come back.
      timer = std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(4));
        if (host) host->Stop();
      });
    }
    appHost.Run();
  }
  if (timer.joinable()) timer.join();
  if (!options.screenshot.empty()) {
    if (!appHost.Screenshot(options.screenshot)) {
      std::fprintf(stderr, "quendle: could not write %s\n", options.screenshot.c_str());
      exitCode = 1;
    } else {
      std::printf("quendle: screenshot written to %s\n", options.screenshot.c_str());
    }
  }
  engine::Application::Quit();
  engine::PlayerPrefs::Save();
  host = nullptr;
  std::printf("quendle: stopped after %llu frames\n", static_cast<unsigned long long>(engine.frameCount()));
  return exitCode;
}

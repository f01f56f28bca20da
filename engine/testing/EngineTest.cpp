/*
 * Sets up and clears away the state around one test, and steps its engine by hand. SetUp puts the
 * process-wide services into a known state before it creates the engine, because they outlive any
 * single engine; TearDown drops the engine first and then restores them. The step helpers advance
 * the engine in slices of dt and measure progress on its unscaled time. LogCapture listens to the
 * static log event while it lives and answers searches over what it collected.
 */
#include "engine/testing/EngineTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine::testing {

// The event holds a raw this, so the destructor has to unregister; otherwise the next log line
// would call into a destroyed object.
LogCapture::LogCapture() { Debug::logMessageReceived().Add(this, &LogCapture::OnLog); }
LogCapture::~LogCapture() { Debug::logMessageReceived().RemoveTarget(this); }

void LogCapture::OnLog(const std::string& condition, const std::string&, LogType type) {
  lines_.push_back({type, condition});
}

bool LogCapture::Contains(std::string_view fragment, LogType type) const {
  for (auto& l : lines_)
    if (l.type == type && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogType type) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.type == type) ++n;
  return n;
}

void EngineTest::SetUp() {
  dataFolder_ = std::make_unique<TempFolder>("quendle-test");
  dataDir_ = dataFolder_->path();
  Debug::SetEchoMinimum(LogType::Warning);
  Application::Reset();
  Application::SetURLOpener("");  // record addresses, never launch a browser
  Application::SetDataFolders((dataDir_ / "data").string(), (dataDir_ / "cache").string());
  std::filesystem::create_directories(dataDir_ / "data");
  std::filesystem::create_directories(dataDir_ / "cache");
  Screen::Reset();
  SystemInfo::Reset();
  PlayerPrefs::Install(std::make_unique<MemoryPreferenceStore>());
  clock_ = std::make_shared<FixedClock>(DateTime(2026, 12, 26, 1, 0, 0), TimeSpan::FromHours(9));
  Clock::Install(clock_);
  engine_ = std::make_unique<Engine>();
  engine_->SetAudio(AudioSystem::CreateVirtual());
  // Capturing starts last, so lines logged during the setup above are not in it.
  logHolder_ = std::make_unique<LogCapture>();
  log_ = logHolder_.get();
}

void EngineTest::TearDown() {
  // The engine goes while its clock, folders and log capture still exist, so its shutdown can use
  // them and its last log lines are still caught.
  engine_.reset();
  Clock::Install(nullptr);
  PlayerPrefs::Install(std::make_unique<MemoryPreferenceStore>());
  Application::Reset();
  Application::SetURLOpener("");
  logHolder_.reset();
  log_ = nullptr;
  dataFolder_.reset();
}

void EngineTest::StepFrames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine_->Step(dt);
}

void EngineTest::StepSeconds(double seconds, double dt) {
  // The slack of a millionth of a frame absorbs rounding in the summed time: 0.5 s at 1/60 takes
  // 30 steps, even if the 30th ends a hair short.
  double end = engine_->unscaledTime() + seconds - dt * 1e-6;
  while (engine_->unscaledTime() < end) engine_->Step(dt);
}

bool EngineTest::StepUntil(const std::function<bool()>& pred, double limitSeconds, double dt) {
  double end = engine_->unscaledTime() + limitSeconds;
  // The predicate is tested before the first step, so a condition that already holds costs no
  // frame, and once more after the last step before the limit counts.
  while (!pred()) {
    if (engine_->unscaledTime() >= end) return false;
    engine_->Step(dt);
  }
  return true;
}

}  // namespace engine::testing

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/Files.h"
#include "engine/testing/LogCapture.h"

namespace engine::testing {

// A fresh engine per test with a stepped clock, virtual audio and microphone, in-memory
// preferences, a fixed wall clock (see clock_) and private temporary data and cache folders.
class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override;
  void TearDown() override;

  Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  void StepFrames(int n, double dt = kFrame);
  void StepSeconds(double seconds, double dt = kFrame);
  // Steps until pred holds; false when limitSeconds of frame time passed first.
  bool StepUntil(const std::function<bool()>& pred, double limitSeconds = 10, double dt = kFrame);

  std::unique_ptr<Engine> engine_;
  std::filesystem::path dataDir_;
  // The wall clock DateTime::Now reads: 2026-12-26 10:00 local (UTC+9) until a test moves it.
  std::shared_ptr<FixedClock> clock_;
  LogCapture* log_ = nullptr;

 private:
  std::unique_ptr<TempFolder> dataFolder_;
  std::unique_ptr<LogCapture> logHolder_;
};

}  // namespace engine::testing

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/testing/LogCapture.h"

namespace engine::testing {

// A fresh engine per test with a stepped clock and a private temporary data folder.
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
  LogCapture* log_ = nullptr;

 private:
  std::unique_ptr<LogCapture> logHolder_;
};

}  // namespace engine::testing

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/runtime/Debug.h"
#include "engine/testing/Files.h"
#include "engine/testing/LogCapture.h"

namespace engine::device_test {

using testing::LogCapture;
using testing::ModeOf;
using testing::ReadBytes;
using testing::WriteBytes;
using testing::TempFolder;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Every device test starts from a fresh start-up state, with a private data folder and no
// browser ever launched.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    Application::SetDataFolders(data / "data", data / "cache");
  }
  void TearDown() override { Reset(); }

  static void Reset() {
    Application::Reset();
    Application::SetURLOpener("");
    Screen::Reset();
    SystemInfo::Reset();
  }

  TempFolder data;
};

}  // namespace engine::device_test

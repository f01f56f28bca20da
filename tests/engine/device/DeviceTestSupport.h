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

namespace engine::device_test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendle-device-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned ModeOf(const std::string& path) {
  return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u;
}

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

class LogCapture {
 public:
  struct Entry {
    LogType type;
    std::string message;
  };
  LogCapture() {
    token_ = Debug::logMessageReceived().Add(
        [this](const std::string& message, const std::string&, LogType type) { entries.push_back({type, message}); });
  }
  ~LogCapture() { Debug::logMessageReceived().Remove(token_); }
  bool Has(LogType type, const std::string& part) const {
    for (const auto& e : entries) {
      if (e.type == type && e.message.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<Entry> entries;

 private:
  Debug::Receiver::Token token_ = 0;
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

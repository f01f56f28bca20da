#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/runtime/Debug.h"

namespace engine::storage_test {

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendle-storage-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline unsigned ModeOf(const std::string& path) {
  return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u;
}

// Collects what the engine log receives while it lives.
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

  int Count(LogType type) const {
    int n = 0;
    for (const auto& e : entries) n += e.type == type;
    return n;
  }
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

}  // namespace engine::storage_test

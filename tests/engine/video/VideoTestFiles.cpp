#include "tests/engine/video/VideoTestFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "engine/testing/Files.h"

namespace engine::testing {

const std::filesystem::path& VideoFiles::folder() {
  static TempFolder folder("quendle-videos");
  return folder.path();
}

std::filesystem::path VideoFiles::Make(const std::string& name, const devserver::VideoSpec& spec) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const auto path = folder() / name;
  if (!std::filesystem::exists(path) && !devserver::MakeVideo(path, spec)) {
    ADD_FAILURE() << "ffmpeg could not make " << name;
  }
  return path;
}

const std::filesystem::path& VideoFiles::Short() {
  static const auto path = Make("short.mp4", {.seconds = 2, .width = 320, .height = 180, .fps = 30, .sound = true});
  return path;
}

const std::filesystem::path& VideoFiles::Six() {
  static const auto path = Make("six.mp4", {.seconds = 6, .width = 160, .height = 90, .fps = 30, .sound = true});
  return path;
}

const std::filesystem::path& VideoFiles::Silent() {
  static const auto path = Make("silent.mp4", {.seconds = 2, .width = 160, .height = 90, .fps = 25, .sound = false});
  return path;
}

}  // namespace engine::testing

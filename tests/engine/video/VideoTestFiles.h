#pragma once

#include <filesystem>
#include <string>

#include "devserver/VideoFiles.h"

namespace engine::testing {

// Short clips made once per test program with the ffmpeg tool, in a folder of their own.
class VideoFiles {
 public:
  // 2 s at 30 frames a second, 320 x 180, with a tone.
  static const std::filesystem::path& Short();
  // 6 s at 30 frames a second, 160 x 90, with a tone.
  static const std::filesystem::path& Six();
  // 2 s at 25 frames a second, no sound.
  static const std::filesystem::path& Silent();
  // Any other clip, made on first use under that name.
  static std::filesystem::path Make(const std::string& name, const devserver::VideoSpec& spec);
  static const std::filesystem::path& folder();
};

}  // namespace engine::testing

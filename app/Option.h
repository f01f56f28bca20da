#pragma once

#include <optional>
#include <string>

#include "engine/codec/Nrbf.h"

// The sound settings: music and effects on or off, and their volumes from 0 to 1.
class Option {
 public:
  static constexpr const char* kClassName = "Option";

  bool bgm = true;          // background music (and narration) on
  bool effectSnd = true;    // effects on
  float bgmScale = 1.0f;    // music and narration volume
  float effectScale = 1.0f; // effect volume

  engine::NrbfObject ToNrbf() const;
  static std::optional<Option> FromNrbf(const engine::NrbfObject& o, std::string& why);

  bool operator==(const Option&) const = default;
};

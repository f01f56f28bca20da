#pragma once

#include "engine/runtime/Math.h"

// Background colours of the video sources and of e-books.
struct ColCode {
  static constexpr engine::Color YouTube{221 / 255.0f, 60 / 255.0f, 67 / 255.0f, 1};
  static constexpr engine::Color Vimeo{116 / 255.0f, 70 / 255.0f, 185 / 255.0f, 1};
  static constexpr engine::Color EBook{242 / 255.0f, 150 / 255.0f, 37 / 255.0f, 1};
};

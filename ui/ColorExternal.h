#pragma once

#include "engine/runtime/Math.h"

// Colour helpers.
class ColorExternal {
 public:
  // The colour with its alpha replaced.
  static engine::Color ChangeA(engine::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }
};

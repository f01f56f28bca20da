/*
 * Builds a changed copy of a 2-vector: v arrives by value, so the caller's own vector stays as it
 * was and the result has to be assigned back to take effect.
 */
#pragma once

#include "engine/runtime/Math.h"

// A 2-vector with some components replaced, added to or scaled.
class Vector2External {
 public:
  static engine::Vector2 ChangeX(engine::Vector2 v, float x) { return {x, v.y}; }
  static engine::Vector2 ChangeY(engine::Vector2 v, float y) { return {v.x, y}; }
  static engine::Vector2 OpX(engine::Vector2 v, float x) { return {v.x + x, v.y}; }
  static engine::Vector2 OpY(engine::Vector2 v, float y) { return {v.x, v.y + y}; }
  static engine::Vector2 OpXY(engine::Vector2 v, float x, float y) { return {v.x + x, v.y + y}; }
  static engine::Vector2 MulY(engine::Vector2 v, float y) { return {v.x, v.y * y}; }
};

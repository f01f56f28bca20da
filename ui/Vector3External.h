/*
 * Builds a changed copy of a 3-vector and leaves the caller's own as it was, so the result has to
 * be assigned back; z is carried over as it is by every function except ChangeZ, which keeps depth
 * through changes in x and y.
 */
#pragma once

#include "engine/runtime/Math.h"

// A 3-vector with some components replaced, added to or scaled.
class Vector3External {
 public:
  static engine::Vector3 ChangeX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
  static engine::Vector3 ChangeY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
  static engine::Vector3 ChangeZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
  static engine::Vector3 ChangeXY(engine::Vector3 v, float x, float y) { return {x, y, v.z}; }
  static engine::Vector3 OpX(engine::Vector3 v, float x) { return {v.x + x, v.y, v.z}; }
  static engine::Vector3 OpY(engine::Vector3 v, float y) { return {v.x, v.y + y, v.z}; }
  static engine::Vector3 OpXY(engine::Vector3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
  static engine::Vector3 MulY(engine::Vector3 v, float y) { return {v.x, v.y * y, v.z}; }
};

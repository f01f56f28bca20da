#pragma once

#include <cstdint>

namespace engine {

// Frame time of the running engine. Scaled time stops when timeScale is 0; real time does not.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::uint64_t frameCount();
  // Unscaled seconds since the engine started, as the frame clock has counted them.
  static double realtimeSinceStartup();
};

}  // namespace engine

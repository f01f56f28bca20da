#pragma once

#include <cstdint>

class JSONObject;

// Thresholds for judging a spoken answer, delivered by the server check reply. All 0 until set.
struct SpeechRecognize {
  static inline float WordMatchRate = 0;
  static inline float WordMatchAverage = 0;
  static inline float WordMatchRetryRate = 0;
  static inline float SentenceMatchRate = 0;
  static inline float SentenceMatchAverage = 0;
  static inline std::int32_t SentenceMatchAvgCnt = 0;
  static inline float RRperScore = 0;

  // From the reply's "speech_recognize" object; a missing entry reads as 0.
  static void Set(const JSONObject& json);
};

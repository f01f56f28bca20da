#pragma once

#include <string_view>

namespace devserver {

class Store;

// What a learner watched of one video (a content row): the seconds watched in all, kept below
// the video's length, and where the last visit stopped (0 when it was watched to its end).
struct VideoWatch {
  int playTime = 0;
  int playLength = 0;

  static VideoWatch Read(Store& store, std::string_view userId, int contentSeq);
  // Adds watched seconds, never past `length`.
  static void AddPlayTime(Store& store, std::string_view userId, int contentSeq, int seconds, int length);
  static void SetPlayLength(Store& store, std::string_view userId, int contentSeq, int seconds);
};

}  // namespace devserver

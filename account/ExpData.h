#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/JSONObject.h"

// One spoken part of an expression, by its place in the expression's audio.
struct ExpChunk {
  std::string text;
  float audioStartPos = 0;
  float audioEndPos = 0;
  float duration() const { return audioEndPos - audioStartPos; }
};

class ExpDialog;

// An expression card.
class ExpData {
 public:
  std::int32_t id = 0;
  std::string text;
  std::int32_t level = 0;
  std::string localize;
  std::int32_t studyCnt = 0;
  bool isPlayGame = false;
  std::string audioName;
  bool isMaster = false;
  bool isAnswer = false;
  std::vector<ExpChunk> chunkList;
  std::vector<ExpDialog> dialogList;

  ExpData() = default;
  explicit ExpData(const JSONObject& json);
  virtual ~ExpData() = default;

  // The sentence, with its translation in brackets on a second line for a Korean device.
  std::string Desc() const;

 protected:
  // Up to four parts from the non-empty texts under textKey1..4, each ending at timeKey1..4 and
  // starting where the one before ended.
  void ReadChunks(const JSONObject& json, const char* textKey, const char* timeKey);
  static std::string OggName(std::string audio);
};

// One line of an expression's dialogue, read from its own keys.
class ExpDialog : public ExpData {
 public:
  ExpDialog() = default;
  explicit ExpDialog(const JSONObject& json);
};

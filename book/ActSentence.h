#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "book/ActiWord.h"
#include "ui/JSONObject.h"

// One timed sentence of a unit's sound file.
class ActSentence {
 public:
  std::int32_t id = 0;
  std::string text;
  float startTime = 0;  // seconds
  float endTime = 0;
  float duration = 0;
  std::string imgName;
  bool isHide = false;
  float rate = 0;     // share of the whole sound time, set by the screen
  float posRate = 0;  // sum of the earlier sentences' shares

  ActSentence() = default;
  explicit ActSentence(const JSONObject& json);
  virtual ~ActSentence() = default;
};

// A sentence with the unit's words that occur in it; the reply parser fills the words.
class ASWord : public ActSentence {
 public:
  std::vector<ActiWord> words;

  ASWord() = default;
  explicit ASWord(const JSONObject& json) : ActSentence(json) {}
};

// A sentence with its translation.
class ASTranslation : public ActSentence {
 public:
  std::string translation;

  ASTranslation() = default;
  explicit ASTranslation(const JSONObject& json) : ActSentence(json), translation(json.GetStr("translation")) {}
};

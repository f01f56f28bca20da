#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class JSONObject;

// One transcript alternative of a recognition.
struct STTTrans {
  std::string text;
  float transRate = 0;    // the recognizer's confidence, 0 to 1
  float correctRate = 0;  // how well it matches the expected text, 0 to 1
};

// The alternatives of one recognition and the judgement of them against an expected text.
// Rates compare in single precision: 4 of 5 letters must meet a threshold of 0.8f.
class STTResult {
 public:
  std::vector<std::shared_ptr<STTTrans>> transList;  // in the recognizer's order
  std::shared_ptr<STTTrans> highTrans;               // best match rate so far
  int correctIdx = -1;
  bool isCorrect = false;

  // From {"transcript": text, "confidence": number}.
  void AddTrans(const JSONObject& json);
  void AddTrans(std::string text, float confidence);
  // Marks `trans` as the correct one (its position, -1 when it is not in the list).
  bool SetCorrect(const std::shared_ptr<STTTrans>& trans);
  void Clear();

  // A single expected word, letter by letter.
  bool WordCheck(std::string_view answer);
  // An expected sentence, word by word.
  bool ExpressionCheck(std::string_view dest);

  std::string correctStr() const;
  float transRate() const;
  std::string firstTrans() const;
  float firstRate() const;

 private:
  void Offer(const std::shared_ptr<STTTrans>& trans);
};

// One word of a sentence as a spoken chunk.
struct STChunk {
  std::string text;
  bool correct = false;
  bool Check(std::string_view dest);
};

// One character of a spelled answer.
struct STSpelling {
  std::string text;
  bool correct = false;
  bool Check(std::string_view dest);
};

// Text as the matchers compare it: without , . ! ? ' and line breaks, in lower case.
std::string SttNormal(std::string_view text);

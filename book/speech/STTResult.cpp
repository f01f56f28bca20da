/*
 * Judges the alternatives of one recognition against an expected text. WordCheck and
 * ExpressionCheck bring both sides to the same form with SttNormal, rate the alternatives in list
 * order and keep the best one in highTrans through Offer. They stop at the first alternative that
 * meets its threshold in SpeechRecognize; failing that, a weaker test over the whole list may
 * still accept the best one. SetCorrect records the accepted entry, which correctStr and transRate
 * then read back.
 */
#include "book/speech/STTResult.h"

#include <algorithm>
#include <cctype>

#include "book/speech/SpeechRecognize.h"
#include "ui/JSONObject.h"
#include "ui/Utils.h"
#include "ui/stringExternal.h"

namespace {

// Changes only A to Z, so the bytes of accented or other UTF-8 letters pass through unaltered,
// whatever the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(' ', from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  // An empty text splits into one empty piece; erasing it gives an empty list.
  auto empty = std::find(out.begin(), out.end(), std::string());
  if (empty != out.end()) out.erase(empty);
  return out;
}

}  // namespace

std::string SttNormal(std::string_view text) { return Lower(stringExternal::ReplacePeriod(text)); }

void STTResult::AddTrans(const JSONObject& json) {
  AddTrans(json.GetStr("transcript"), json.GetFloat("confidence"));
}

void STTResult::AddTrans(std::string text, float confidence) {
  auto t = std::make_shared<STTTrans>();
  t->text = std::move(text);
  t->transRate = confidence;
  transList.push_back(std::move(t));
}

// The result is true in each case, so that a check can mark and return in one statement.
bool STTResult::SetCorrect(const std::shared_ptr<STTTrans>& trans) {
  isCorrect = true;
  auto it = std::find(transList.begin(), transList.end(), trans);
  correctIdx = it == transList.end() ? -1 : static_cast<int>(it - transList.begin());
  return true;
}

void STTResult::Clear() {
  transList.clear();
  highTrans.reset();
  correctIdx = -1;
  isCorrect = false;
}

void STTResult::Offer(const std::shared_ptr<STTTrans>& trans) {
  // The strict comparison keeps the earlier alternative on a tie; the first one offered is taken
  // even at rate 0.
  if (!highTrans || trans->correctRate > highTrans->correctRate) highTrans = trans;
}

bool STTResult::WordCheck(std::string_view answer) {
  const std::string a = SttNormal(answer);
  float sum = 0;
  for (const auto& t : transList) {
    const float r = Utils::WordCheck(a, SttNormal(t->text));
    if (r == 1.0f) {
      t->correctRate = 1.0f;
      highTrans = t;
      return SetCorrect(t);
    }
    t->correctRate = r;
    Offer(t);
    if (r >= SpeechRecognize::WordMatchRate) return SetCorrect(t);
    sum += r;
  }
  if (transList.empty()) return false;
  // With an average threshold of 0.6, rates of 0.75 and 0.5 average 0.625 and pass, and the 0.75
  // alternative is marked.
  if (SpeechRecognize::WordMatchAverage <= sum / static_cast<float>(transList.size())) return SetCorrect(highTrans);
  return false;
}

bool STTResult::ExpressionCheck(std::string_view dest) {
  const std::string d = SttNormal(dest);
  const std::vector<std::string> dw = Words(d);
  int count = 0;
  for (const auto& t : transList) {
    const std::string text = SttNormal(t->text);
    if (text == d) {
      t->correctRate = 1.0f;
      highTrans = t;
      return SetCorrect(t);
    }
    const std::vector<std::string> tw = Words(text);
    // Also keeps tw[i] in range below. Longer alternatives stay in, their extra words ignored: "i
    // am here now" scores 3 of 3 against "i am here".
    if (tw.size() < dw.size()) continue;
    int same = 0;
    // Words count only at the same position: "i like bad apples" against "i like red apples" gives
    // 3 / 4 = 0.75.
    for (std::size_t i = 0; i < dw.size(); ++i)
      if (tw[i] == dw[i]) ++same;
    const float rate = dw.empty() ? 0.0f : static_cast<float>(same) / static_cast<float>(dw.size());
    t->correctRate = rate;
    Offer(t);
    if (rate >= SpeechRecognize::SentenceMatchRate) return SetCorrect(t);
    if (rate >= SpeechRecognize::SentenceMatchAverage) ++count;
  }
  if (count < SpeechRecognize::SentenceMatchAvgCnt) return false;
  return SetCorrect(highTrans);
}

std::string STTResult::correctStr() const {
  if (!isCorrect || correctIdx < 0 || correctIdx >= static_cast<int>(transList.size())) return {};
  return transList[static_cast<std::size_t>(correctIdx)]->text;
}

float STTResult::transRate() const {
  if (!isCorrect || correctIdx < 0 || correctIdx >= static_cast<int>(transList.size())) return 0;
  return transList[static_cast<std::size_t>(correctIdx)]->transRate;
}

std::string STTResult::firstTrans() const { return highTrans && !transList.empty() ? highTrans->text : std::string(); }

float STTResult::firstRate() const { return highTrans && !transList.empty() ? highTrans->correctRate : 0.0f; }

bool STChunk::Check(std::string_view dest) {
  correct = Utils::WordCheck(stringExternal::ReplacePeriod(text), dest) >= SpeechRecognize::WordMatchRate;
  return correct;
}

// Only text is lowered, so dest must come in lower case: "A" matches "a" but not "A".
bool STSpelling::Check(std::string_view dest) {
  correct = Lower(text) == dest;
  return correct;
}

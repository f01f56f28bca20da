/*
 * Copies the matching thresholds from the server's reply into the statics that the answer checks
 * compare with; each call overwrites all seven, so nothing of an earlier reply survives.
 */
#include "book/speech/SpeechRecognize.h"

#include "ui/JSONObject.h"

void SpeechRecognize::Set(const JSONObject& json) {
  const JSONObject word = json.GetObject("word").value_or(JSONObject());
  const JSONObject sentence = json.GetObject("sentence").value_or(JSONObject());
  WordMatchRate = word.GetFloat("match_rate");
  WordMatchAverage = word.GetFloat("match_avg_rate");
  WordMatchRetryRate = word.GetFloat("match_retry_rate");
  SentenceMatchRate = sentence.GetFloat("match_rate");
  SentenceMatchAverage = sentence.GetFloat("match_avg_rate");
  SentenceMatchAvgCnt = sentence.GetInt("match_avg_cnt");
  RRperScore = json.GetFloat("rescore_rate");
}

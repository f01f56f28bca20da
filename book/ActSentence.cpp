/*
 * Fills a sentence from JSON, with its times turned from milliseconds into seconds.
 */
#include "book/ActSentence.h"

// duration reads endTime and startTime, so it must stay declared after both; times of 1500 and
// 4000 give 2.5.
ActSentence::ActSentence(const JSONObject& json)
    : id(json.GetInt("id")),
      text(json.GetStr("text")),
      startTime(static_cast<float>(json.GetNumber("start_time") / 1000.0)),
      endTime(static_cast<float>(json.GetNumber("end_time") / 1000.0)),
      duration(endTime - startTime),
      imgName(json.GetStr("image_url")) {}

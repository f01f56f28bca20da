/*
 * Reads a sentence from JSON, turning milliseconds into seconds: 2500 becomes 2.5.
 */
#include "book/UnscrambleData.h"

#include <algorithm>

UnscrambleData::UnscrambleData(const JSONObject& json)
    : text(json.GetStr("script")),
      startTime(static_cast<float>(json.GetNumber("start_time") / 1000.0)),
      endTime(static_cast<float>(json.GetNumber("end_time") / 1000.0)) {
  // Drops the piece marks, so "a/b" becomes "ab"; the pieces come from "chunk".
  text.erase(std::remove(text.begin(), text.end(), '/'), text.end());
  std::optional<JSONArray> pieces = json.GetArray("chunk");
  if (!pieces) return;
  for (std::size_t i = 0; i < pieces->Length(); ++i) chunk.push_back((*pieces)[i].GetStr());
}

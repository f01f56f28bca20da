/*
 * Reads expression cards and their dialogue lines from JSON. Both constructors share ReadChunks
 * and OggName but use different keys, such as "localized" on a card and "kortrans" on a line.
 */
#include "account/ExpData.h"

#include "net/NetContext.h"
#include "net/packets/JsonRead.h"

ExpData::ExpData(const JSONObject& json)
    : id(json.GetInt("exp_seq")),
      text(json.GetStr("sentence")),
      level(json.GetInt("word_level")),
      localize(json.GetStr("localized")),
      studyCnt(json.GetInt("study_count")),
      isPlayGame(json.GetInt("game_yn") == 1),
      audioName(OggName(json.GetStr("audio"))),
      isMaster(json.GetStr("master_yn") == "Y"),
      isAnswer(json.GetStr("answer_yn") == "Y") {
  ReadChunks(json, "word_part_", "word_time");
  for (const JSONObject& row : jsonread::ObjectsOf(json, "dialog")) dialogList.emplace_back(row);
}

// The base part is default-built, so fields not read here, such as studyCnt and dialogList, keep
// their defaults.
ExpDialog::ExpDialog(const JSONObject& json) {
  id = json.GetInt("expressions_seq");
  text = json.GetStr("sentence");
  level = json.GetInt("word_level");
  localize = json.GetStr("kortrans");
  audioName = OggName(json.GetStr("audio"));
  isAnswer = json.GetStr("answer_yn") == "Y";
  ReadChunks(json, "scramb", "time");
}

void ExpData::ReadChunks(const JSONObject& json, const char* textKey, const char* timeKey) {
  float start = 0;
  for (int i = 1; i <= 4; ++i) {
    std::string part = json.GetStr(std::string(textKey) + std::to_string(i));
    // An empty part leaves start alone, so the next part begins where the last kept one ended.
    // With end times 1.2, 2.0 and 3.5 and an empty second text, the chunks run 0 to 1.2 and 1.2 to
    // 3.5.
    if (part.empty()) continue;
    ExpChunk chunk;
    chunk.text = std::move(part);
    chunk.audioStartPos = start;
    chunk.audioEndPos = json.GetFloat(std::string(timeKey) + std::to_string(i));
    start = chunk.audioEndPos;
    chunkList.push_back(std::move(chunk));
  }
}

std::string ExpData::OggName(std::string audio) { return jsonread::ReplaceAll(std::move(audio), ".mp3", ".ogg"); }

std::string ExpData::Desc() const {
  if (NetContext::State().systemLan() == "ko") return text + "\n[" + localize + "]";
  return text;
}

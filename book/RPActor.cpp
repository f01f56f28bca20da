/*
 * Builds a dialogue line from its JSON record, turning both of its times from milliseconds into
 * seconds.
 */
#include "book/RPActor.h"

#include <charconv>
#include <cmath>

#include "engine/runtime/Debug.h"

float RPTimeSeconds(const JSONObject& json, std::string_view key) {
  const engine::json::Value* v = json.GetValue(key);
  // A missing key gives 0 without a log line.
  if (!v) return 0;
  if (v->IsNumber()) return static_cast<float>(v->AsNumber() / 1000.0);
  const std::string text = json.GetStr(key);
  double ms = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, ms);
  // The whole text must be one finite number: "1500" gives 1.5, while an empty text, "12ms" or
  // "inf" is logged and gives 0.
  if (ec != std::errc() || stop != end || !std::isfinite(ms)) {
    engine::Debug::Log("Role play: \"" + std::string(key) + "\" holds \"" + text + "\", not a time; 0 is used");
    return 0;
  }
  return static_cast<float>(ms / 1000.0);
}

RPActor::RPActor(const JSONObject& json)
    : id(json.GetInt("idx")),
      actorName(json.GetStr("part")),
      text(json.GetStr("text")),
      startTime(RPTimeSeconds(json, "startTime")),
      endTime(RPTimeSeconds(json, "endTime")),
      imgName(json.GetStr("imageName")),
      soundName(json.GetStr("soundFile")),
      modeDate(json.GetStr("modifyDate")),
      partImgName(json.GetStr("partImageName")) {}

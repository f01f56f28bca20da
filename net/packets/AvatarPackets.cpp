/*
 * Turns avatar and expression requests into form text and reads the replies back into typed
 * fields. All but one Serialize extend the prefix that ReqPacket::Serialize returns. Each
 * Deserialize runs ResPacket::Deserialize first, fills its fields only when Success or SuccessData
 * yields an object, and returns the base result unchanged. The static handlers at the end pass raw
 * reply text to ResPacket::Deliver along with the reply type it belongs to.
 */
#include "net/packets/AvatarPackets.h"

#include <charconv>
#include <cmath>

#include "core/EnumText.h"
#include "net/packets/ReplyRead.h"

using replyread::Success;
using replyread::SuccessData;

namespace {

// A number the server sends as text; 0, with a warning, when the text is no whole number.
std::int32_t WholeNumberOf(const JSONObject& o, std::string_view key) {
  const engine::json::Value* v = o.GetValue(key);
  // A bare number is taken only when it is whole and its magnitude is below 2^31, which keeps the
  // cast defined. 12.0 gives 12; 12.5 or NaN fails here, leaves the text empty and ends in the
  // warning.
  if (v && v->IsNumber() && std::trunc(v->AsNumber()) == v->AsNumber() && std::fabs(v->AsNumber()) < 2147483648.0)
    return static_cast<std::int32_t>(v->AsNumber());
  const std::string text = v && v->IsString() ? o.GetStr(key) : std::string();
  std::int32_t n = 0;
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, n);
  // The whole text must be used up: "42" gives 42, "42x" stops at the x and is refused, and a
  // value too big for 32 bits sets ec.
  if (!text.empty() && ec == std::errc() && at == end) return n;
  engine::Debug::LogWarning("\"" + std::string(key) + "\" is no whole number; 0 is used");
  return 0;
}

}  // namespace

std::string CS_CreateAvatar::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "year", year);
  AppendField(text, "sex", sex);
  // Only digits and commas: the list is written as it is.
  text += "&favor_list=[";
  // The comma goes before every element but the first, so {3, 7} gives [3,7] and an empty list
  // gives [].
  for (std::size_t i = 0; i < favoriteList.size(); ++i) {
    if (i) text += ",";
    text += std::to_string(favoriteList[i]);
  }
  text += "]";
  return text;
}

std::optional<JSONObject> SC_CreateAvatar::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  // C_NO is looked up beside "data", not inside it. A charId of 0 can mean a failed reply or an id
  // that was no whole number.
  if (std::optional<JSONObject> ok = Success(*this, result)) charId = WholeNumberOf(*ok, "C_NO");
  return result;
}

std::string CS_DeleteAvatar::Serialize() {
  std::string text;
  AppendFirstField(text, "c_id", std::to_string(charId));
  return text;
}

std::string CS_UpdateAvatarInfo::Serialize() {
  std::string text = ReqPacket::Serialize();
  // The enumerator's name goes on the wire, so renaming a SexType value changes the request.
  AppendField(text, "sex", NCore::EnumName(sex));
  AppendField(text, "sex_type", charType);
  AppendField(text, "nickname", nickName);
  return text;
}

std::optional<JSONObject> SC_GetAvatarInfo::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = SuccessData(*this, result)) {
    trophyList = replyread::IntsOf(*data, "collections");
    favorite = replyread::IntsOf(*data, "favorites");
  }
  return result;
}

std::optional<JSONObject> SC_GetAvatarExpression::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> ok = Success(*this, result)) {
    // Here "data" is an array, so it is fetched from the Success object. Elements that are not
    // objects are skipped, and rows are added to whatever expressionList already holds.
    std::optional<JSONArray> rows = ok->GetArray("data");
    if (rows)
      for (std::size_t i = 0; i < rows->Length(); ++i)
        if (std::optional<JSONObject> row = (*rows)[i].Obj()) expressionList.emplace_back(*row);
  }
  return result;
}

std::string CS_StudyExpression::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "exp_seq", expId);
  return text;
}

std::optional<JSONObject> SC_StudyExpression::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> data = SuccessData(*this, result)) {
    expId = data->GetInt("exp_seq");
    studyCnt = data->GetInt("study_count");
  }
  return result;
}

std::string CS_ExpressionGameResult::Serialize() {
  std::string text = ReqPacket::Serialize();
  AppendField(text, "exp_seq", id);
  AppendField(text, "game_method", type);
  return text;
}

std::optional<JSONObject> SC_ExpressionGameResult::Deserialize(std::string_view text) {
  std::optional<JSONObject> result = ResPacket::Deserialize(text);
  if (std::optional<JSONObject> ok = Success(*this, result)) gold = ok->GetInt("item_money");
  return result;
}

void SC_CreateAvatar::OnSC_CreateAvatar(const std::string& text) { ResPacket::Deliver<SC_CreateAvatar>(text); }
void SC_DeleteAvatar::OnSC_DeleteAvatar(const std::string& text) { ResPacket::Deliver<SC_DeleteAvatar>(text); }
void SC_UpdateAvatarInfo::OnSC_UpdateAvatarInfo(const std::string& text) { ResPacket::Deliver<SC_UpdateAvatarInfo>(text); }
void SC_GetAvatarInfo::OnSC_GetAvatarInfo(const std::string& text) { ResPacket::Deliver<SC_GetAvatarInfo>(text); }
void SC_GetAvatarExpression::OnSC_GetAvatarExpression(const std::string& text) {
  ResPacket::Deliver<SC_GetAvatarExpression>(text);
}
void SC_StudyExpression::OnSC_StudyExpression(const std::string& text) { ResPacket::Deliver<SC_StudyExpression>(text); }
void SC_ExpressionGameResult::OnSC_ExpressionGameResult(const std::string& text) {
  ResPacket::Deliver<SC_ExpressionGameResult>(text);
}

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "net/ResPacket.h"
#include "net/packets/JsonRead.h"

// Readers shared by replies that read their fields only on the main host's success code.
namespace replyread {

// "result" of a reply whose code is 0; none for a failed or malformed reply.
inline std::optional<JSONObject> Success(const ResPacket& reply, const std::optional<JSONObject>& result) {
  if (!result || reply.errCode != 0) return std::nullopt;
  return result;
}

// "result"."data" of a successful reply.
inline std::optional<JSONObject> SuccessData(const ResPacket& reply, const std::optional<JSONObject>& result) {
  if (std::optional<JSONObject> ok = Success(reply, result)) return jsonread::ObjectOf(*ok, "data");
  return std::nullopt;
}

// One record per object of the array under key.
template <class T>
std::vector<T> RecordsOf(const JSONObject& parent, std::string_view key) {
  std::vector<T> list;
  for (const JSONObject& row : jsonread::ObjectsOf(parent, key)) list.emplace_back(row);
  return list;
}

// The whole numbers of the array under key; other elements are left out.
inline std::vector<std::int32_t> IntsOf(const JSONObject& parent, std::string_view key) {
  std::vector<std::int32_t> out;
  std::optional<JSONArray> array = parent.GetArray(key);
  if (!array) return out;
  for (std::size_t i = 0; i < array->Length(); ++i) {
    const engine::json::Value* v = (*array)[i].raw();
    if (v && v->IsNumber()) out.push_back(static_cast<std::int32_t>(v->AsNumber()));
  }
  return out;
}

}  // namespace replyread

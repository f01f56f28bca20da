#pragma once

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumText.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/Debug.h"
#include "ui/JSONObject.h"

// Small readers shared by the library records: outside values that do not fit are skipped with
// a warning rather than reported as faults of the app.
namespace jsonread {

inline JSONObject ObjectOf(const JSONObject& parent, std::string_view key) {
  std::optional<JSONObject> o = parent.GetObject(key);
  return o ? *o : JSONObject();
}

// The objects of the array under key, in order; other elements are left out.
inline std::vector<JSONObject> ObjectsOf(const JSONObject& parent, std::string_view key) {
  std::vector<JSONObject> out;
  std::optional<JSONArray> array = parent.GetArray(key);
  if (!array) return out;
  for (std::size_t i = 0; i < array->Length(); ++i)
    if (std::optional<JSONObject> o = (*array)[i].Obj()) out.push_back(*o);
  return out;
}

// A member read by name (optionally upper-cased) or by number; none for anything else.
template <class E>
std::optional<E> EnumOf(const JSONObject& o, std::string_view key, bool upper = false) {
  const engine::json::Value* v = o.GetValue(key);
  if (!v) return std::nullopt;
  std::optional<E> e;
  if (v->IsNumber() && std::fabs(v->AsNumber()) < 1e9) {
    e = static_cast<E>(static_cast<int>(v->AsNumber()));
  } else if (v->IsString()) {
    std::string text = o.GetStr(key);
    if (upper)
      for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    e = NCore::ParseEnumName<E>(text);
  }
  if (e && NCore::IsDefined(*e)) return e;
  engine::Debug::LogWarning("\"" + std::string(key) + "\" holds no known value; the default is used");
  return std::nullopt;
}

// A date in the server's format; the minimum date, with a warning, when it is not one.
inline engine::DateTime DateOf(const JSONObject& o, std::string_view key) {
  if (!o.ContainsKey(key)) return engine::DateTime::MinValue;
  try {
    return o.GetDate(key);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("\"" + std::string(key) + "\" is not a date (" + e.what() + ")");
    return engine::DateTime::MinValue;
  }
}

inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

}  // namespace jsonread

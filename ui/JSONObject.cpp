#include "ui/JSONObject.h"

#include <cmath>
#include <limits>

using engine::json::Kind;
using engine::json::Value;

bool JSONLogger::logging = false;

void JSONLogger::Log(std::string_view message) {
  if (logging) engine::Debug::Log(message);
}

void JSONLogger::Error(std::string_view message) {
  engine::Debug::Log("<color=#ff0000>" + std::string(message) + "</color>");
}

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// Truncation toward zero that saturates instead of overflowing on values out of range.
template <class Int>
Int Truncate(double d) {
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  if (d >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (d <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(d);
}

}  // namespace

std::string UnescapeText(std::string_view stored) {
  std::string s(stored);
  ReplaceAll(s, "\\r\\n", "\n");
  ReplaceAll(s, "\\n", "\n");
  ReplaceAll(s, "\\\"", "\"");
  return s;
}

std::string JSONValue::GetStr() const {
  if (!value_ || !value_->IsString()) return {};
  return UnescapeText(value_->StoredText());
}

std::optional<JSONObject> JSONValue::Obj() const {
  if (!value_ || !value_->IsObject()) return std::nullopt;
  return JSONObject(doc_, value_->AsObject());
}

std::optional<JSONArray> JSONValue::Array() const {
  if (!value_ || !value_->IsArray()) return std::nullopt;
  return JSONArray(doc_, value_->AsArray());
}

JSONArray::JSONArray() {
  auto v = std::make_shared<Value>(Value::NewArray());
  array_ = v->AsArray();
  doc_ = std::move(v);
}

JSONValue JSONArray::operator[](std::size_t i) const {
  if (!array_ || i >= array_->Size()) return {};
  return JSONValue(doc_, &(*array_)[i]);
}

JSONObject::JSONObject() : JSONObject(Value::NewObject()) {}

JSONObject::JSONObject(Value value) {
  if (!value.IsObject()) value = Value::NewObject();
  auto v = std::make_shared<Value>(std::move(value));
  obj_ = v->AsObject();
  doc_ = std::move(v);
}

std::optional<JSONObject> JSONObject::Parse(std::string_view text, std::string* error) {
  auto result = engine::json::Parse(text);
  if (!result.Ok()) {
    if (error) *error = result.error;
    return std::nullopt;
  }
  if (!result.value.IsObject()) {
    if (error) *error = "the text is JSON but not an object";
    return std::nullopt;
  }
  return JSONObject(std::move(result.value));
}

bool JSONObject::ContainsKey(std::string_view key) const { return obj_ && obj_->Has(key); }

const Value* JSONObject::GetValue(std::string_view key) const { return obj_ ? obj_->Find(key) : nullptr; }

JSONValue JSONObject::Get(std::string_view key) const { return JSONValue(doc_, GetValue(key)); }

const Value* JSONObject::Lookup(std::string_view key) const {
  const Value* v = GetValue(key);
  if (!v) JSONLogger::Log("Not Found Key:" + std::string(key));
  return v;
}

std::string JSONObject::GetStr(std::string_view key) const {
  const Value* v = Lookup(key);
  if (!v || !v->IsString()) return {};
  return UnescapeText(v->StoredText());
}

double JSONObject::GetNumber(std::string_view key) const {
  const Value* v = Lookup(key);
  return v ? v->AsNumber() : 0;
}

float JSONObject::GetFloat(std::string_view key) const { return static_cast<float>(GetNumber(key)); }
std::int32_t JSONObject::GetInt(std::string_view key) const { return Truncate<std::int32_t>(GetNumber(key)); }
std::int64_t JSONObject::GetLong(std::string_view key) const { return Truncate<std::int64_t>(GetNumber(key)); }

bool JSONObject::GetBool(std::string_view key) const {
  const Value* v = Lookup(key);
  if (!v) return false;
  if (v->IsNull()) {
    JSONLogger::Error(std::string(key) + " == null");
    return false;
  }
  return v->AsBool();
}

std::optional<JSONObject> JSONObject::GetObject(std::string_view key) const {
  const Value* v = Lookup(key);
  if (!v) return std::nullopt;
  if (v->IsNull()) {
    JSONLogger::Error(std::string(key) + " == null");
    return std::nullopt;
  }
  if (!v->IsObject()) return std::nullopt;
  return JSONObject(doc_, v->AsObject());
}

std::optional<JSONArray> JSONObject::GetArray(std::string_view key) const {
  const Value* v = Lookup(key);
  if (!v) return JSONArray();
  if (v->IsNull()) {
    JSONLogger::Error(std::string(key) + " == null");
    return std::nullopt;
  }
  if (!v->IsArray()) return std::nullopt;
  return JSONArray(doc_, v->AsArray());
}

engine::DateTime JSONObject::GetDate(std::string_view key) const {
  std::string text = GetStr(key);
  if (text.empty()) return engine::DateTime::MinValue;
  return engine::DateTime::ParseExact(text, engine::DateTime::DefaultFormat);
}

std::string JSONObject::ToString() const {
  if (!obj_) return "{}";
  return engine::json::Write(Value(*obj_));
}

std::string JSONObject::ToUpper(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

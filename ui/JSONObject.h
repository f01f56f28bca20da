#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/EnumText.h"
#include "engine/json/Json.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/Debug.h"

class JSONObject;
class JSONArray;

// The reader's own logger: silent unless switched on, which nothing in the app does.
class JSONLogger {
 public:
  static bool logging;
  static void Log(std::string_view message);
  // The error channel always prints, in red markup, at information level.
  static void Error(std::string_view message);
};

// Undoes the escapes the server leaves inside texts: \r\n and \n become line feeds, \" a quote.
std::string UnescapeText(std::string_view stored);

// One value of a parsed document, sharing the document.
class JSONValue {
 public:
  JSONValue() = default;
  JSONValue(std::shared_ptr<const engine::json::Value> doc, const engine::json::Value* value)
      : doc_(std::move(doc)), value_(value) {}

  engine::json::Kind kind() const { return value_ ? value_->GetKind() : engine::json::Kind::Null; }
  // The text unescaped; "" for other kinds.
  std::string GetStr() const;
  double Number() const { return value_ ? value_->AsNumber() : 0; }
  bool Bool() const { return value_ && value_->AsBool(); }
  std::optional<JSONObject> Obj() const;
  std::optional<JSONArray> Array() const;
  const engine::json::Value* raw() const { return value_; }

 private:
  std::shared_ptr<const engine::json::Value> doc_;
  const engine::json::Value* value_ = nullptr;
};

// A read view of a JSON array.
class JSONArray {
 public:
  JSONArray();  // a new empty array
  JSONArray(std::shared_ptr<const engine::json::Value> doc, const engine::json::Array* array)
      : doc_(std::move(doc)), array_(array) {}

  std::size_t Length() const { return array_ ? array_->Size() : 0; }
  JSONValue operator[](std::size_t i) const;

  class iterator {
   public:
    iterator(const JSONArray* a, std::size_t i) : a_(a), i_(i) {}
    JSONValue operator*() const { return (*a_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }

   private:
    const JSONArray* a_;
    std::size_t i_;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, Length()}; }

 private:
  std::shared_ptr<const engine::json::Value> doc_;
  const engine::json::Array* array_ = nullptr;
};

// A read view of a JSON object with the typed accessors every reply parser uses: a missing key
// or a value of another kind gives the accessor's default, never an error.
class JSONObject {
 public:
  JSONObject();  // a new empty object
  explicit JSONObject(engine::json::Value value);  // a value that is not an object reads as empty
  JSONObject(std::shared_ptr<const engine::json::Value> doc, const engine::json::Object* obj)
      : doc_(std::move(doc)), obj_(obj) {}

  // The object of a JSON text; none when the text does not parse or is not an object.
  static std::optional<JSONObject> Parse(std::string_view text, std::string* error = nullptr);

  bool ContainsKey(std::string_view key) const;
  // The entry's value, or null when there is none.
  const engine::json::Value* GetValue(std::string_view key) const;
  JSONValue Get(std::string_view key) const;
  std::size_t Count() const { return obj_ ? obj_->Size() : 0; }
  const engine::json::Object& raw() const { return *obj_; }

  std::string GetStr(std::string_view key) const;
  double GetNumber(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::int32_t GetInt(std::string_view key) const;
  std::int64_t GetLong(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  std::optional<JSONObject> GetObject(std::string_view key) const;
  // A missing key gives a new empty array; an entry that is not an array gives none.
  std::optional<JSONArray> GetArray(std::string_view key) const;
  // "yyyy-MM-dd HH:mm:ss.FFF"; an empty text gives the minimum date; any other form throws
  // engine::FormatError.
  engine::DateTime GetDate(std::string_view key) const;

  // A number names the member with that value; a text names a member by its declared name,
  // upper-cased first when asked. A missing key gives the zero value silently; any other failure
  // logs "Enum Parse Error: " at error level and gives the zero value.
  template <class E>
  E GetEnum(std::string_view key, bool upper) const {
    const engine::json::Value* v = GetValue(key);
    if (!v) return static_cast<E>(0);
    if (v->IsNumber()) return static_cast<E>(GetInt(key));
    std::string text = GetStr(key);
    std::string name = upper ? ToUpper(text) : text;
    if (auto parsed = NCore::ParseEnum<E>(name)) return *parsed;
    engine::Debug::LogError("Enum Parse Error: " + text);
    return static_cast<E>(0);
  }

  // The compact JSON text of the object.
  std::string ToString() const;

 private:
  static std::string ToUpper(std::string s);
  // The entry, logging "Not Found Key:" (silently by default) when it is missing.
  const engine::json::Value* Lookup(std::string_view key) const;

  std::shared_ptr<const engine::json::Value> doc_;
  const engine::json::Object* obj_ = nullptr;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// Nothing else is touched.
std::string UnescapeText(std::string_view stored);

namespace jsondetail {

// A parsed or built document shared by every handle into it. Each change bumps the version, so
// handles into it find their place again instead of keeping a pointer the change may have moved.
struct Doc {
  engine::json::Value root;
  std::uint64_t version = 0;
};

// Where a handle sits: a chain of member keys and array positions from the root.
struct Path {
  std::shared_ptr<const Path> parent;
  std::string key;
  std::size_t index = 0;
  bool isIndex = false;
};

// A handle's place in its document, resolved again after any change to the document.
class Place {
 public:
  Place() = default;
  Place(std::shared_ptr<Doc> doc, std::shared_ptr<const Path> path) : doc_(std::move(doc)), path_(std::move(path)) {}

  const std::shared_ptr<Doc>& doc() const { return doc_; }
  const std::shared_ptr<const Path>& path() const { return path_; }
  // The value, or null when the document no longer has anything there.
  engine::json::Value* Resolve() const;
  Place Member(std::string_view key) const;
  Place Element(std::size_t index) const;

 private:
  std::shared_ptr<Doc> doc_;
  std::shared_ptr<const Path> path_;
  mutable engine::json::Value* cached_ = nullptr;
  mutable std::uint64_t cachedVersion_ = ~std::uint64_t{0};
};

}  // namespace jsondetail

// One value of a document.
class JSONValue {
 public:
  JSONValue() = default;
  explicit JSONValue(jsondetail::Place place) : place_(std::move(place)) {}

  engine::json::Kind kind() const;
  bool IsNull() const { return kind() == engine::json::Kind::Null; }
  // The text unescaped; "" for other kinds.
  std::string GetStr() const;
  double Number() const;
  bool Bool() const;
  std::optional<JSONObject> Obj() const;
  std::optional<JSONArray> Array() const;
  // The value as the writer writes it.
  std::string ToString() const;
  // Null when the handle points at nothing; valid until the document changes.
  const engine::json::Value* raw() const { return place_.Resolve(); }

 private:
  jsondetail::Place place_;
};

// A JSON array. Copies are handles to the same array.
class JSONArray {
 public:
  JSONArray();  // a new empty array
  explicit JSONArray(jsondetail::Place place) : place_(std::move(place)) {}

  // The array of a JSON text; none when the text does not parse or is not an array.
  static std::optional<JSONArray> Parse(std::string_view text, std::string* error = nullptr);

  std::size_t Length() const;
  std::size_t Count() const { return Length(); }
  JSONValue operator[](std::size_t i) const;

  void Add(engine::json::Value value);
  void AddStr(std::string_view plainText) { Add(engine::json::Value::Text(plainText)); }
  void AddNumber(double n) { Add(engine::json::Value::Number(n)); }
  void AddBool(bool b) { Add(engine::json::Value::Bool(b)); }
  void Add(const JSONObject& object);  // a copy of the object
  void Add(const JSONArray& array);

  engine::json::Value ToValue() const;  // a copy
  std::string ToString() const;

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
  const engine::json::Array* Get() const;
  engine::json::Array& Mutable();
  jsondetail::Place place_;
};

// A JSON object with the typed accessors every reply parser uses: a missing key or a value of
// another kind gives the accessor's default, never an error. Copies are handles to the same
// object, as are the objects and arrays read out of it.
class JSONObject {
 public:
  JSONObject();                                    // a new empty object
  explicit JSONObject(engine::json::Value value);  // a value that is not an object reads as empty
  explicit JSONObject(jsondetail::Place place) : place_(std::move(place)) {}

  // The object of a JSON text; none when the text does not parse or is not an object.
  static std::optional<JSONObject> Parse(std::string_view text, std::string* error = nullptr);

  bool ContainsKey(std::string_view key) const;
  std::size_t Count() const;
  std::vector<std::string> Keys() const;
  // The entry's value, or null when there is none; valid until the document changes.
  const engine::json::Value* GetValue(std::string_view key) const;
  JSONValue Get(std::string_view key) const;
  // Every entry in order. The function must not change this object.
  void ForEach(const std::function<void(const std::string& key, const JSONValue& value)>& fn) const;

  std::string GetStr(std::string_view key) const;
  double GetNumber(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::int32_t GetInt(std::string_view key) const;
  std::int64_t GetLong(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  std::optional<JSONObject> GetObject(std::string_view key) const;
  // A missing key gives a new empty array; an entry that is not an array gives none. Keep the
  // array in a variable before a range-for: `for (auto v : *o.GetArray(k))` reads a destroyed
  // temporary.
  std::optional<JSONArray> GetArray(std::string_view key) const;
  // "yyyy-MM-dd HH:mm:ss.FFF"; an empty text gives the minimum date; any other form throws
  // engine::FormatError.
  engine::DateTime GetDate(std::string_view key) const;

  // Kept on purpose: the backend sends some enums as numbers and some as padded texts, so a number
  // names the member with that value and a text names a member by its declared name,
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

  // Changes: an existing entry keeps its place, a new one goes last.
  void SetValue(std::string_view key, engine::json::Value value);
  void SetStr(std::string_view key, std::string_view plainText) { SetValue(key, engine::json::Value::Text(plainText)); }
  // A text kept exactly as stored, escape sequences included (a text read from a reply).
  void SetRawStr(std::string_view key, std::string_view stored) { SetValue(key, engine::json::Value::RawText(stored)); }
  void SetNumber(std::string_view key, double n) { SetValue(key, engine::json::Value::Number(n)); }
  void SetBool(std::string_view key, bool b) { SetValue(key, engine::json::Value::Bool(b)); }
  void SetObject(std::string_view key, const JSONObject& object) { SetValue(key, object.ToValue()); }  // a copy
  void SetArray(std::string_view key, const JSONArray& array) { SetValue(key, array.ToValue()); }
  bool Remove(std::string_view key);

  engine::json::Value ToValue() const;  // a copy
  // The compact JSON text of the object.
  std::string ToString() const;

 private:
  static std::string ToUpper(std::string s);
  const engine::json::Object* Obj() const;
  // The entry, logging "Not Found Key:" (silently by default) when it is missing.
  const engine::json::Value* Lookup(std::string_view key) const;

  jsondetail::Place place_;
};

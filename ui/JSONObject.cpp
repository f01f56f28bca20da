/*
 * Gives access to a JSON document through handles that store a path into it, not a fixed pointer
 * to a value. Reading resolves the path and keeps the result until the document's version number
 * changes; the methods that change the document raise that number, so other handles on it find
 * their place again. Handles taken from one another share the document, and a change through one
 * shows in the rest. Missing keys and wrong kinds read as empty, zero or no value, while setting
 * or adding through a handle whose place is gone throws.
 */
#include "ui/JSONObject.h"

#include <cmath>
#include <limits>
#include <stdexcept>

using engine::json::Kind;
using engine::json::Value;

// Switches Log alone; Error writes whatever this says.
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
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, as it would match at every
  // position without end.
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// Truncation toward zero that saturates instead of overflowing on values out of range.
template <class Int>
Int Truncate(double d) {
  // NaN fails both range comparisons below, and casting it to an integer is undefined.
  if (std::isnan(d)) return 0;
  d = std::trunc(d);
  // The largest 64-bit integer rounds up to 2^63 as a double, a value that no longer fits; the
  // ">=" catches it before the cast.
  if (d >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (d <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(d);
}

// The null path stands for the document's root.
jsondetail::Place NewDoc(Value root) {
  auto doc = std::make_shared<jsondetail::Doc>();
  doc->root = std::move(root);
  return jsondetail::Place(std::move(doc), nullptr);
}

// A handle whose place is gone (its entry was removed) reads as empty and cannot be changed.
[[noreturn]] void Detached() { throw std::logic_error("JSON: the object or array was removed from its document"); }

}  // namespace

// The longer sequence has to go first: replacing the escaped line feed alone would leave the
// escaped carriage return in the text. Escapes other than these three stay as they are stored.
std::string UnescapeText(std::string_view stored) {
  std::string s(stored);
  ReplaceAll(s, "\\r\\n", "\n");
  ReplaceAll(s, "\\n", "\n");
  ReplaceAll(s, "\\\"", "\"");
  return s;
}

namespace jsondetail {

namespace {

// Recurses up to the root and then steps down one node at a time. A missing parent, an index past
// the end, or a key looked up in something that is not an object ends the walk with null.
Value* Walk(Value* root, const Path* path) {
  if (!path) return root;
  Value* parent = Walk(root, path->parent.get());
  if (!parent) return nullptr;
  if (path->isIndex) {
    engine::json::Array* a = parent->AsArray();
    return a && path->index < a->Size() ? &(*a)[path->index] : nullptr;
  }
  engine::json::Object* o = parent->AsObject();
  return o ? o->Find(path->key) : nullptr;
}

}  // namespace

Value* Place::Resolve() const {
  if (!doc_) return nullptr;
  // A change to the document may move or free its values, so the pointer is reused only within one
  // version. A failed lookup is remembered the same way.
  if (cachedVersion_ != doc_->version) {
    cached_ = Walk(&doc_->root, path_.get());
    cachedVersion_ = doc_->version;
  }
  return cached_;
}

// Builds the path without looking it up, so the key need not exist yet: a handle taken for "a"
// starts to resolve once "a" is set.
Place Place::Member(std::string_view key) const {
  auto p = std::make_shared<Path>();
  p->parent = path_;
  p->key = std::string(key);
  return Place(doc_, std::move(p));
}

Place Place::Element(std::size_t index) const {
  auto p = std::make_shared<Path>();
  p->parent = path_;
  p->index = index;
  p->isIndex = true;
  return Place(doc_, std::move(p));
}

}  // namespace jsondetail

// ---- JSONValue

Kind JSONValue::kind() const {
  // A stored null and a place that does not exist both read as Null here.
  const Value* v = place_.Resolve();
  return v ? v->GetKind() : Kind::Null;
}

std::string JSONValue::GetStr() const {
  const Value* v = place_.Resolve();
  if (!v || !v->IsString()) return {};
  return UnescapeText(v->StoredText());
}

double JSONValue::Number() const {
  const Value* v = place_.Resolve();
  return v ? v->AsNumber() : 0;
}

bool JSONValue::Bool() const {
  const Value* v = place_.Resolve();
  return v && v->AsBool();
}

std::optional<JSONObject> JSONValue::Obj() const {
  const Value* v = place_.Resolve();
  if (!v || !v->IsObject()) return std::nullopt;
  // The object gets the same place, so changes made through it reach this document.
  return JSONObject(place_);
}

std::optional<JSONArray> JSONValue::Array() const {
  const Value* v = place_.Resolve();
  if (!v || !v->IsArray()) return std::nullopt;
  return JSONArray(place_);
}

std::string JSONValue::ToString() const {
  const Value* v = place_.Resolve();
  return v ? engine::json::Write(*v) : "null";
}

// ---- JSONArray

JSONArray::JSONArray() : place_(NewDoc(Value::NewArray())) {}

std::optional<JSONArray> JSONArray::Parse(std::string_view text, std::string* error) {
  auto result = engine::json::Parse(text);
  if (!result.Ok()) {
    if (error) *error = result.error;
    return std::nullopt;
  }
  // Valid JSON of another kind is refused too: the text "{}" parses but gives no array.
  if (!result.value.IsArray()) {
    if (error) *error = "the text is JSON but not an array";
    return std::nullopt;
  }
  return JSONArray(NewDoc(std::move(result.value)));
}

const engine::json::Array* JSONArray::Get() const {
  const Value* v = place_.Resolve();
  return v ? v->AsArray() : nullptr;
}

engine::json::Array& JSONArray::Mutable() {
  Value* v = place_.Resolve();
  engine::json::Array* a = v ? v->AsArray() : nullptr;
  if (!a) Detached();
  // Raised before the caller makes its change, so the returned reference has to be used at once. A
  // handle resolved in between would keep its old pointer under the new version.
  ++place_.doc()->version;
  return *a;
}

std::size_t JSONArray::Length() const {
  const engine::json::Array* a = Get();
  return a ? a->Size() : 0;
}

// The index is not checked here; one past the end gives a value that reads as null.
JSONValue JSONArray::operator[](std::size_t i) const { return JSONValue(place_.Element(i)); }

void JSONArray::Add(Value value) { Mutable().Add(std::move(value)); }
void JSONArray::Add(const JSONObject& object) { Add(object.ToValue()); }
void JSONArray::Add(const JSONArray& array) { Add(array.ToValue()); }

Value JSONArray::ToValue() const {
  const engine::json::Array* a = Get();
  return a ? Value(*a) : Value::NewArray();
}

std::string JSONArray::ToString() const {
  const Value* v = place_.Resolve();
  return v && v->IsArray() ? engine::json::Write(*v) : "[]";
}

// ---- JSONObject

JSONObject::JSONObject() : place_(NewDoc(Value::NewObject())) {}

// A value of any other kind is replaced by an empty object, so the new handle can be written to.
JSONObject::JSONObject(Value value) : place_(NewDoc(value.IsObject() ? std::move(value) : Value::NewObject())) {}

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
  return JSONObject(NewDoc(std::move(result.value)));
}

const engine::json::Object* JSONObject::Obj() const {
  const Value* v = place_.Resolve();
  return v ? v->AsObject() : nullptr;
}

bool JSONObject::ContainsKey(std::string_view key) const { return GetValue(key) != nullptr; }

std::size_t JSONObject::Count() const {
  const engine::json::Object* o = Obj();
  return o ? o->Size() : 0;
}

std::vector<std::string> JSONObject::Keys() const {
  std::vector<std::string> keys;
  if (const engine::json::Object* o = Obj())
    for (const auto& m : *o) keys.push_back(m.key.Str());
  return keys;
}

// The pointer leads into the document, so it should not be kept across a change to it.
const Value* JSONObject::GetValue(std::string_view key) const {
  const engine::json::Object* o = Obj();
  return o ? o->Find(key) : nullptr;
}

JSONValue JSONObject::Get(std::string_view key) const { return JSONValue(place_.Member(key)); }

// Goes through a list of keys made beforehand, so fn may change the object. Keys it adds are not
// visited, and a key it removes before its turn is still passed, with a value that reads as null.
void JSONObject::ForEach(const std::function<void(const std::string&, const JSONValue&)>& fn) const {
  for (const std::string& key : Keys()) fn(key, Get(key));
}

// The typed getters look up through here so that a missing key is logged; ContainsKey goes to
// GetValue and stays quiet.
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
// 2.9 gives 2, -2.9 gives -2, 3000000000 gives 2147483647, and a missing key gives 0.
std::int32_t JSONObject::GetInt(std::string_view key) const { return Truncate<std::int32_t>(GetNumber(key)); }
std::int64_t JSONObject::GetLong(std::string_view key) const { return Truncate<std::int64_t>(GetNumber(key)); }

bool JSONObject::GetBool(std::string_view key) const {
  const Value* v = Lookup(key);
  if (!v) return false;
  // An explicit null is logged as an error even with logging off, unlike a missing key, though
  // both read as false.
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
  // Bound to the key, not to the present value: if the key is later set to another object, this
  // handle reads that one.
  return JSONObject(place_.Member(key));
}

std::optional<JSONArray> JSONObject::GetArray(std::string_view key) const {
  const Value* v = Lookup(key);
  // A missing key gives an empty array in a document of its own, so adding to it does not change
  // this object. A null or a value of another kind gives no array at all.
  if (!v) return JSONArray();
  if (v->IsNull()) {
    JSONLogger::Error(std::string(key) + " == null");
    return std::nullopt;
  }
  if (!v->IsArray()) return std::nullopt;
  return JSONArray(place_.Member(key));
}

engine::DateTime JSONObject::GetDate(std::string_view key) const {
  std::string text = GetStr(key);
  // A missing key, a value that is not a string and an empty string all read as MinValue.
  if (text.empty()) return engine::DateTime::MinValue;
  return engine::DateTime::ParseExact(text, engine::DateTime::DefaultFormat);
}

void JSONObject::SetValue(std::string_view key, Value value) {
  Value* v = place_.Resolve();
  engine::json::Object* o = v ? v->AsObject() : nullptr;
  if (!o) Detached();
  o->Set(key, std::move(value));
  // Makes the pointers kept by all handles on this document stale, as setting a key may move its
  // entries.
  ++place_.doc()->version;
}

bool JSONObject::Remove(std::string_view key) {
  Value* v = place_.Resolve();
  engine::json::Object* o = v ? v->AsObject() : nullptr;
  // Unlike SetValue, this does not throw when the object is gone, as there is nothing to remove.
  if (!o) return false;
  bool removed = o->Remove(key);
  // When the key was absent nothing has moved, so the kept pointers remain usable.
  if (removed) ++place_.doc()->version;
  return removed;
}

Value JSONObject::ToValue() const {
  const engine::json::Object* o = Obj();
  return o ? Value(*o) : Value::NewObject();
}

std::string JSONObject::ToString() const {
  const Value* v = place_.Resolve();
  return v && v->IsObject() ? engine::json::Write(*v) : "{}";
}

std::string JSONObject::ToUpper(std::string s) {
  // Changes the letters a to z alone, whatever the locale; the bytes of multi-byte UTF-8
  // characters pass through untouched.
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

/*
 * Reads JSON values into the declared fields of a component or struct and copies those fields
 * between live objects. FieldSet::ReadObject looks up each key and calls that field's type-erased
 * reader, which for the basic types ends in a ReadValue overload or ReadInteger. The context
 * passed along holds a label for the current position, extended and restored by Scope. Fail throws
 * that label in a FieldError, so code after a failed check is not reached.
 */
#include "engine/scene/FieldList.h"

#include <cctype>
#include <cmath>

#include "engine/json/Value.h"

namespace engine {

// The base class is built before the members, so path and problem are read for the message first
// and only then moved from.
FieldError::FieldError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem),
      path_(std::move(path)),
      problem_(std::move(problem)) {}

// A replaced field keeps its old position, so fields declared a, b and then a again still run as
// a, b in CopyAll.
void FieldSet::Add(FieldInfo info) {
  for (auto& f : fields_) {
    if (f.name == info.name) {
      f = std::move(info);
      return;
    }
  }
  fields_.push_back(std::move(info));
}

const FieldInfo* FieldSet::Find(std::string_view name) const {
  for (auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

void FieldSet::ReadObject(void* obj, const json::Object& values, FieldReadContext& ctx,
                          std::initializer_list<std::string_view> skip) const {
  // Fields are read in the order of the JSON entries, not of their declaration, and a field
  // without an entry keeps its current value.
  for (const json::Member& m : values) {
    bool skipped = false;
    for (std::string_view s : skip) skipped = skipped || s == m.key;
    if (skipped) continue;
    FieldReadContext::Scope scope(ctx, m.key);
    const FieldInfo* f = Find(m.key);
    if (!f) {
      std::string known;
      for (auto& d : fields_) known += (known.empty() ? "" : ", ") + d.name;
      ctx.Fail("no such field (declared: " + (known.empty() ? std::string("none") : known) + ")");
    }
    f->read(obj, m.value, ctx);
  }
}

void FieldSet::CopyAll(const void* src, void* dst, const CloneMap& map) const {
  for (auto& f : fields_) f.copy(src, dst, map);
}

namespace fields {

std::string TextOf(const json::Value& v) {
  std::string_view s = v.StoredText();
  if (!v.IsRawText() || s.find('\\') == std::string_view::npos) return std::string(s);
  // Raw texts keep their two-character escapes; \u escapes are already decoded by the reader.
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // A backslash at the very end has no partner to decode and is kept as it is.
    if (c != '\\' || i + 1 == s.size()) {
      out += c;
      continue;
    }
    char e = s[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      default: out += e; break;  // \" \\ \/
    }
  }
  return out;
}

const char* KindOf(const json::Value& v) {
  switch (v.GetKind()) {
    case json::Kind::Null: return "null";
    case json::Kind::Bool: return "a bool";
    case json::Kind::Number: return "a number";
    case json::Kind::String: return "a string";
    case json::Kind::Array: return "a list";
    case json::Kind::Object: return "an object";
  }
  return "?";
}

namespace {

float Number(const json::Value& v, FieldReadContext& ctx, const char* what = "a number") {
  if (!v.IsNumber()) ctx.Fail(std::string("expected ") + what + ", got " + KindOf(v));
  return static_cast<float>(v.AsNumber());
}

// Reads [a, b, ...] or {"k1": a, ...} into out; entries past the given ones keep their values.
void ReadFloats(const json::Value& v, float* out[], const char* const names[], std::size_t n, std::size_t minimum,
                const char* what, FieldReadContext& ctx) {
  if (v.IsArray()) {
    // The minimum limits only the list form; the object form may name any subset of the parts,
    // even none.
    if (v.Size() < minimum || v.Size() > n)
      ctx.Fail(std::string("expected ") + what + " as a list of " + std::to_string(minimum) +
               (minimum == n ? "" : " to " + std::to_string(n)) + " numbers, got " + std::to_string(v.Size()));
    for (std::size_t i = 0; i < v.Size(); ++i) {
      FieldReadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
      *out[i] = Number(v[i], ctx);
    }
    return;
  }
  if (v.IsObject()) {
    for (const json::Member& m : *v.AsObject()) {
      std::size_t i = 0;
      while (i < n && m.key != names[i]) ++i;
      FieldReadContext::Scope scope(ctx, m.key);
      if (i == n) ctx.Fail(std::string("not a part of ") + what);
      *out[i] = Number(m.value, ctx);
    }
    return;
  }
  ctx.Fail(std::string("expected ") + what + " as a list or an object, got " + KindOf(v));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void ReadValue(const json::Value& v, bool& out, FieldReadContext& ctx) {
  if (!v.IsBool()) ctx.Fail(std::string("expected true or false, got ") + KindOf(v));
  out = v.AsBool();
}

void ReadValue(const json::Value& v, float& out, FieldReadContext& ctx) { out = Number(v, ctx); }

void ReadValue(const json::Value& v, double& out, FieldReadContext& ctx) {
  if (!v.IsNumber()) ctx.Fail(std::string("expected a number, got ") + KindOf(v));
  out = v.AsNumber();
}

void ReadValue(const json::Value& v, std::string& out, FieldReadContext& ctx) {
  if (!v.IsString()) ctx.Fail(std::string("expected a string, got ") + KindOf(v));
  out = TextOf(v);
}

void ReadValue(const json::Value& v, Vector2& out, FieldReadContext& ctx) {
  static const char* const names[] = {"x", "y"};
  float* parts[] = {&out.x, &out.y};
  ReadFloats(v, parts, names, 2, 2, "a Vector2", ctx);
}

void ReadValue(const json::Value& v, Vector3& out, FieldReadContext& ctx) {
  static const char* const names[] = {"x", "y", "z"};
  float* parts[] = {&out.x, &out.y, &out.z};
  // The list form is read into a copy, so a bad entry throws before out changes.
  Vector3 read = out;
  read.z = 0;  // [x, y] means z = 0
  float* readParts[] = {&read.x, &read.y, &read.z};
  // Parts an object leaves out keep their value, so {"y": 5} read into (1, 2, 3) gives (1, 5, 3);
  // this is why out's own floats are passed here.
  if (v.IsObject()) {
    ReadFloats(v, parts, names, 3, 0, "a Vector3", ctx);
    return;
  }
  ReadFloats(v, readParts, names, 3, 2, "a Vector3", ctx);
  out = read;
}

void ReadValue(const json::Value& v, Color& out, FieldReadContext& ctx) {
  if (v.IsString()) {
    std::string s = TextOf(v);
    // Length 7 or 9 leaves an even number of digits after the #, so s[i + 1] below stays inside
    // the string.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    float channels[4] = {0, 0, 0, 1};
    // For #FF8000 the pair at i = 3 is 80, hex for 128, and lands in channels[1] as about 0.502;
    // alpha keeps its preset 1.
    for (std::size_t i = 1; ok && i < s.size(); i += 2) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) ok = false;
      else channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) ctx.Fail("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    out = {channels[0], channels[1], channels[2], channels[3]};
    return;
  }
  static const char* const names[] = {"r", "g", "b", "a"};
  Color read = out;
  if (v.IsArray()) read.a = 1;  // [r, g, b] is opaque
  float* parts[] = {&read.r, &read.g, &read.b, &read.a};
  ReadFloats(v, parts, names, 4, v.IsArray() ? 3 : 0, "a colour", ctx);
  out = read;
}

void ReadValue(const json::Value& v, Rect& out, FieldReadContext& ctx) {
  static const char* const names[] = {"x", "y", "width", "height"};
  float* parts[] = {&out.x, &out.y, &out.width, &out.height};
  ReadFloats(v, parts, names, 4, 4, "a Rect", ctx);
}

// Numbers arrive as doubles, so 3.0 passes as 3 while 3.5 fails because its floor is 3. Both
// bounds are inclusive; FieldCodec passes the limits of the target type, so -1 for an unsigned
// field is out of range.
long long ReadInteger(const json::Value& v, long double lo, long double hi, FieldReadContext& ctx) {
  if (!v.IsNumber()) ctx.Fail(std::string("expected an integer, got ") + KindOf(v));
  double d = v.AsNumber();
  if (std::floor(d) != d) ctx.Fail("expected an integer, got " + std::to_string(d));
  long double l = d;
  if (l < lo || l > hi) ctx.Fail("integer " + std::to_string(static_cast<long long>(d)) + " out of range");
  return static_cast<long long>(d);
}

}  // namespace fields
}  // namespace engine

/*
 * Keeps all settings as text in one process-wide map guarded by a mutex. Load parses a file into a
 * map of its own and then merges it, so a later file wins key by key. Reads and Set first fall
 * back to the defaults when nothing is loaded. References are expanded at each Get and not at
 * load, so an override also reaches the values that refer to it.
 */
#include "app/Settings.h"

#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/json/Json.h"

namespace {

struct Store {
  std::mutex mutex;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, std::string, std::less<>> values;
  bool loaded = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Undoes the escapes the JSON reader keeps inside texts; settings are plain values.
std::string PlainText(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    char c = stored[i];
    if (c != '\\' || i + 1 == stored.size()) {
      out += c;
      continue;
    }
    // Consuming the second character here keeps an escaped backslash from starting another escape:
    // two backslashes and an n give one backslash and an n, not a line break.
    char n = stored[++i];
    switch (n) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      default: out += n; break;  // \" \\ \/
    }
  }
  return out;
}

std::map<std::string, std::string, std::less<>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SettingsError("settings file " + path + " cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = engine::json::Parse(text.str());
  if (!parsed) throw SettingsError("settings file " + path + " is not valid JSON: " + parsed.error);
  const engine::json::Object* obj = parsed.value.AsObject();
  if (!obj) throw SettingsError("settings file " + path + " does not hold a JSON object");
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& member : *obj) {
    std::string key = member.key.Str();
    const engine::json::Value& v = member.value;
    switch (v.GetKind()) {
      case engine::json::Kind::String: values[key] = PlainText(v.StoredText()); break;
      case engine::json::Kind::Number: values[key] = engine::json::FormatNumber(v.AsNumber()); break;
      case engine::json::Kind::Bool: values[key] = v.AsBool() ? "true" : "false"; break;
      default:
        throw SettingsError("settings file " + path + ": setting " + Quoted(key) +
                            " must be a text, a number or a boolean");
    }
  }
  return values;
}

void EnsureLoaded(Store& s, std::unique_lock<std::mutex>& lock) {
  if (s.loaded) return;
  // Load locks the same mutex, which is not recursive, so keeping it here would deadlock.
  lock.unlock();
  Settings::LoadDefaults();
  lock.lock();
}

// Needs the lock held, as raw refers into the map. With a value x${b}y and b set to 1, open is 1
// and close is 4, so ref is the one character b, pos moves to 5 and the result is x1y.
std::string Expand(const Store& s, std::string_view key, int depth) {
  // A cycle never ends by itself, so the depth stops it; a chain without a cycle may be 16
  // references deep.
  if (depth > 16) throw SettingsError("setting " + Quoted(key) + " refers to itself");
  auto it = s.values.find(key);
  if (it == s.values.end()) throw SettingsError("unknown setting " + Quoted(key));
  const std::string& raw = it->second;
  std::string out;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    std::size_t open = raw.find("${", pos);
    if (open == std::string::npos) {
      out.append(raw, pos);
      break;
    }
    std::size_t close = raw.find('}', open + 2);
    if (close == std::string::npos)
      throw SettingsError("setting " + Quoted(key) + " has an unclosed reference");
    out.append(raw, pos, open - pos);
    std::string_view ref(raw.data() + open + 2, close - open - 2);
    if (!s.values.count(ref))
      throw SettingsError("setting " + Quoted(key) + " refers to unknown setting " + Quoted(ref));
    out += Expand(s, ref, depth + 1);
    pos = close + 1;
  }
  return out;
}

}  // namespace

void Settings::Load(const std::string& path) {
  // The file is read before the lock is taken, so other threads do not wait for the disk.
  auto values = ReadFile(path);
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  for (auto& [k, v] : values) s.values[k] = std::move(v);
  // Any file counts as loaded: one read before the defaults keeps them from being loaded on
  // demand, so load the defaults first and overrides after them.
  s.loaded = true;
}

std::string Settings::DefaultsPath() { return std::string(QUENDLE_RESOURCE_DIR) + "/settings.json"; }

void Settings::LoadDefaults() { Load(DefaultsPath()); }

std::string Settings::Get(std::string_view key) {
  Store& s = TheStore();
  std::unique_lock lock(s.mutex);
  EnsureLoaded(s, lock);
  return Expand(s, key, 0);
}

std::int64_t Settings::GetInt(std::string_view key) {
  std::string text = Get(key);
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The end check refuses trailing text such as 12px, and ec reports a number too large for 64
  // bits.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw SettingsError("setting " + Quoted(key) + " is not a whole number");
  return n;
}

// Looks for the key alone: a value with a broken reference counts as present although Get throws
// for it.
bool Settings::Has(std::string_view key) {
  Store& s = TheStore();
  std::unique_lock lock(s.mutex);
  EnsureLoaded(s, lock);
  return s.values.find(key) != s.values.end();
}

void Settings::Set(std::string_view key, std::string value) {
  Store& s = TheStore();
  std::unique_lock lock(s.mutex);
  // Without this, the defaults loaded at the next read would overwrite the value set here.
  EnsureLoaded(s, lock);
  s.values[std::string(key)] = std::move(value);
}

void Settings::Clear() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.values.clear();
  s.loaded = false;
}

bool Settings::IsSecret(std::string_view key) { return key.starts_with("secret."); }

std::vector<std::string> Settings::Keys() {
  Store& s = TheStore();
  std::unique_lock lock(s.mutex);
  EnsureLoaded(s, lock);
  std::vector<std::string> keys;
  for (auto& [k, v] : s.values) keys.push_back(k);
  return keys;
}

#include "devserver/DevSettings.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/json/Json.h"

namespace devserver {
namespace {

constexpr int kMaxDepth = 16;

// The reader keeps a text's escape sequences (other than \uXXXX) as written; settings want the
// characters they stand for.
std::string Unescape(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\' || i + 1 == raw.size()) {
      out += raw[i];
      continue;
    }
    switch (raw[++i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      default: out += raw[i]; break;  // \" \\ \/
    }
  }
  return out;
}

}  // namespace

std::filesystem::path DevSettings::DefaultsPath() {
  return std::filesystem::path(QUENDLE_RESOURCE_DIR) / "settings.json";
}

void DevSettings::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("settings file " + path.string() + " cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = engine::json::Parse(text.str());
  if (!parsed) throw std::runtime_error("settings file " + path.string() + " is not JSON: " + parsed.error);
  const engine::json::Object* object = parsed.value.AsObject();
  if (!object) throw std::runtime_error("settings file " + path.string() + " is not a JSON object");

  std::map<std::string, std::string, std::less<>> taken;
  for (const engine::json::Member& m : *object) {
    const engine::json::Value& v = m.value;
    if (v.IsString()) {
      taken[m.key.Str()] = v.IsRawText() ? Unescape(v.StoredText()) : std::string(v.StoredText());
    } else if (v.IsNumber()) {
      taken[m.key.Str()] = engine::json::FormatNumber(v.AsNumber());
    } else if (v.IsBool()) {
      taken[m.key.Str()] = v.AsBool() ? "true" : "false";
    } else {
      throw std::runtime_error("settings file " + path.string() + ": \"" + m.key.Str() +
                               "\" is not a text, number or boolean");
    }
  }
  for (auto& [k, v] : taken) values_[k] = std::move(v);
}

bool DevSettings::LoadDefaultsIfPresent() {
  const auto path = DefaultsPath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  Load(path);
  return true;
}

bool DevSettings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::string> DevSettings::Find(std::string_view key) const {
  if (!Has(key)) return std::nullopt;
  return Expand(key, 0);
}

std::string DevSettings::Get(std::string_view key) const {
  auto v = Find(key);
  if (!v) throw std::runtime_error("setting \"" + std::string(key) + "\" is missing");
  return *v;
}

std::int64_t DevSettings::GetInt(std::string_view key) const {
  const std::string v = Get(key);
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size())
    throw std::runtime_error("setting \"" + std::string(key) + "\" is not a whole number");
  return n;
}

std::string DevSettings::Expand(std::string_view key, int depth) const {
  if (depth > kMaxDepth) throw std::runtime_error("setting \"" + std::string(key) + "\" refers to itself");
  auto it = values_.find(key);
  if (it == values_.end()) throw std::runtime_error("a setting refers to the missing setting \"" + std::string(key) + "\"");
  const std::string& raw = it->second;
  std::string out;
  std::size_t pos = 0;
  while (pos < raw.size()) {
    const std::size_t open = raw.find("${", pos);
    if (open == std::string::npos) {
      out.append(raw, pos);
      break;
    }
    const std::size_t close = raw.find('}', open + 2);
    if (close == std::string::npos)
      throw std::runtime_error("setting \"" + std::string(key) + "\" has an unclosed reference");
    out.append(raw, pos, open - pos);
    out += Expand(std::string_view(raw).substr(open + 2, close - open - 2), depth + 1);
    pos = close + 1;
  }
  return out;
}

}  // namespace devserver

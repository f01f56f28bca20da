#include "net/FormText.h"

#include <array>

#include "engine/json/Json.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string FormText::Encode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string FormText::Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> FormText::Parse(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> fields;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) amp = text.size();
    std::string_view segment = text.substr(pos, amp - pos);
    if (!segment.empty()) {
      std::size_t eq = segment.find('=');
      if (eq == std::string_view::npos)
        fields.emplace_back(Decode(segment), std::string());
      else
        fields.emplace_back(Decode(segment.substr(0, eq)), Decode(segment.substr(eq + 1)));
    }
    pos = amp + 1;
  }
  return fields;
}

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Names that hold a secret in requests and replies alike.
constexpr std::array<std::string_view, 13> kSecretNames = {
    "pwd",          "pw",       "password",   "new_pwd", "client_secret", "access_token", "refresh_token",
    "id_token",     "XRSESSION", "session",   "gcm_id",  "push_token",    "authorization"};

bool IsSecretName(std::string_view key) {
  for (auto k : kSecretNames)
    if (EqualsIgnoreCase(key, k)) return true;
  return false;
}

// The value with the secret members of a JSON object inside it emptied; the value itself when it
// is not a JSON object.
std::string RedactValue(std::string_view encoded) {
  std::string plain = FormText::Decode(encoded);
  if (plain.empty() || plain.front() != '{') return std::string(encoded);
  engine::json::ParseResult parsed = engine::json::Parse(plain);
  if (!parsed.Ok() || !parsed.value.IsObject()) return std::string(encoded);
  FormText::RedactJsonForLog(parsed.value);
  return FormText::Encode(engine::json::Write(parsed.value));
}

}  // namespace

bool FormText::IsSecretField(std::string_view key) {
  // The authorisation code that a provider's token endpoint takes.
  return IsSecretName(key) || key == "code";
}

bool FormText::IsSecretReplyField(std::string_view key) { return IsSecretName(key); }

void FormText::RedactJsonForLog(engine::json::Value& value) {
  if (engine::json::Array* array = value.AsArray()) {
    for (auto& element : *array) RedactJsonForLog(element);
    return;
  }
  engine::json::Object* object = value.AsObject();
  if (!object) return;
  std::vector<std::string> keys;
  for (const auto& member : *static_cast<const engine::json::Object*>(object)) keys.push_back(member.key.Str());
  for (const std::string& key : keys) {
    engine::json::Value* member = object->Find(key);
    if (!member) continue;
    if (IsSecretReplyField(key))
      *member = engine::json::Value::Text("");
    else
      RedactJsonForLog(*member);
  }
}

std::string FormText::RedactForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) amp = text.size();
    std::string_view segment = text.substr(pos, amp - pos);
    std::size_t eq = segment.find('=');
    if (eq != std::string_view::npos && IsSecretField(Decode(segment.substr(0, eq)))) {
      out.append(segment.substr(0, eq + 1));
    } else if (eq != std::string_view::npos) {
      out.append(segment.substr(0, eq + 1));
      out.append(RedactValue(segment.substr(eq + 1)));
    } else {
      out.append(segment);
    }
    if (amp < text.size()) out += '&';
    pos = amp + 1;
  }
  return out;
}

#include "net/FormText.h"

#include <array>

#include "engine/json/Json.h"
#include "engine/web/FormEncoding.h"

std::string FormText::Encode(std::string_view value) { return engine::FormEncoding::Encode(value); }

std::string FormText::Decode(std::string_view text) { return engine::FormEncoding::Decode(text); }

std::vector<std::pair<std::string, std::string>> FormText::Parse(std::string_view text) {
  return engine::FormEncoding::Parse(text);
}

namespace {

using engine::FormEncoding;
bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return FormEncoding::EqualsIgnoreCase(a, b); }

// Names that hold a secret in requests and replies alike; the Kakao account's id and profile
// texts count as secrets too.
constexpr std::array<std::string_view, 18> kSecretNames = {
    "pwd",          "pw",        "password",   "new_pwd",   "client_secret", "access_token",
    "refresh_token", "id_token", "XRSESSION",  "session",   "gcm_id",        "push_token",
    "authorization", "auid",     "kakao_auid", "user_name", "profile_image", "phone_num"};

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
  // A Kakao account's user record: its e-mail and phone number are texts of its Kakao profile.
  const engine::json::Value* platform = object->Find("platform_type");
  const bool kakao = platform && ((platform->IsNumber() && platform->AsNumber() == 8) ||
                                  (platform->IsString() && platform->StoredText() == "8"));
  for (const std::string& key : keys) {
    engine::json::Value* member = object->Find(key);
    if (!member) continue;
    if (IsSecretReplyField(key) || (kakao && (EqualsIgnoreCase(key, "email") || EqualsIgnoreCase(key, "phone"))))
      *member = engine::json::Value::Text("");
    else
      RedactJsonForLog(*member);
  }
}

std::string FormText::RedactForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A Kakao account's e-mail is one of its profile texts; other kinds' e-mails are their ids.
  const bool kakao = ("&" + std::string(text) + "&").find("&p_type=8&") != std::string::npos;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) amp = text.size();
    std::string_view segment = text.substr(pos, amp - pos);
    std::size_t eq = segment.find('=');
    const std::string key = eq == std::string_view::npos ? std::string() : Decode(segment.substr(0, eq));
    if (eq != std::string_view::npos && (IsSecretField(key) || (kakao && key == "email"))) {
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

#include "devserver/FormFields.h"

#include <algorithm>
#include <cctype>

namespace devserver {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

FormFields FormFields::Parse(std::string_view text) {
  FormFields out;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) amp = text.size();
    std::string_view segment = text.substr(pos, amp - pos);
    if (!segment.empty()) {
      std::size_t eq = segment.find('=');
      if (eq == std::string_view::npos)
        out.Add(Decode(segment), "");
      else
        out.Add(Decode(segment.substr(0, eq)), Decode(segment.substr(eq + 1)));
    }
    pos = amp + 1;
  }
  return out;
}

std::string FormFields::Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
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

std::string FormFields::Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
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

std::optional<std::string> FormFields::Find(std::string_view key) const {
  for (const auto& [k, v] : fields_)
    if (k == key) return v;
  return std::nullopt;
}

std::string FormFields::Get(std::string_view key) const { return Find(key).value_or(std::string()); }

std::vector<std::string> FormFields::GetAll(std::string_view key) const {
  std::vector<std::string> out;
  for (const auto& [k, v] : fields_)
    if (k == key) out.push_back(v);
  return out;
}

void FormFields::Append(const FormFields& other) {
  fields_.insert(fields_.end(), other.fields_.begin(), other.fields_.end());
}

bool FormFields::IsSecretKey(std::string_view key) {
  const std::string k = Lower(key);
  return k == "pwd" || k == "pw" || k == "password" || k == "xrsession" || k.find("token") != std::string::npos ||
         k.find("secret") != std::string::npos;
}

}  // namespace devserver

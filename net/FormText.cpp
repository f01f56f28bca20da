#include "net/FormText.h"

#include <array>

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

bool FormText::IsSecretField(std::string_view key) {
  static constexpr std::array<std::string_view, 9> kSecret = {
      "pwd",          "password",      "new_pwd",   "client_secret", "access_token",
      "refresh_token", "XRSESSION",    "id_token",  "code"};
  for (auto k : kSecret)
    if (key == k) return true;
  return false;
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
    if (eq != std::string_view::npos && IsSecretField(Decode(segment.substr(0, eq))))
      out.append(segment.substr(0, eq + 1));
    else
      out.append(segment);
    if (amp < text.size()) out += '&';
    pos = amp + 1;
  }
  return out;
}

#include "engine/gui/Utf8.h"

#include <cstdint>

namespace engine::Utf8 {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one code point; valid is false for a malformed sequence, which then covers the
// longest prefix that could have started a valid sequence (at least one byte).
char32_t DecodeOne(std::string_view s, std::size_t& pos, bool& valid) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  valid = true;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int need;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;       // overlong
    else if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;       // overlong
    else if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    ++pos;
    valid = false;
    return kReplacement;
  }
  std::size_t p = pos + 1;
  for (int i = 0; i < need; ++i, ++p) {
    if (p >= s.size()) {
      pos = p;
      valid = false;
      return kReplacement;
    }
    const auto b = static_cast<unsigned char>(s[p]);
    const bool ok = i == 0 ? (b >= lo && b <= hi) : IsContinuation(b);
    if (!ok) {
      pos = p;
      valid = false;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos = p;
  return cp;
}

}  // namespace

char32_t Next(std::string_view text, std::size_t& pos) {
  bool valid;
  return DecodeOne(text, pos, valid);
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(Next(text, pos));
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

std::size_t CountCodePoints(std::string_view text) {
  std::size_t n = 0, pos = 0;
  while (pos < text.size()) {
    Next(text, pos);
    ++n;
  }
  return n;
}

std::size_t ByteOffset(std::string_view text, std::size_t index) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < index && pos < text.size(); ++i) Next(text, pos);
  return pos;
}

std::string Substring(std::string_view text, std::size_t start, std::size_t count) {
  const std::size_t from = ByteOffset(text, start);
  std::size_t to = from;
  for (std::size_t i = 0; i < count && to < text.size(); ++i) Next(text, to);
  return std::string(text.substr(from, to - from));
}

std::string Truncate(std::string_view text, std::size_t maxCodePoints) {
  return Substring(text, 0, maxCodePoints);
}

bool IsValid(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    bool valid;
    DecodeOne(text, pos, valid);
    if (!valid) return false;
  }
  return true;
}

}  // namespace engine::Utf8

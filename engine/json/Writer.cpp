#include "engine/json/Writer.h"

#include <simdjson.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::json {

namespace {

// Bytes that need a look before they are written inside quotes.
constexpr std::array<bool, 256> MakeSpecials() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = true;
  t['"'] = true;
  t['\\'] = true;
  return t;
}
constexpr std::array<bool, 256> kSpecial = MakeSpecials();

bool IsKeptEscape(char c) {
  switch (c) {
    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': return true;
    default: return false;
  }
}

void AppendUnicodeEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char e[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
  out.append(e, 6);
}

// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char lead = b(0);
  const std::size_t left = s.size() - i;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && (b(1) & 0xC0) == 0x80 ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return 0;
    if (lead == 0xE0 && b(1) < 0xA0) return 0;  // overlong
    if (lead == 0xED && b(1) > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || (b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80 || (b(3) & 0xC0) != 0x80) return 0;
    if (lead == 0xF0 && b(1) < 0x90) return 0;  // overlong
    if (lead == 0xF4 && b(1) > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

std::string ReplaceInvalidUtf8(std::string_view s) {
  std::string fixed;
  fixed.reserve(s.size() + 8);
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = Utf8SequenceLength(s, i);
    if (n == 0) {
      fixed += "\xEF\xBF\xBD";
      ++i;
    } else {
      fixed.append(s.data() + i, n);
      i += n;
    }
  }
  return fixed;
}

enum class TextForm { Raw, Plain, Key };

// The short escape for a character, or 0.
char ShortEscape(unsigned char c) {
  switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    default: return 0;
  }
}

// Writes a text between quotes.
// Raw: a backslash that starts one of JSON's two-character escapes is a stored escape and goes out
// unchanged. Raw and plain: any other backslash, every quote and every control character is written
// as \u00XX, which the reader decodes back to that same stored character.
// Key: keys are read fully unescaped, so the usual short escapes serve.
bool IsAscii(std::string_view s) noexcept {
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, sizeof word);
    bits |= word;
  }
  for (; i < s.size(); ++i) bits |= static_cast<unsigned char>(s[i]);
  return (bits & 0x8080808080808080ull) == 0;
}

void AppendText(std::string& out, std::string_view text, TextForm form) {
  std::string fixed;
  if (!IsAscii(text) && !simdjson::validate_utf8(text.data(), text.size())) {
    fixed = ReplaceInvalidUtf8(text);
    text = fixed;
  }
  out += '"';
  std::size_t run = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!kSpecial[c]) continue;
    out.append(text.data() + run, i - run);
    if (form == TextForm::Raw && c == '\\' && i + 1 < n && IsKeptEscape(text[i + 1])) {
      out.append(text.data() + i, 2);
      ++i;
    } else if (const char e = form == TextForm::Key ? ShortEscape(c) : 0) {
      out += '\\';
      out += e;
    } else {
      AppendUnicodeEscape(out, c);
    }
    run = i + 1;
  }
  out.append(text.data() + run, n - run);
  out += '"';
}

// The shortest text that reads back to the same double, so a document written and read again
// keeps its numbers; -0 keeps its sign, and a whole number within 64 bits is written with all
// its digits rather than in exponent form.
void AppendJsonNumber(std::string& out, double n) {
  if (!std::isfinite(n)) {
    out += "null";
    return;
  }
  char buf[40];
  std::to_chars_result r;
  if (n == std::trunc(n) && std::fabs(n) < 9223372036854775808.0) {
    if (n == 0 && std::signbit(n)) {
      out += "-0";
      return;
    }
    r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(n));
  } else {
    r = std::to_chars(buf, buf + sizeof buf, n);
  }
  out.append(buf, r.ptr);
}

void WriteValue(std::string& out, const Value& value) {
  switch (value.GetKind()) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += value.AsBool() ? "true" : "false"; return;
    case Kind::Number: AppendJsonNumber(out, value.AsNumber()); return;
    case Kind::String: AppendText(out, value.StoredText(), value.IsRawText() ? TextForm::Raw : TextForm::Plain); return;
    case Kind::Array: {
      out += '[';
      bool first = true;
      for (const Value& item : *value.AsArray()) {
        if (!first) out += ',';
        first = false;
        WriteValue(out, item);
      }
      out += ']';
      return;
    }
    case Kind::Object: {
      out += '{';
      bool first = true;
      for (const Member& m : *value.AsObject()) {
        if (!first) out += ',';
        first = false;
        AppendText(out, m.key.View(), TextForm::Key);
        out += ':';
        WriteValue(out, m.value);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace

void AppendNumber(std::string& out, double n) {
  if (!std::isfinite(n)) {
    out += "null";
    return;
  }
  char buf[40];
  if (n == 0) {
    out += '0';
    return;
  }
  if (std::fabs(n) < 1e15 && n == std::trunc(n)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(n));
    out.append(buf, r.ptr);
    return;
  }

  // 15 significant digits, correctly rounded: "[-]d.dddddddddddddde[+-]x".
  const auto r = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific, 14);
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[15];
  int count = 0;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  if (negative) out += '-';
  if (exponent > -5 && exponent < 15) {
    if (exponent >= 0) {
      const int whole = exponent + 1;
      for (int i = 0; i < whole; ++i) out += i < count ? digits[i] : '0';
      if (count > whole) {
        out += '.';
        out.append(digits + whole, static_cast<std::size_t>(count - whole));
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(digits, static_cast<std::size_t>(count));
    }
    return;
  }
  out += digits[0];
  if (count > 1) {
    out += '.';
    out.append(digits + 1, static_cast<std::size_t>(count - 1));
  }
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out += '0';
  const auto e = std::to_chars(buf, buf + sizeof buf, magnitude);
  out.append(buf, e.ptr);
}

std::string FormatNumber(double n) {
  std::string out;
  AppendNumber(out, n);
  return out;
}

void WriteTo(std::string& out, const Value& value) { WriteValue(out, value); }

std::string Write(const Value& value) {
  std::string out;
  WriteValue(out, value);
  return out;
}

}  // namespace engine::json

/*
 * Fills numbered placeholders in UTF-8 text and measures such text in code points. Formatting
 * throws when a placeholder has no parameter, so a caller can first have a short parameter list
 * filled up to the number of placeholders counted. Formatting itself is one pass from left to
 * right, in which each branch moves the index past what it has handled.
 */
#include "ui/TextFormat.h"

#include <cctype>
#include <set>

#include "engine/runtime/Debug.h"

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte Korean
// syllable counts as 1.
std::size_t TextFormat::Length(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string TextFormat::Format(std::string_view f, const std::vector<std::string>& params) {
  std::string out;
  out.reserve(f.size() + 16);
  std::size_t i = 0;
  auto fail = [&](const std::string& why) -> TextFormatError {
    return TextFormatError("Input string was not in a correct format (" + why + "): " + std::string(f));
  };
  while (i < f.size()) {
    const char c = f[i];
    if (c == '}') {
      if (i + 1 < f.size() && f[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw fail("a lone '}'");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < f.size() && f[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    if (i >= f.size() || !std::isdigit(static_cast<unsigned char>(f[i]))) throw fail("a placeholder without a number");
    std::size_t index = 0;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) {
      index = index * 10 + static_cast<std::size_t>(f[i] - '0');
      // Checked after each digit, so a long run of digits throws before the number can overflow.
      if (index > 1000000) throw fail("a placeholder number too large");
      ++i;
    }
    while (i < f.size() && f[i] == ' ') ++i;
    long width = 0;
    if (i < f.size() && f[i] == ',') {
      ++i;
      while (i < f.size() && f[i] == ' ') ++i;
      bool left = false;
      if (i < f.size() && f[i] == '-') {
        left = true;
        ++i;
      }
      if (i >= f.size() || !std::isdigit(static_cast<unsigned char>(f[i]))) throw fail("an alignment without a number");
      while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) {
        width = width * 10 + (f[i] - '0');
        if (width > 100000) throw fail("an alignment too wide");
        ++i;
      }
      while (i < f.size() && f[i] == ' ') ++i;
      if (left) width = -width;
    }
    // Whatever follows the colon is skipped without effect: "{0:N2}" gives the same text as "{0}".
    if (i < f.size() && f[i] == ':') {
      while (i < f.size() && f[i] != '}') ++i;
    }
    if (i >= f.size() || f[i] != '}') throw fail("an unclosed placeholder");
    ++i;
    if (index >= params.size())
      throw fail("placeholder {" + std::to_string(index) + "} with " + std::to_string(params.size()) + " parameters");
    const std::string& p = params[index];
    const std::size_t len = Length(p);
    const std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
    // A positive width pads on the left, a negative one on the right: "abc" in "{0,5}" becomes two
    // spaces and abc. A longer text is not cut.
    if (width > 0 && len < pad) out.append(pad - len, ' ');
    out += p;
    if (width < 0 && len < pad) out.append(pad - len, ' ');
  }
  return out;
}

// Counts distinct placeholders of the bare form, so "{0} {1} {0}" gives 2; one with an alignment
// or a format, such as "{0,5}", is not counted.
int TextFormat::CountPlaceholders(std::string_view text) {
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    std::size_t j = i + 1;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i + 1 && j < text.size() && text[j] == '}') seen.insert(text.substr(i, j - i + 1));
  }
  return static_cast<int>(seen.size());
}

std::vector<std::string> TextFormat::AutoCheckParams(std::string_view key, std::string_view text,
                                                     std::vector<std::string> params) {
  const int needed = CountPlaceholders(text);
  // With one parameter for two placeholders, the marker becomes the second. Surplus parameters are
  // kept.
  while (static_cast<int>(params.size()) < needed) {
    engine::Debug::Log("# Lt text_id: [" + std::string(key) + "] Not Enough Paramter");
    params.emplace_back("[# Param #]");
  }
  return params;
}

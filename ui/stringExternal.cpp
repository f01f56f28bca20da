#include "ui/stringExternal.h"

std::string stringExternal::ReplacePeriod(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case ',':
      case '.':
      case '!':
      case '?':
      case '\'':
        break;
      default:
        out += c;
    }
  }
  // "\r\n" pairs go first, then the lone "\n"; a lone "\r" stays.
  std::string result;
  result.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (out[i] == '\n') continue;
    result += out[i];
  }
  return result;
}

#include "ui/JosaTranslator.h"

#include <cstddef>
#include <vector>

namespace {

// Code points with the byte offset each starts at; an invalid byte stands for itself.
struct CodePoints {
  std::vector<char32_t> cp;
  std::vector<std::size_t> at;  // one more entry than cp: the end
};

CodePoints Decode(std::string_view s) {
  CodePoints out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : n == 4 ? (b & 0x07) : 0;
    bool ok = n != 0 && i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cont & 0x3F);
    }
    if (!ok) {
      n = 1;
      c = 0xFFFD;
    }
    out.cp.push_back(c);
    out.at.push_back(i);
    i += n;
  }
  out.at.push_back(s.size());
  return out;
}

bool IsSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
// Index of the final consonant (0: none, 8: ㄹ).
int FinalConsonant(char32_t syllable) { return static_cast<int>((syllable - 0xAC00) % 28); }

struct Pair {
  std::size_t open, close;                       // code point indexes of "(" and ")"
  std::size_t firstBegin, firstEnd, secondBegin;  // option bounds; the second ends at close
};

// Matches "(" one or two syllables "," one or two syllables ")" starting at open.
bool MatchPair(const std::vector<char32_t>& cp, std::size_t open, Pair& pair) {
  if (cp[open] != U'(') return false;
  std::size_t i = open + 1;
  std::size_t n = 0;
  while (i < cp.size() && IsSyllable(cp[i]) && n < 3) ++i, ++n;
  if (n < 1 || n > 2 || i >= cp.size() || cp[i] != U',') return false;
  pair.open = open;
  pair.firstBegin = open + 1;
  pair.firstEnd = i;
  pair.secondBegin = ++i;
  n = 0;
  while (i < cp.size() && IsSyllable(cp[i]) && n < 3) ++i, ++n;
  if (n < 1 || n > 2 || i >= cp.size() || cp[i] != U')') return false;
  pair.close = i;
  return true;
}

}  // namespace

std::string JosaTranslator::Translate(std::string_view src) {
  const CodePoints text = Decode(src);
  const auto& cp = text.cp;
  auto bytes = [&](std::size_t from, std::size_t to) { return src.substr(text.at[from], text.at[to] - text.at[from]); };

  std::string out;
  out.reserve(src.size());
  std::size_t copied = 0;   // code points written so far
  std::size_t prevEnd = 0;  // just past the previous pair
  for (std::size_t i = 0; i < cp.size(); ++i) {
    Pair pair;
    if (!MatchPair(cp, i, pair)) continue;
    out += bytes(copied, pair.open);

    // The character that decides: the one before "(", looking through the ignored characters but
    // never back into the previous pair. A pair at the very start has none and stays as written.
    bool hasDecider = pair.open > 0;
    char32_t decider = hasDecider ? cp[pair.open - 1] : 0;
    if (hasDecider && pair.open > prevEnd) {
      std::size_t k = pair.open;
      while (k > prevEnd && Ignores.find(cp[k - 1]) != std::u32string_view::npos) --k;
      if (k > prevEnd) decider = cp[k - 1];
    }

    const std::string_view first = bytes(pair.firstBegin, pair.firstEnd);
    const std::string_view second = bytes(pair.secondBegin, pair.close);
    if (hasDecider && IsSyllable(decider)) {
      const int final = FinalConsonant(decider);
      // 으로 is for final consonants other than ㄹ: 집으로, but 서울로.
      const bool rieul = final == 8 && first == "으로" && second == "로";
      out += final != 0 && !rieul ? first : second;
    } else {
      out += "(";
      out += first;
      out += ",";
      out += second;
      out += ")";
    }
    copied = prevEnd = pair.close + 1;
    i = pair.close;
  }
  out += bytes(copied, cp.size());
  return out;
}

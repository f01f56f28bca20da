/*
 * Turns marked-up UTF-8 into runs of equally styled code points and a list of links. Parser walks
 * the decoded text once: at a '<' it tries a verbatim block, then a known tag, and otherwise emits
 * the character. Tags produce no output; they change counters and stacks, from which Emit derives
 * the style of each character. Markup that is not recognised stays visible as written. Link
 * positions and lengths count visible code points, not bytes or places in the source.
 */
#include "engine/gui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/gui/Utf8.h"

namespace engine {

namespace {

// A tag longer than this is taken as text: no real tag is, and it bounds the look-ahead.
constexpr std::size_t kMaxTagLength = 256;
constexpr std::u32string_view kNoParseEnd = U"</noparse>";

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};
// Names must be lower case here, as ParseColor lowers its input and then compares exactly.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000},  {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},   {"gray", 0x808080},   {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},     {"olive", 0x808000},
    {"orange", 0xFFA500}, {"purple", 0x800080}, {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},   {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // Taking the character as unsigned matters: tolower is undefined for negative values, which
  // bytes of non-ASCII text can be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// A plain number replaces the size, a signed one shifts the offset, and a percentage scales both
// parts of the enclosing size. Inside a size of 20, held as {0, 20}, "150%" gives {0, 30} and "+4"
// gives {0, 24}.
std::optional<FontSizeValue> ParseSize(std::string_view v, const FontSizeValue& current) {
  if (v.empty()) return std::nullopt;
  char sign = 0;
  if (v.front() == '+' || v.front() == '-') {
    sign = v.front();
    v.remove_prefix(1);
  }
  enum { Pixels, Percent } unit = Pixels;
  if (v.size() > 1 && v.back() == '%') {
    unit = Percent;
    v.remove_suffix(1);
  } else if (v.size() > 2 && v.substr(v.size() - 2) == "px") {
    v.remove_suffix(2);
  }
  // from_chars alone would also take "inf", an exponent or a second minus sign, so the characters
  // are limited to digits and dots first.
  if (v.empty() || !std::all_of(v.begin(), v.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }))
    return std::nullopt;
  float n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The end check refuses input that is a number only at its start, such as "1.2.3".
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  if (unit == Percent) {
    // A signed percentage such as "+50%" is refused, as is zero, which would make the text vanish.
    if (sign || n <= 0) return std::nullopt;
    return FontSizeValue{current.scale * n / 100.0f, current.offset * n / 100.0f};
  }
  if (sign) return FontSizeValue{current.scale, current.offset + (sign == '-' ? -n : n)};
  if (n <= 0) return std::nullopt;
  return FontSizeValue{0, n};
}

// Good for one Run, which moves the result out.
class Parser {
 public:
  explicit Parser(std::string_view utf8) : text_(Utf8::Decode(utf8)) {}

  ParsedText Run() {
    std::size_t i = 0;
    while (i < text_.size()) {
      if (text_[i] == U'<') {
        // Tested before ordinary tags, because what follows must not be read as markup.
        if (StartsNoParse(i)) {
          i = EmitVerbatim(i + kNoParseStart.size());
          continue;
        }
        const std::size_t close = FindTagEnd(i);
        if (close != std::u32string::npos && ApplyTag(Utf8::Encode(std::u32string_view(text_).substr(i + 1, close - i - 1)))) {
          i = close + 1;
          continue;
        }
      }
      // For a refused tag just the '<' is emitted here; the rest follows as ordinary text, so a
      // real tag right after it is still found.
      Emit(text_[i]);
      ++i;
    }
    while (!links_.empty()) CloseLink();
    return std::move(out_);
  }

 private:
  struct OpenLink {
    int index;
    int start;
  };

  static constexpr std::u32string_view kNoParseStart = U"<noparse>";

  bool StartsNoParse(std::size_t at) const {
    if (text_.size() - at < kNoParseStart.size()) return false;
    for (std::size_t k = 0; k < kNoParseStart.size(); ++k) {
      const char32_t c = text_[at + k];
      // Adding 32 folds ASCII capitals to lower case; the angle brackets lie outside that range
      // and compare as they are.
      if ((c >= U'A' && c <= U'Z' ? c + 32 : c) != kNoParseStart[k]) return false;
    }
    return true;
  }

  // Emits the text from `from` up to the closing </noparse> (or the end) as written; returns
  // where parsing goes on.
  std::size_t EmitVerbatim(std::size_t from) {
    std::size_t end = text_.find(kNoParseEnd, from);
    const std::size_t stop = end == std::u32string::npos ? text_.size() : end;
    for (std::size_t k = from; k < stop; ++k) Emit(text_[k]);
    return end == std::u32string::npos ? stop : end + kNoParseEnd.size();
  }

  std::size_t FindTagEnd(std::size_t open) const {
    for (std::size_t j = open + 1; j < text_.size() && j - open <= kMaxTagLength; ++j) {
      if (text_[j] == U'>') return j;
      // A second '<' means the first was plain text. In "1 < 2 <b>x" the search from the first one
      // gives up, and the bold tag still works.
      if (text_[j] == U'<') return std::u32string::npos;
    }
    return std::u32string::npos;
  }

  // The innermost open color, size and link win, while b, i and u hold as long as their count is
  // above zero.
  TextStyle Current() const {
    TextStyle s;
    s.bold = bold_ > 0;
    s.italic = italic_ > 0;
    s.underline = underline_ > 0;
    if (!colors_.empty()) s.color = colors_.back();
    if (!sizes_.empty()) s.size = sizes_.back();
    if (!links_.empty()) s.link = links_.back().index;
    return s;
  }

  void Emit(char32_t c) {
    TextStyle s = Current();
    // Runs split on a change of style, not on tags, so "a<b></b>c" stays a single run.
    if (out_.runs.empty() || !(out_.runs.back().style == s)) out_.runs.push_back({{}, s});
    out_.runs.back().text.push_back(c);
    visible_.push_back(c);
  }

  // Fills in the entry made when the link opened. For "ab<link=x>cd</link>" the start is 2, the
  // count 4 - 2 = 2 and the text "cd". Text of a nested link also belongs to the outer one, since
  // both cut from visible_.
  void CloseLink() {
    const OpenLink l = links_.back();
    links_.pop_back();
    auto& info = out_.links[static_cast<std::size_t>(l.index)];
    const int end = static_cast<int>(visible_.size());
    info.firstCharacter = l.start;
    info.characterCount = end - l.start;
    info.text = Utf8::Encode(std::u32string_view(visible_).substr(static_cast<std::size_t>(l.start),
                                                                  static_cast<std::size_t>(end - l.start)));
  }

  // Ends the latest open tag of that kind; false when none is open.
  bool Close(const std::string& name) {
    if (name == "b" && bold_ > 0) {
      --bold_;
    } else if (name == "i" && italic_ > 0) {
      --italic_;
    } else if (name == "u" && underline_ > 0) {
      --underline_;
    } else if (name == "color" && !colors_.empty()) {
      colors_.pop_back();
    } else if (name == "size" && !sizes_.empty()) {
      sizes_.pop_back();
    } else if (name == "link" && !links_.empty()) {
      CloseLink();
    } else {
      return false;
    }
    return true;
  }

  // Applies the tag between '<' and '>'; false when it is not a tag we know, in which case it
  // stays in the text as written.
  bool ApplyTag(const std::string& body) {
    std::string_view b = body;
    const bool closing = !b.empty() && b.front() == '/';
    if (closing) b.remove_prefix(1);
    const std::size_t eq = b.find('=');
    const std::string_view rawName = b.substr(0, eq);
    if (rawName.empty() ||
        !std::all_of(rawName.begin(), rawName.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
      return false;
    const std::string name = Lower(rawName);
    const bool hasValue = eq != std::string_view::npos;
    std::string_view value = hasValue ? b.substr(eq + 1) : std::string_view();
    bool quoted = false;
    // The length check keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
      quoted = true;
    }

    // A closing tag with a value, such as "</color=red>", is refused and remains text.
    if (closing) return !hasValue && Close(name);
    if (name == "b" || name == "i" || name == "u") {
      if (hasValue) return false;
      ++(name == "b" ? bold_ : name == "i" ? italic_ : underline_);
      return true;
    }
    if (name == "color") {
      auto c = hasValue ? RichText::ParseColor(value) : std::nullopt;
      if (!c) return false;
      colors_.push_back(*c);
      return true;
    }
    if (name == "size") {
      // Relative sizes build on the innermost open size, or on the default value when none is
      // open.
      auto s = hasValue ? ParseSize(value, sizes_.empty() ? FontSizeValue{} : sizes_.back()) : std::nullopt;
      if (!s) return false;
      sizes_.push_back(*s);
      return true;
    }
    if (name == "link") {
      // An empty value must be quoted: link="" opens a link with an empty id, while "link=" is
      // left as text.
      if (hasValue && value.empty() && !quoted) return false;
      out_.links.push_back({std::string(value), {}, 0, 0});
      // Holds an index and not a pointer, because a nested link grows out_.links and may move its
      // entries.
      links_.push_back({static_cast<int>(out_.links.size() - 1), static_cast<int>(visible_.size())});
      return true;
    }
    return false;
  }

  std::u32string text_;
  std::u32string visible_;
  ParsedText out_;
  int bold_ = 0, italic_ = 0, underline_ = 0;
  std::vector<Color> colors_;
  std::vector<FontSizeValue> sizes_;
  std::vector<OpenLink> links_;
};

}  // namespace

std::u32string ParsedText::PlainText() const {
  std::u32string out;
  for (auto& r : runs) out += r.text;
  return out;
}

std::string ParsedText::PlainTextUtf8() const { return Utf8::Encode(PlainText()); }

std::size_t ParsedText::characterCount() const {
  std::size_t n = 0;
  for (auto& r : runs) n += r.text.size();
  return n;
}

// Without rich text the whole input becomes one run in the default style, '<' included; empty
// input gives no runs.
ParsedText RichText::Parse(std::string_view utf8, bool richText) {
  if (!richText) {
    ParsedText out;
    if (!utf8.empty()) out.runs.push_back({Utf8::Decode(utf8), {}});
    return out;
  }
  return Parser(utf8).Run();
}

std::string RichText::StripTags(std::string_view utf8) { return Parse(utf8).PlainTextUtf8(); }

// "a<b" becomes "a<noparse><</noparse>b", which Parse shows as "a<b" again.
std::string RichText::Escape(std::string_view utf8) {
  // Only a '<' can start markup; shown verbatim on its own, nothing typed can end the verbatim
  // part early.
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    if (c == '<')
      out += "<noparse><</noparse>";
    else
      out += c;
  }
  return out;
}

std::optional<Color> RichText::ParseColor(std::string_view v) {
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    // The accepted lengths are one or two digits per channel, with or without alpha. The check
    // also keeps the loop below within d[8].
    if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return std::nullopt;
    int d[8];
    for (std::size_t i = 0; i < v.size(); ++i) {
      d[i] = HexDigit(v[i]);
      if (d[i] < 0) return std::nullopt;
    }
    float ch[4] = {1, 1, 1, 1};
    const bool shortForm = v.size() <= 4;
    const std::size_t count = shortForm ? v.size() : v.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
      // Multiplying by 17 doubles the digit, as 0xF * 17 = 0xFF, so "#f80" gives 255, 136, 0.
      // Alpha stays at 1 unless digits for it are present.
      const int byte = shortForm ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1];
      ch[i] = byte / 255.0f;
    }
    return Color(ch[0], ch[1], ch[2], ch[3]);
  }
  const std::string name = Lower(v);
  for (auto& nc : kNamedColors) {
    if (nc.name == name)
      return Color(((nc.rgb >> 16) & 0xFF) / 255.0f, ((nc.rgb >> 8) & 0xFF) / 255.0f, (nc.rgb & 0xFF) / 255.0f, 1);
  }
  return std::nullopt;
}

}  // namespace engine

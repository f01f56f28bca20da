#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

// A run's font size as scale * base + offset, so "<size=50%>" and "<size=+4>" keep following the
// text's own size when it changes (best fit), while "<size=20>" stays at 20.
struct FontSizeValue {
  float scale = 1, offset = 0;
  float Resolve(float base) const {
    const float s = scale * base + offset;
    return s < 1 ? 1 : s;
  }
  constexpr bool operator==(const FontSizeValue&) const = default;
};

struct TextStyle {
  bool bold = false, italic = false, underline = false;
  std::optional<Color> color;  // none: the text's own colour
  FontSizeValue size;
  int link = -1;  // index into ParsedText::links, innermost open link
  bool operator==(const TextStyle&) const = default;
};

// Consecutive visible characters with one style.
struct TextRun {
  std::u32string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

struct TextLinkInfo {
  std::string id;    // the value of <link=...>; empty for a plain <link>
  std::string text;  // the visible text between the tags (UTF-8)
  int firstCharacter = 0;  // in code points of the visible text
  int characterCount = 0;
  bool operator==(const TextLinkInfo&) const = default;
};

struct ParsedText {
  std::vector<TextRun> runs;
  std::vector<TextLinkInfo> links;

  std::u32string PlainText() const;
  std::string PlainTextUtf8() const;
  std::size_t characterCount() const;
};

// The rich-text markup of labels: <b>, <i>, <u>, <color=#RRGGBB|#RRGGBBAA|#RGB|#RGBA|name>,
// <size=N|N%|+N|-N> and <link=ID> (ID may be quoted) or <link> (no ID: the link is known by its
// text), each closed by </b>, </i>, </u>, </color>, </size>, </link>. Tags of different kinds may
// cross; a close tag ends the latest open tag of its kind. Anything that is not such a tag
// (unknown names, missing values, bad colours, a close tag with nothing open, a '<' without '>')
// is ordinary text. Tags left open run to the end. Everything between <noparse> and the next
// </noparse> (or the end) is shown as written.
class RichText {
 public:
  static ParsedText Parse(std::string_view utf8, bool richText = true);
  static std::optional<Color> ParseColor(std::string_view value);
  // The visible text alone.
  static std::string StripTags(std::string_view utf8);
  // Markup that shows utf8 exactly as written, whatever tags it holds: what to join into rich
  // text from a learner or a server.
  static std::string Escape(std::string_view utf8);
};

}  // namespace engine

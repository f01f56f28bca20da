/*
 * Breaks styled text into lines and places each glyph in a rect, y down from the top-left corner.
 * Build does the work: it flattens the runs into measured characters, splits them into line spans,
 * stacks the lines from the top and finally shifts everything for alignment. Generate,
 * PreferredWidth and PreferredHeight are calls to Build with different wrapping and truncation,
 * and best fit repeats it at several sizes. The link queries read the finished lines and glyphs.
 */
#include "engine/gui/TextLayout.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// The ideographic space 0x3000 is handled here and is left out of the ranges in IsCjk.
bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces between words: a line may break before or after any of them.
bool IsCjk(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3001 && c <= 0x303F) ||
         (c >= 0x3040 && c <= 0x31FF) || (c >= 0x3200 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// One character with its style already resolved and measured. The style pointer refers into the
// ParsedText given to Build, which must outlive the list.
struct Char {
  char32_t c;
  int index;
  const TextStyle* style;
  float size;
  bool bold, italic;
  float advance;
};

struct LineSpan {
  std::size_t begin, end;  // [begin, end) into the character list, '\n' excluded
};

constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

// Splits the characters [a, b) of one paragraph into spans greedily, filling each line before
// starting the next. An empty paragraph still yields one empty span, which is how blank lines get
// their height.
void BreakParagraph(const std::vector<Char>& chars, std::size_t a, std::size_t b, float maxWidth, bool wrap,
                    std::vector<LineSpan>& out) {
  std::size_t lineStart = a, lastBreak = npos;
  float x = 0;
  for (std::size_t j = a; j < b; ++j) {
    const Char& ch = chars[j];
    if (IsBreakSpace(ch.c)) {
      // Spaces hang past the edge rather than start a line.
      x += ch.advance;
      lastBreak = j + 1;
      continue;
    }
    // Next to a CJK character the break falls just before the current one, with no space needed.
    if (j > lineStart && (IsCjk(ch.c) || IsCjk(chars[j - 1].c))) lastBreak = j;
    // The tolerance keeps a rect sized to the text's own preferred width from wrapping it.
    while (wrap && j > lineStart && x + ch.advance > maxWidth + 0.001f) {
      // Breaks at the last opportunity, or in front of the current character when the word alone
      // fills the line. With a width of 50 and advances of 10, "aaa bbb" overflows at the second b
      // and breaks after the space, giving "aaa " and "bbb".
      const std::size_t breakAt = lastBreak != npos && lastBreak > lineStart && lastBreak <= j ? lastBreak : j;
      out.push_back({lineStart, breakAt});
      lineStart = breakAt;
      lastBreak = npos;
      x = 0;
      // Characters after the break move to the new line, so their widths are counted again. The
      // loop then retests, and it ends at the latest when the line starts at j.
      for (std::size_t k = lineStart; k < j; ++k) x += chars[k].advance;
    }
    x += ch.advance;
  }
  out.push_back({lineStart, b});
}

}  // namespace

TextLayout TextLayout::Build(const ParsedText& text, const TextGenerationSettings& s, float baseSize, bool wrap,
                             bool truncate) {
  TextLayout layout;
  layout.links_ = text.links;
  layout.fontSizeUsed_ = baseSize;
  const Font* font = s.font.get();
  // Without a font the result has links but no lines, and zero size.
  if (!font) return layout;

  const bool styleBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
  const bool styleItalic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
  std::vector<Char> chars;
  chars.reserve(text.characterCount());
  int index = 0;
  for (const TextRun& run : text.runs) {
    const float size = run.style.size.Resolve(baseSize);
    const bool bold = styleBold || run.style.bold;
    const bool italic = styleItalic || run.style.italic;
    for (char32_t c : run.text) {
      float adv;
      // Control characters take no room, but they stay in the list so that the indices match the
      // parsed text.
      if (c == U'\n' || c == U'\r' || (c < 0x20 && c != U'\t')) adv = 0;
      else if (c == U'\t') adv = 4 * font->GetAdvance(U' ', size, bold);
      else adv = font->GetAdvance(c, size, bold);
      chars.push_back({c, index++, &run.style, size, bold, italic, adv});
    }
  }

  // Lines.
  std::vector<LineSpan> spans;
  const float maxWidth = s.extents.x;
  std::size_t start = 0;
  // Runs one step past the end to flush the last paragraph. Empty text therefore gives one empty
  // line, and text ending in '\n' gives a blank last line.
  for (std::size_t i = 0; i <= chars.size(); ++i) {
    if (i == chars.size() || chars[i].c == U'\n') {
      BreakParagraph(chars, start, i, maxWidth, wrap, spans);
      start = i + 1;
    }
  }

  float top = 0;
  for (std::size_t li = 0; li < spans.size(); ++li) {
    const LineSpan& span = spans[li];
    float ascent = 0, descent = 0, lineHeight = 0;
    bool any = false;
    for (std::size_t k = span.begin; k < span.end; ++k) {
      if (chars[k].c < 0x20 && chars[k].c != U'\t') continue;
      // Mixed sizes share a line, so the largest of each measure decides its height and baseline.
      ascent = std::max(ascent, font->Ascent(chars[k].size));
      descent = std::max(descent, font->Descent(chars[k].size));
      lineHeight = std::max(lineHeight, font->LineHeight(chars[k].size));
      any = true;
    }
    if (!any) {
      // An empty line is as tall as the size in effect where it stands.
      const float size = span.begin < chars.size() ? chars[span.begin].size
                         : span.begin > 0 && !chars.empty() ? chars[span.begin - 1].size : baseSize;
      ascent = font->Ascent(size);
      descent = font->Descent(size);
      lineHeight = font->LineHeight(size);
    }
    // Spacing scales the previous line's height: a 20 unit line at spacing 1.5 puts the next top
    // 30 lower.
    if (li > 0) top += layout.lines_.back().height * s.lineSpacing;
    // Stops at the first line that does not fit whole, and the later ones go with it. In a 50 unit
    // rect, 20 unit lines have tops 0, 20 and 40, and the third would end at 60. Even the first
    // line can be dropped.
    if (truncate && top + lineHeight > s.extents.y + 0.001f) {
      layout.truncated_ = true;
      break;
    }
    TextLine line;
    line.top = top;
    line.height = lineHeight;
    // Splits the leftover height evenly above and below: ascent 12, descent 4 and height 20 put
    // the baseline 14 below the top.
    line.baseline = top + ascent + (lineHeight - ascent - descent) / 2;
    line.firstGlyph = static_cast<int>(layout.glyphs_.size());
    float x = 0, inkWidth = 0;
    for (std::size_t k = span.begin; k < span.end; ++k) {
      const Char& ch = chars[k];
      if (ch.c == U'\r') continue;
      TextGlyph g;
      g.character = ch.c;
      g.characterIndex = ch.index;
      g.line = static_cast<int>(li);
      g.position = {x, line.baseline};
      g.advance = ch.advance;
      g.fontSize = ch.size;
      g.bold = ch.bold;
      g.italic = ch.italic;
      g.underline = ch.style->underline;
      // The settings' colour is baked into glyphs without a colour of their own, so a new colour
      // needs a new layout.
      g.color = ch.style->color ? *ch.style->color : s.color;
      g.link = ch.style->link;
      layout.glyphs_.push_back(g);
      x += ch.advance;
      // Trailing spaces keep their glyphs but do not count in the width, so they do not push
      // centred or right-aligned text aside.
      if (!IsBreakSpace(ch.c)) inkWidth = x;
    }
    line.glyphCount = static_cast<int>(layout.glyphs_.size()) - line.firstGlyph;
    line.width = inkWidth;
    layout.lines_.push_back(line);
  }
  if (!layout.lines_.empty()) layout.height_ = layout.lines_.back().top + layout.lines_.back().height;

  // Alignment.
  const int anchor = static_cast<int>(s.alignment);
  // The enum is numbered row by row with three columns: MiddleRight is 5, so column 2 and row 1.
  const int column = anchor % 3, row = anchor / 3;
  // Text taller than the rect gives a negative shift here, so it spills over the top when
  // lower-aligned and over both ends when centred.
  const float dy = row == 0 ? 0 : row == 1 ? (s.extents.y - layout.height_) / 2 : s.extents.y - layout.height_;
  for (TextLine& line : layout.lines_) {
    line.x = column == 0 ? 0 : column == 1 ? (s.extents.x - line.width) / 2 : s.extents.x - line.width;
    line.top += dy;
    line.baseline += dy;
    layout.width_ = std::max(layout.width_, line.width);
    for (int i = 0; i < line.glyphCount; ++i) {
      TextGlyph& g = layout.glyphs_[static_cast<std::size_t>(line.firstGlyph + i)];
      g.position.x += line.x;
      g.position.y += dy;
    }
  }
  return layout;
}

TextLayout TextLayout::Generate(const ParsedText& text, const TextGenerationSettings& s) {
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
  const bool truncate = s.verticalOverflow == VerticalWrapMode::Truncate;
  float size = s.fontSize;
  if (s.resizeTextForBestFit && s.font) {
    // Swapped limits collapse to the smaller one, and sizes below 1 are not tried.
    int lo = std::max(1, std::min(s.resizeTextMinSize, s.resizeTextMaxSize));
    int hi = std::max(lo, s.resizeTextMaxSize);
    auto fits = [&](int candidate) {
      // Measured without truncation, since dropping lines would make a text that is too tall
      // appear to fit.
      TextLayout l = Build(text, s, static_cast<float>(candidate), wrap, false);
      return l.height_ <= s.extents.y + 0.001f && l.width_ <= s.extents.x + 0.001f;
    };
    // The lower limit is the answer when no size fits.
    int best = lo;
    // Binary search, on the basis that larger sizes take more room. For 10 to 40 it tries 25
    // first, then 33 if that fits or 17 if not.
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      if (fits(mid)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  return Build(text, s, size, wrap, truncate);
}

float TextLayout::PreferredWidth(const ParsedText& text, const TextGenerationSettings& s) {
  return Build(text, s, s.fontSize, false, false).width_;
}

float TextLayout::PreferredHeight(const ParsedText& text, const TextGenerationSettings& s) {
  // Truncation stays off, so the height in the settings does not limit the result.
  return Build(text, s, s.fontSize, s.horizontalOverflow == HorizontalWrapMode::Wrap, false).height_;
}

std::vector<Rect> TextLayout::GetLinkRects(int link) const {
  std::vector<Rect> out;
  if (link < 0) return out;
  for (const TextLine& line : lines_) {
    float x0 = 0, x1 = 0;
    bool found = false;
    for (int i = 0; i < line.glyphCount; ++i) {
      const TextGlyph& g = glyphs_[static_cast<std::size_t>(line.firstGlyph + i)];
      if (g.link != link) continue;
      if (!found) x0 = g.position.x;
      // The end follows the last matching glyph, so one box covers the link's whole stretch on
      // this line.
      x1 = g.position.x + g.advance;
      found = true;
    }
    if (found) out.emplace_back(x0, line.top, x1 - x0, line.height);
  }
  return out;
}

int TextLayout::FindLinkAt(Vector2 p) const {
  for (const TextLine& line : lines_) {
    if (p.y < line.top || p.y >= line.top + line.height) continue;
    for (int i = 0; i < line.glyphCount; ++i) {
      const TextGlyph& g = glyphs_[static_cast<std::size_t>(line.firstGlyph + i)];
      // The right edge is exclusive, so a point on the border of two glyphs belongs to the second.
      if (g.link >= 0 && p.x >= g.position.x && p.x < g.position.x + g.advance) return g.link;
    }
  }
  return -1;
}

}  // namespace engine

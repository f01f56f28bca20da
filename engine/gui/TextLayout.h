#pragma once

#include <memory>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/RichText.h"
#include "engine/gui/TextAnchor.h"
#include "engine/runtime/Math.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextGenerationSettings {
  std::shared_ptr<Font> font;
  float fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Color color = Color::white();
  Vector2 extents;  // the size of the rect the text is laid out in
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // Best fit: the largest whole size in [min, max] at which the text fits the rect.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
};

// One placed character. Positions are in layout space: origin at the rect's top-left corner,
// x to the right, y downwards; position is the pen on the baseline.
struct TextGlyph {
  char32_t character = 0;
  int characterIndex = 0;  // in code points of the visible text
  int line = 0;
  Vector2 position;
  float advance = 0;
  float fontSize = 0;
  bool bold = false, italic = false, underline = false;
  Color color;
  int link = -1;
};

struct TextLine {
  int firstGlyph = 0, glyphCount = 0;
  float x = 0;      // left edge after alignment
  float top = 0;    // layout space
  float height = 0;
  float baseline = 0;  // layout space
  float width = 0;  // without trailing spaces
};

// Lines and glyph positions of a parsed text in a rect, measured with the font's real metrics.
// Lines break at '\n', and when wrapping at spaces, between CJK characters, and inside a word
// that is wider than the line.
class TextLayout {
 public:
  static TextLayout Generate(const ParsedText& text, const TextGenerationSettings& settings);
  // The widest line with no wrapping.
  static float PreferredWidth(const ParsedText& text, const TextGenerationSettings& settings);
  // The height of every line, wrapped at the settings' width when wrapping is on.
  static float PreferredHeight(const ParsedText& text, const TextGenerationSettings& settings);

  const std::vector<TextGlyph>& glyphs() const { return glyphs_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  const std::vector<TextLinkInfo>& links() const { return links_; }
  float width() const { return width_; }    // widest kept line
  float height() const { return height_; }  // kept lines, top of the first to bottom of the last
  float fontSizeUsed() const { return fontSizeUsed_; }
  // Whether lines were dropped because they did not fit the rect's height.
  bool truncated() const { return truncated_; }
  // Number of characters that are shown (in the kept lines).
  int visibleCharacterCount() const { return static_cast<int>(glyphs_.size()); }

  // The link whose characters cover the point (layout space), or -1.
  int FindLinkAt(Vector2 point) const;
  // The boxes a link covers, one per line it spans.
  std::vector<Rect> GetLinkRects(int link) const;

 private:
  static TextLayout Build(const ParsedText& text, const TextGenerationSettings& settings, float baseSize,
                          bool wrap, bool truncate);

  std::vector<TextGlyph> glyphs_;
  std::vector<TextLine> lines_;
  std::vector<TextLinkInfo> links_;
  float width_ = 0, height_ = 0, fontSizeUsed_ = 0;
  bool truncated_ = false;
};

}  // namespace engine

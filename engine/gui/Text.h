#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Font.h"
#include "engine/gui/GlyphAtlas.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/ILayoutElement.h"
#include "engine/gui/RichText.h"
#include "engine/gui/TextAnchor.h"
#include "engine/gui/TextLayout.h"

namespace engine {

// A label: UTF-8 text laid out in its rect with a real font's metrics, with optional rich-text
// tags (<b>, <i>, <u>, <color>, <size>, <link>). Its preferred size is what layout groups and size
// fitters use; its mesh is one quad per visible glyph, textured from the font's glyph atlas.
class Text : public Graphic, public ILayoutElement {
 public:
  Text();
  ~Text() override;
  const char* TypeName() const override { return "Text"; }

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  // The font in use: the one set, else the one named (FontLibrary), else the default font.
  std::shared_ptr<Font> font() const;
  void SetFont(std::shared_ptr<Font> font);
  const std::string& fontName() const { return fontName_; }
  void SetFontName(std::string name);

  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  // With rich text off, tags are shown as written.
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool on);
  int resizeTextMinSize() const { return bestFitMin_; }
  void SetResizeTextMinSize(int size);
  int resizeTextMaxSize() const { return bestFitMax_; }
  void SetResizeTextMaxSize(int size);

  void SetColor(Color c) override;

  // The text with tags resolved.
  const ParsedText& parsedText() const;
  // Visible characters, in code points.
  int characterCount() const { return static_cast<int>(parsedText().characterCount()); }
  // Lines and glyph positions in the current rect (layout space: from the rect's top-left, y down).
  const TextLayout& layout() const;
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
  const std::vector<TextLinkInfo>& linkInfo() const { return parsedText().links; }

  // The link under a screen point (pixels, y up), as an index into linkInfo(); -1 when none.
  int FindIntersectingLink(Vector2 screenPoint) const;
  // The same for a point in the rect's local space.
  int FindLinkAtLocalPoint(Vector2 localPoint) const;

  // Layout: the unwrapped width, and the height wrapped at the current width.
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }

  // The glyph atlas texture of the font (white, coverage in alpha).
  const Texture2D* mainTexture() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void TextChanged();
  void MetricsChanged();
  GlyphAtlas* Atlas() const;
  void OnAtlasRebuilt();
  // A bar under each underlined stretch of glyphs, in the rect's local space.
  static void AddUnderlines(VertexHelper& vh, const TextLayout& l, Rect r, float scale, GlyphAtlas& atlas);

  std::string text_;
  std::shared_ptr<Font> font_;
  std::string fontName_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1;
  bool richText_ = true;
  bool bestFit_ = false;
  int bestFitMin_ = 10;
  int bestFitMax_ = 40;

  mutable std::shared_ptr<Font> resolvedFont_;
  mutable ParsedText parsed_;
  mutable bool parsedDirty_ = true;
  mutable TextLayout layout_;
  mutable bool layoutDirty_ = true;
  mutable Vector2 layoutExtents_;
  mutable float preferredWidth_ = -1;
  mutable float preferredHeight_ = -1;
  mutable float preferredHeightWidth_ = -1;  // the rect width preferredHeight_ was measured at
  mutable std::shared_ptr<GlyphAtlas> atlas_;
  bool populating_ = false;
};

}  // namespace engine

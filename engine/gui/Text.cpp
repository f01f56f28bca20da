/*
 * Keeps a label's text, font and style, and turns them into a mesh in stages that are cached and
 * rebuilt on demand. Setters only mark stages stale; the const getters do the work when next read,
 * which is why the caches are mutable. The text is parsed into styled runs, the runs are laid out
 * in the rect, and OnPopulateMesh turns the laid-out glyphs into quads textured from the font's
 * atlas. The label also listens to that atlas, because a rebuild makes the texture coordinates in
 * its mesh stale.
 */
#include "engine/gui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Canvas.h"
#include "engine/gui/FontLibrary.h"
#include "engine/gui/RectTransform.h"

namespace engine {

Text::Text() = default;

Text::~Text() {
  // The atlas's event holds a raw pointer to this label, so it must be withdrawn before the label
  // goes away.
  if (atlas_) atlas_->rebuilt().RemoveTarget(this);
}

// For changes that alter the parse itself, the string or the tag switch; everything measured from
// the parse becomes stale with it.
void Text::TextChanged() {
  parsedDirty_ = true;
  MetricsChanged();
}

void Text::MetricsChanged() {
  layoutDirty_ = true;
  // Negative means not measured; both preferred-size getters test for it.
  preferredWidth_ = preferredHeight_ = -1;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  TextChanged();
}

std::shared_ptr<Font> Text::font() const {
  if (font_) return font_;
  if (!resolvedFont_) resolvedFont_ = FontLibrary::Get().GetFont(fontName_);
  return resolvedFont_;
}

void Text::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  // Dropping the looked-up font makes a later return to a null font_ resolve the name afresh.
  resolvedFont_.reset();
  MetricsChanged();
  SetMaterialDirty();
}

void Text::SetFontName(std::string name) {
  if (name == fontName_) return;
  fontName_ = std::move(name);
  resolvedFont_.reset();
  // An explicitly set font hides the name, so nothing on screen changes in that case.
  if (!font_) {
    MetricsChanged();
    SetMaterialDirty();
  }
}

void Text::SetFontSize(int size) {
  // Clamped before the comparison, so -5 on a label already at size 0 counts as no change.
  size = std::max(0, size);
  if (size == fontSize_) return;
  fontSize_ = size;
  MetricsChanged();
}

void Text::SetFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  MetricsChanged();
}

void Text::SetAlignment(TextAnchor anchor) {
  if (anchor == alignment_) return;
  alignment_ = anchor;
  // Alignment moves lines without changing their sizes, so the preferred sizes stay valid and no
  // MetricsChanged is needed.
  layoutDirty_ = true;
  SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  if (mode == horizontalOverflow_) return;
  horizontalOverflow_ = mode;
  MetricsChanged();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  if (mode == verticalOverflow_) return;
  verticalOverflow_ = mode;
  MetricsChanged();
}

void Text::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  MetricsChanged();
}

void Text::SetRichText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  TextChanged();
}

void Text::SetResizeTextForBestFit(bool on) {
  if (on == bestFit_) return;
  bestFit_ = on;
  MetricsChanged();
}

void Text::SetResizeTextMinSize(int size) {
  if (size == bestFitMin_) return;
  bestFitMin_ = size;
  MetricsChanged();
}

void Text::SetResizeTextMaxSize(int size) {
  if (size == bestFitMax_) return;
  bestFitMax_ = size;
  MetricsChanged();
}

void Text::SetColor(Color c) {
  if (c == color()) return;
  layoutDirty_ = true;  // glyph colours are resolved in the layout
  Graphic::SetColor(c);
}

const ParsedText& Text::parsedText() const {
  if (parsedDirty_) {
    parsed_ = RichText::Parse(text_, richText_);
    parsedDirty_ = false;
  }
  return parsed_;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings s;
  s.font = font();
  s.fontSize = static_cast<float>(fontSize_);
  s.fontStyle = fontStyle_;
  s.color = color();
  s.extents = extents;
  s.alignment = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.lineSpacing = lineSpacing_;
  s.resizeTextForBestFit = bestFit_;
  s.resizeTextMinSize = bestFitMin_;
  s.resizeTextMaxSize = bestFitMax_;
  return s;
}

const TextLayout& Text::layout() const {
  const RectTransform* rt = rectTransform();
  const Vector2 extents = rt ? rt->rect().size() : Vector2();
  // Resizing the rect sets no flag here, so the extents of the last layout are compared on each
  // call. The returned reference shows new contents after the next relayout.
  if (layoutDirty_ || !(extents == layoutExtents_)) {
    layout_ = TextLayout::Generate(parsedText(), GetGenerationSettings(extents));
    layoutExtents_ = extents;
    layoutDirty_ = false;
  }
  return layout_;
}

float Text::preferredWidth() const {
  // Empty extents do no harm: this measurement neither wraps nor truncates.
  if (preferredWidth_ < 0) preferredWidth_ = TextLayout::PreferredWidth(parsedText(), GetGenerationSettings({}));
  return preferredWidth_;
}

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0;
  // Wrapping makes the height depend on the rect's width. A height measured at width 200 is reused
  // at 200 but measured again at 150.
  if (preferredHeight_ < 0 || width != preferredHeightWidth_) {
    preferredHeight_ = TextLayout::PreferredHeight(parsedText(), GetGenerationSettings({width, 0}));
    preferredHeightWidth_ = width;
  }
  return preferredHeight_;
}

int Text::FindLinkAtLocalPoint(Vector2 local) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return -1;
  const Rect r = rt->rect();
  // Turns local space, y up, into layout space, y down from the top-left corner. With xMin -100
  // and yMax 50, the point (-90, 40) becomes (10, 10).
  return layout().FindLinkAt({local.x - r.xMin(), r.yMax() - local.y});
}

int Text::FindIntersectingLink(Vector2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return -1;
  const Affine2D m = rt->worldMatrix();
  // A rect scaled to zero along an axis has no inverse matrix, and so no link to find.
  if (m.Determinant() == 0) return -1;
  return FindLinkAtLocalPoint(m.Inverse().Apply(screenPoint));
}

// Fetches the atlas on first use and swaps it when font() yields another font, moving the
// subscription along with it. The returned pointer is owned by atlas_ and holds until the next
// swap.
GlyphAtlas* Text::Atlas() const {
  auto f = font();
  if (atlas_ && atlas_->font() == f) return atlas_.get();
  if (atlas_) atlas_->rebuilt().RemoveTarget(this);
  atlas_ = GlyphAtlas::For(f);
  if (atlas_) atlas_->rebuilt().Add(const_cast<Text*>(this), &Text::OnAtlasRebuilt);
  return atlas_.get();
}

void Text::OnAtlasRebuilt() {
  // While OnPopulateMesh runs it detects a rebuild itself through the generation number, so
  // marking the vertices dirty then would only ask for another build.
  if (!populating_) SetVerticesDirty();
}

const Texture2D* Text::mainTexture() const {
  GlyphAtlas* a = Atlas();
  return a ? a->texture().get() : nullptr;
}

void Text::AddUnderlines(VertexHelper& vh, const TextLayout& l, Rect r, float scale, GlyphAtlas& atlas) {
  const auto& glyphs = l.glyphs();
  for (std::size_t i = 0; i < glyphs.size();) {
    const TextGlyph& first = glyphs[i];
    if (!first.underline) {
      ++i;
      continue;
    }
    // One bar under each stretch of the same line, colour and size.
    std::size_t j = i + 1;
    while (j < glyphs.size() && glyphs[j].underline && glyphs[j].line == first.line && glyphs[j].color == first.color &&
           glyphs[j].fontSize == first.fontSize)
      ++j;
    const TextGlyph& last = glyphs[j - 1];
    // At least one screen pixel, so the bar does not vanish on small text: size 14 gives 0.98
    // units, raised to 1 at scale 1 but kept at scale 2, where a pixel is 0.5 units.
    const float thickness = std::max(1.0f / scale, first.fontSize * 0.07f);
    const float top = r.yMax() - first.position.y - first.fontSize * 0.1f;
    // Runs from the first glyph's pen to the end of the last one's advance, so underlined spaces
    // in between are covered too.
    const Rect bar(r.xMin() + first.position.x, top - thickness, last.position.x + last.advance - first.position.x, thickness);
    const GlyphAtlas::Entry& e = atlas.Solid();
    if (e.width > 0) vh.AddRect(bar, first.color, {e.uv.xMin(), e.uv.yMin()}, {e.uv.xMax(), e.uv.yMax()});
    i = j;
  }
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const RectTransform* rt = rectTransform();
  GlyphAtlas* atlas = Atlas();
  if (!rt || !atlas) return;
  const TextLayout& l = layout();
  const Rect r = rt->rect();
  const Canvas* c = canvas();
  // Glyphs are rasterised at the size they take on the screen, so they stay sharp when the
  // canvas is scaled.
  const float scale = c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
  populating_ = true;
  for (int attempt = 0; attempt < 2; ++attempt) {
    vh.Clear();
    // Read before the first Get, so that a rebuild during any lookup in this pass is noticed;
    // quads added earlier in the pass would point at old places in the texture.
    const std::uint64_t generation = atlas->generation();
    for (const TextGlyph& g : l.glyphs()) {
      // Control characters and spaces, the ideographic one included, have nothing to draw.
      if (g.character <= U' ' || g.character == 0x3000) continue;
      // Rounded to whole pixels; f then converts the entry's pixel measures back to canvas units.
      // Size 14 at scale 1.5 is rasterised at 21, f is 14/21, and a 12 pixel wide entry becomes 8
      // units wide.
      const int pixelSize = std::max(1, static_cast<int>(std::lround(g.fontSize * scale)));
      const GlyphAtlas::Entry& e = atlas->Get(g.character, pixelSize, g.bold, g.italic);
      if (e.width == 0) continue;
      const float f = g.fontSize / static_cast<float>(pixelSize);
      const float x0 = r.xMin() + g.position.x + e.left * f;
      // The baseline is measured down from the rect's top, while the entry's top is measured up
      // from the baseline, hence the opposite signs.
      const float yTop = r.yMax() - g.position.y + e.top * f;
      const Rect quad(x0, yTop - e.height * f, e.width * f, e.height * f);
      vh.AddRect(quad, g.color, {e.uv.xMin(), e.uv.yMin()}, {e.uv.xMax(), e.uv.yMax()});
    }
    AddUnderlines(vh, l, r, scale, *atlas);
    // The atlas moved its glyphs while this mesh was built: build it once more on the new one.
    if (atlas->generation() == generation) break;
  }
  populating_ = false;
}

}  // namespace engine

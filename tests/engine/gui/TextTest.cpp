/*
 * Tests the Text component on a canvas, above the level of the plain layout: how its measured
 * size, parsed text, layout, link lookup and mesh follow changes made through setters. Sizes and
 * layouts are read straight after a change, while tests that involve a size fitter or screen
 * positions call Canvas::ForceUpdateCanvases first. Layout points count y downwards from the
 * rect's top left, whereas the rect and the mesh count y upwards, so the link tests convert
 * between the two. The mesh tests also follow glyphs into the font's shared atlas texture.
 */
#include <gtest/gtest.h>

#include "engine/gui/Canvas.h"
#include "engine/gui/ContentSizeFitter.h"
#include "engine/gui/FontLibrary.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/gui/Utf8.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

class TextTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_NE(FontLibrary::Get().Default(), nullptr);
  }
  // The object is created with a RectTransform, which makes the static_cast valid. The font size
  // is fixed at 20 because the tests compare heights with LineHeight(20).
  Text* MakeText(std::string s, Vector2 size = {300, 200}) {
    GameObject* go = GameObject::CreateWith<RectTransform>("label", canvasObject());
    static_cast<RectTransform*>(go->transform())->SetSizeDelta(size);
    Text* t = go->AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText(std::move(s));
    return t;
  }
  // A point given in the text's layout space (from its rect's top-left, y down) on the screen.
  static Vector2 ToScreen(const Text* t, Vector2 layoutPoint) {
    // Layout y is subtracted from the top edge since the two axes run in opposite directions. In a
    // rect from (-150, -100) to (150, 100), layout point (10, 20) becomes (-140, 80) before the
    // world matrix is applied.
    const Rect r = t->rectTransform()->rect();
    return t->rectTransform()->worldMatrix().Apply({r.xMin() + layoutPoint.x, r.yMax() - layoutPoint.y});
  }
};

TEST_F(TextTest, PreferredSizeFollowsTheTextAndTheRect) {
  Text* t = MakeText("Hello");
  const float hello = t->preferredWidth();
  EXPECT_GT(hello, 0.0f);
  t->SetText("Hello, world");
  EXPECT_GT(t->preferredWidth(), hello);
  const float small = t->preferredWidth();
  t->SetFontSize(40);
  EXPECT_NEAR(t->preferredWidth(), 2 * small, 0.01f);

  t->SetFontSize(20);
  t->SetText("one two three four five six seven eight nine ten");
  const float oneLine = t->font()->LineHeight(20);
  // No canvas update is needed in this test: the preferred height reacts to a new rect width as
  // soon as it is read.
  t->rectTransform()->SetSizeDelta({2000, 200});
  EXPECT_NEAR(t->preferredHeight(), oneLine, 0.01f);
  t->rectTransform()->SetSizeDelta({120, 200});
  EXPECT_GT(t->preferredHeight(), 3 * oneLine);
  // With overflow on, the width of 120 no longer causes breaks, so the height returns to a single
  // line.
  t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_NEAR(t->preferredHeight(), oneLine, 0.01f);
}

TEST_F(TextTest, SizeFitterTakesTheMeasuredSize) {
  // The rect starts at 10 x 10, too small for the text, so the sizes checked below can only come
  // from the fitter.
  Text* t = MakeText("Short", {10, 10});
  auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Canvas::ForceUpdateCanvases();
  EXPECT_NEAR(t->rectTransform()->rect().width, t->preferredWidth(), 0.01f);
  EXPECT_NEAR(t->rectTransform()->rect().height, t->font()->LineHeight(20), 0.01f);
  const float shortWidth = t->rectTransform()->rect().width;
  t->SetText("A much longer label");
  Canvas::ForceUpdateCanvases();
  EXPECT_GT(t->rectTransform()->rect().width, shortWidth);
  EXPECT_NEAR(t->rectTransform()->rect().width, t->preferredWidth(), 0.01f);
  // The fitter makes the rect just as wide as the text. Rounding in the wrap check must not push
  // the last word onto a second line.
  EXPECT_EQ(t->layout().lines().size(), 1u);  // fits on one line at its own width
}

TEST_F(TextTest, KoreanAndChineseLabelsHaveWidth) {
  Text* ko = MakeText("안녕하세요");
  Text* zh = MakeText("你好");
  EXPECT_GT(ko->preferredWidth(), 60.0f);
  EXPECT_GT(zh->preferredWidth(), 30.0f);
  // The count is in characters, not bytes: these five syllables take 15 bytes in UTF-8.
  EXPECT_EQ(ko->characterCount(), 5);
}

TEST_F(TextTest, RichTextFlagDecidesWhetherTagsShow) {
  Text* t = MakeText("<b>bold</b> <color=red>red</color> <s>s</s>");
  // The "s" tag is not one the parser knows, so it stays visible as text. That gives 9 characters
  // for "bold red " plus 8 for "<s>s</s>", the 17 expected below.
  EXPECT_EQ(t->parsedText().PlainTextUtf8(), "bold red <s>s</s>");
  EXPECT_EQ(t->characterCount(), 17);
  const float rich = t->preferredWidth();
  // Turning the flag off must parse the text again. The tags then become ordinary characters and
  // widen the label.
  t->SetRichText(false);
  EXPECT_EQ(t->parsedText().PlainTextUtf8(), "<b>bold</b> <color=red>red</color> <s>s</s>");
  EXPECT_GT(t->preferredWidth(), rich);
}

TEST_F(TextTest, FindsTheLinkUnderAScreenPoint) {
  Text* t = MakeText("Read <link=terms>the terms</link> and <link=privacy>privacy</link>.", {400, 100});
  Canvas::ForceUpdateCanvases();
  ASSERT_EQ(t->linkInfo().size(), 2u);
  EXPECT_EQ(t->linkInfo()[0].id, "terms");
  EXPECT_EQ(t->linkInfo()[0].text, "the terms");
  EXPECT_EQ(t->linkInfo()[1].id, "privacy");

  // These boxes are in layout space, relative to the rect's top left, and stay valid when the
  // label moves.
  const auto terms = t->layout().GetLinkRects(0);
  const auto privacy = t->layout().GetLinkRects(1);
  ASSERT_EQ(terms.size(), 1u);
  ASSERT_EQ(privacy.size(), 1u);
  const float y = terms[0].center().y;
  EXPECT_EQ(t->FindIntersectingLink(ToScreen(t, terms[0].center())), 0);
  EXPECT_EQ(t->FindIntersectingLink(ToScreen(t, privacy[0].center())), 1);
  EXPECT_EQ(t->FindIntersectingLink(ToScreen(t, {(terms[0].xMax() + privacy[0].xMin()) / 2, y})), -1);  // " and "
  EXPECT_EQ(t->FindIntersectingLink(ToScreen(t, {2, y})), -1);  // "Read"
  // At y = 90 the point is still inside the 100 high label, so a miss here shows that the link's
  // own box is tested and not the whole rect.
  EXPECT_EQ(t->FindIntersectingLink(ToScreen(t, {terms[0].center().x, 90})), -1);  // below the line
  EXPECT_EQ(t->FindIntersectingLink({5, 5}), -1);  // far outside the label

  // The same after the label moves: lookups follow the rect on the screen.
  t->rectTransform()->SetAnchoredPosition({-150, 120});
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(t->FindIntersectingLink(ToScreen(t, terms[0].center())), 0);
}

TEST_F(TextTest, LayoutFollowsRectSizeAndAlignment) {
  Text* t = MakeText("alpha beta gamma delta", {1000, 200});
  EXPECT_EQ(t->layout().lines().size(), 1u);
  // Narrowing the rect must discard the layout that the line above has just read, otherwise the
  // old single line would come back.
  t->rectTransform()->SetSizeDelta({80, 200});
  EXPECT_GT(t->layout().lines().size(), 1u);
  t->rectTransform()->SetSizeDelta({1000, 200});
  t->SetAlignment(TextAnchor::MiddleCenter);
  const TextLine& line = t->layout().lines()[0];
  // Alignment shares out the space left in the 1000 x 200 rect: half of it goes before the line on
  // each axis.
  EXPECT_NEAR(line.x, (1000 - line.width) / 2, 0.01f);
  EXPECT_NEAR(line.top, (200 - line.height) / 2, 0.01f);
}

TEST_F(TextTest, MeshHasAQuadPerVisibleGlyphFromTheAtlas) {
  Text* t = MakeText("Hi <color=#00ff00>you</color> 한");
  t->SetColor({1, 0, 0, 1});
  const VertexHelper& vh = t->GetMesh();
  // "Hi you 한" has eight characters, but the two spaces produce no quad, which leaves six quads of
  // four vertices.
  ASSERT_EQ(vh.currentVertCount(), 6 * 4);  // H, i, y, o, u, 한
  EXPECT_EQ(vh.vertices()[0].color, Color(1, 0, 0, 1));
  // Quad 2 is the "y". The tag's colour replaces the label's and is not multiplied with it; red
  // times green would give black.
  EXPECT_EQ(vh.vertices()[2 * 4].color, Color(0, 1, 0, 1));
  const Texture2D* atlas = t->mainTexture();
  ASSERT_NE(atlas, nullptr);
  // Every quad samples inked pixels of the atlas.
  for (int q = 0; q < 6; ++q) {
    // Vertices 0 and 2 are opposite corners of the quad, with the smaller u and v at vertex 0.
    const UIVertex& a = vh.vertices()[static_cast<std::size_t>(q * 4)];
    const UIVertex& c = vh.vertices()[static_cast<std::size_t>(q * 4 + 2)];
    int maxAlpha = 0;
    const int x0 = static_cast<int>(a.uv.x * atlas->width()), x1 = static_cast<int>(c.uv.x * atlas->width());
    // Texture v counts from the bottom but pixel rows count from the top, so the corner with the
    // larger v gives the first row. With a height of 256, v from 0.5 to 0.75 becomes rows 64 to
    // 128.
    const int y0 = static_cast<int>((1 - c.uv.y) * atlas->height()), y1 = static_cast<int>((1 - a.uv.y) * atlas->height());
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) maxAlpha = std::max<int>(maxAlpha, atlas->GetPixel32(x, y).a);
    EXPECT_GT(maxAlpha, 200) << q;
  }
  // Glyphs sit inside the rect's top line.
  const Rect r = t->rectTransform()->rect();
  for (auto& v : vh.vertices()) {
    EXPECT_GE(v.position.x, r.xMin() - 2);
    EXPECT_LE(v.position.y, r.yMax() + 2);
    // The mesh counts y upwards, so the first line reaches from yMax down by one line height. The
    // 2 units of slack allow for glyph edges that reach slightly past the line box.
    EXPECT_GE(v.position.y, r.yMax() - t->font()->LineHeight(20) - 2);
  }
}

TEST_F(TextTest, GlyphAtlasGrowthRebuildsMeshes) {
  Text* first = MakeText("A");
  // The mesh has to be built before the atlas grows; the dirty check at the end is about this
  // finished mesh becoming out of date.
  first->GetMesh();
  auto atlas = GlyphAtlas::For(first->font());
  const auto generation = atlas->generation();
  // Enough large glyphs to outgrow the first atlas page.
  Text* big = MakeText("");
  big->SetFontSize(60);
  std::u32string hangul;
  // The characters must differ, since a repeated glyph could share one place in the atlas.
  for (char32_t c = 0xAC00; c < 0xAC00 + 120; ++c) hangul.push_back(c);
  big->SetText(Utf8::Encode(hangul));
  // The rect is large enough that no syllable is cut off, so the whole set asks for room in the
  // atlas.
  big->rectTransform()->SetSizeDelta({4000, 4000});
  big->GetMesh();
  EXPECT_GT(atlas->generation(), generation);
  // Texture coordinates are fractions of the atlas size, so growth makes those in existing meshes
  // wrong. The first label was not touched itself and must still be marked for a rebuild.
  EXPECT_TRUE(first->verticesDirty());
  EXPECT_GT(atlas->texture()->width(), GlyphAtlas::kInitialSize);
}

}  // namespace
}  // namespace engine

/*
 * Checks the mesh an Image generates for its simple, sliced and filled types, along with native
 * size, aspect fitting and hit testing. Tests create an image on the canvas, set its sprite and
 * options, and ask GetMesh for the resulting vertices. The helpers reduce a mesh to its bounding
 * rect and its total area, which is enough to compare it with hand-computed shapes. Sprites are
 * cut from one shared 64 x 64 texture, so a pixel is 1/64 in UV space. The hit tests work in
 * screen positions instead and go through the EventSystem.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/testing/UiInput.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

// A 1280 x 720 screen with a root canvas at scale 1; images sit in its centre unless moved.
class ImageTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    sheet_ = Texture2D::Create(64, 64);
  }
  // The object is created with a RectTransform, which makes the cast below valid. With its default
  // centred pivot, an image of 100 x 100 has a local rect from -50 to 50 on both axes.
  Image* MakeImage(Vector2 size, const char* name = "img") {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, canvasObject());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    return go->AddComponent<Image>();
  }
  static RectTransform* RT(Image* img) { return img->rectTransform(); }
  // The limits start inside out, so the first vertex replaces them all. An empty mesh leaves them
  // that way and gives a negative size, so check the vertex count when nothing should be drawn.
  static Rect Bounds(const VertexHelper& vh) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& v : vh.vertices()) {
      x0 = std::min(x0, v.position.x);
      y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x);
      y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // Adds up the triangles' absolute areas, so winding does not matter. Overlapping triangles count
  // twice, which lets a test detect overlap by comparing the sum with the expected area.
  static float Area(const VertexHelper& vh) {
    float area = 0;
    const auto& v = vh.vertices();
    const auto& idx = vh.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      const Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
      // Half the cross product of two edges is the triangle's area.
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
  }

  std::shared_ptr<Texture2D> sheet_;
};

TEST_F(ImageTest, NativeSizeIsTheSpritePixelSize) {
  Image* img = MakeImage({10, 10});
  RT(img)->SetAnchors({0, 0}, {1, 1});  // stretched: native size pins it
  img->SetSprite(Sprite::Create(sheet_, Rect(0, 0, 40, 30)));
  img->SetNativeSize();
  EXPECT_EQ(RT(img)->anchorMax(), RT(img)->anchorMin());
  EXPECT_EQ(RT(img)->sizeDelta(), Vector2(40, 30));
  EXPECT_EQ(RT(img)->rect().size(), Vector2(40, 30));

  // A sprite with twice the pixels per unit is half as large.
  img->SetSprite(Sprite::Create(sheet_, Rect(0, 0, 40, 30), {0.5f, 0.5f}, 200));
  img->SetNativeSize();
  // 40 x 30 pixels at 200 per unit take half the room they take at 100, hence 20 x 15.
  EXPECT_EQ(RT(img)->sizeDelta(), Vector2(20, 15));
  EXPECT_FLOAT_EQ(img->preferredWidth(), 20);
  EXPECT_FLOAT_EQ(img->preferredHeight(), 15);

  Image* empty = MakeImage({33, 44}, "empty");
  empty->SetNativeSize();  // nothing to measure: unchanged
  EXPECT_EQ(RT(empty)->sizeDelta(), Vector2(33, 44));
}

TEST_F(ImageTest, SimpleCoversTheRectWithTheSpriteUvs) {
  Image* img = MakeImage({100, 50});
  // Columns 16 to 48 of 64 and the top 16 rows: u runs from 0.25 to 0.75 and v from 0.75 to 1.
  // Sprite rects count from the top of the sheet, while v grows upwards.
  auto sprite = Sprite::Create(sheet_, Rect(16, 0, 32, 16));
  img->SetSprite(sprite);
  const VertexHelper& vh = img->GetMesh();
  ASSERT_EQ(vh.currentVertCount(), 4);
  EXPECT_EQ(Bounds(vh), RT(img)->rect());
  EXPECT_EQ(img->mainTexture(), sheet_.get());
  const Rect uv = sprite->uvRect();
  // Inverted start values again, so that the first vertex sets all four.
  float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
  for (auto& v : vh.vertices()) {
    u0 = std::min(u0, v.uv.x);
    u1 = std::max(u1, v.uv.x);
    v0 = std::min(v0, v.uv.y);
    v1 = std::max(v1, v.uv.y);
  }
  EXPECT_FLOAT_EQ(u0, uv.xMin());
  EXPECT_FLOAT_EQ(u1, uv.xMax());
  EXPECT_FLOAT_EQ(v0, uv.yMin());
  EXPECT_FLOAT_EQ(v1, uv.yMax());
  EXPECT_FLOAT_EQ(v1, 1.0f);  // the sheet's top row
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
  Image* img = MakeImage({100, 100});
  img->SetSprite(Sprite::Create(sheet_, Rect(0, 0, 64, 32)));
  img->SetPreserveAspect(true);
  // A 64 x 32 sprite fits a 100 x 100 rect at scale 1.5625, limited by the width. That gives 100 x
  // 50, centred with 25 free above and below.
  EXPECT_EQ(Bounds(img->GetMesh()), Rect(-50, -25, 100, 50));
  RT(img)->SetPivot({0.5f, 0});  // keeps the drawn part against the pivot side
  const Rect r = RT(img)->rect();
  // With the pivot at the bottom the free 50 units all go above the picture.
  EXPECT_EQ(Bounds(img->GetMesh()), Rect(r.x, r.y, 100, 50));
  img->SetPreserveAspect(false);
  EXPECT_EQ(Bounds(img->GetMesh()), r);
}

TEST_F(ImageTest, SlicedKeepsCornersAtTheirPixelSize) {
  Image* img = MakeImage({100, 60});
  // Borders of 10 on a 30 pixel sprite leave a middle part of 10, so none of the nine pieces is
  // empty.
  img->SetSprite(Sprite::Create(sheet_, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, SpriteBorder{10, 10, 10, 10}));
  img->SetType(Image::Type::Sliced);
  const VertexHelper& vh = img->GetMesh();
  // Nine quads with four vertices each; quads share no vertices.
  ASSERT_EQ(vh.currentVertCount(), 9 * 4);
  // The first quad is the bottom-left corner: 10 x 10 units, the sprite's corner pixels.
  const auto& v = vh.vertices();
  // Vertices 0 and 2 are opposite corners of a quad, so their difference is its size.
  EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, 10);
  EXPECT_FLOAT_EQ(v[2].position.y - v[0].position.y, 10);
  EXPECT_FLOAT_EQ(v[2].uv.x - v[0].uv.x, 10.0f / 64);
  EXPECT_EQ(Bounds(vh), RT(img)->rect());
  // The preferred width is the two borders, 10 + 10, and not the sprite's full 30: the middle can
  // shrink to nothing.
  EXPECT_FLOAT_EQ(img->preferredWidth(), 20);

  img->SetFillCenter(false);
  // Only the middle quad goes; the eight around it stay.
  EXPECT_EQ(img->GetMesh().currentVertCount(), 8 * 4);

  // Smaller than its corners: they shrink to fit, nothing overlaps.
  RT(img)->SetSizeDelta({15, 15});
  const VertexHelper& small = img->GetMesh();
  EXPECT_EQ(Bounds(small), RT(img)->rect());
  // The corners want 20 units but have 15, so they scale by 0.75 from 10 to 7.5. Their areas add
  // up to 225, the whole 15 x 15 rect, which rules out overlap.
  EXPECT_NEAR(Area(small), 4 * 7.5f * 7.5f, 0.01f);  // four corners of 7.5, no edges left between
  EXPECT_FLOAT_EQ(small.vertices()[2].position.x - small.vertices()[0].position.x, 7.5f);
}

TEST_F(ImageTest, LinearFillShowsTheFilledPart) {
  Image* img = MakeImage({200, 100});
  img->SetType(Image::Type::Filled);
  const Rect r = RT(img)->rect();
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect shown;
  };
  // Origin 0 is the left or bottom edge and 1 the right or top one. For example, 0.3 of the height
  // of 100 from origin 1 shows the top 30 units.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, {r.x, r.y, 50, 100}},
      {Image::FillMethod::Horizontal, 1, 0.25f, {r.xMax() - 50, r.y, 50, 100}},
      {Image::FillMethod::Vertical, 0, 0.5f, {r.x, r.y, 200, 50}},
      {Image::FillMethod::Vertical, 1, 0.3f, {r.x, r.yMax() - 30, 200, 30}},
  };
  for (const auto& c : cases) {
    // The origin is a plain number whose edge depends on the method, so the method is set first.
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillAmount(c.amount);
    const VertexHelper& vh = img->GetMesh();
    const Rect b = Bounds(vh);
    EXPECT_NEAR(b.x, c.shown.x, 1e-3f);
    EXPECT_NEAR(b.y, c.shown.y, 1e-3f);
    EXPECT_NEAR(b.width, c.shown.width, 1e-3f);
    EXPECT_NEAR(b.height, c.shown.height, 1e-3f);
  }
  img->SetFillAmount(0);
  // Nothing filled means no vertices at all, not a quad of zero width.
  EXPECT_EQ(img->GetMesh().currentVertCount(), 0);
  img->SetFillAmount(7);
  // Amounts above 1 are clamped.
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
}

TEST_F(ImageTest, RadialFillSweepsFromItsOrigin) {
  Image* img = MakeImage({100, 100});
  img->SetType(Image::Type::Filled);
  img->SetFillMethod(Image::FillMethod::Radial360);
  img->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
  // The amount is a share of the angle, and on a square it equals the share of the area only at
  // multiples of an eighth. At 0.125 the sweep covers a triangle of 50 * 50 / 2 = 1250, which is
  // 0.125 of 10000. Other amounts, such as 0.0625, would not pass this comparison.
  for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 0.875f}) {
    img->SetFillAmount(amount);
    EXPECT_NEAR(Area(img->GetMesh()), amount * 100 * 100, 1.0f) << amount;
  }
  // A quarter from the top, clockwise, is the upper-right quadrant.
  img->SetFillAmount(0.25f);
  // The centre of the image is the local origin, so the signs of x and y tell the quadrant.
  for (auto& v : img->GetMesh().vertices()) {
    EXPECT_GE(v.position.x, -1e-3f);
    EXPECT_GE(v.position.y, -1e-3f);
  }
  img->SetFillClockwise(false);
  for (auto& v : img->GetMesh().vertices()) EXPECT_LE(v.position.x, 1e-3f);
  // From the left, clockwise: the upper-left quadrant.
  img->SetFillClockwise(true);
  img->SetFillOrigin(static_cast<int>(Image::Origin360::Left));
  for (auto& v : img->GetMesh().vertices()) {
    EXPECT_LE(v.position.x, 1e-3f);
    EXPECT_GE(v.position.y, -1e-3f);
  }
  img->SetFillAmount(1);
  // A full fill covers the whole rect whatever origin and direction were set before.
  EXPECT_NEAR(Area(img->GetMesh()), 100 * 100, 0.01f);
}

TEST_F(ImageTest, HitsAreTakenOnTheRect) {
  // Fills the screen and is created first, so the smaller image lies in front of it.
  Image* back = MakeImage({1280, 720}, "blocker");
  Image* img = MakeImage({200, 100});  // 540..740 x 310..410 on the screen
  img->SetSprite(Sprite::Create(sheet_, Rect(0, 0, 64, 16)));
  img->SetPreserveAspect(true);  // drawn smaller, still hit on the whole rect
  // The test runs no frame, so the canvases are updated by hand before positions are hit.
  Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(img->Raycast({640, 360}));
  // The sprite is drawn 200 x 50, from y = 335 to 385. This point lies outside the picture but
  // inside the rect, and still counts as a hit.
  EXPECT_TRUE(img->Raycast({541, 311}));
  EXPECT_FALSE(img->Raycast({539, 360}));
  EXPECT_FALSE(img->Raycast({640, 411}));
  EXPECT_EQ(EventSystem::Raycast({640, 360}).graphic.get(), img);
  EXPECT_EQ(EventSystem::Raycast({100, 100}).graphic.get(), back);
  EXPECT_TRUE(testing::Click(img->gameObject()));
  img->SetRaycastTarget(false);
  // With its raycast target off, the image lets the same position through to the one behind.
  EXPECT_EQ(EventSystem::Raycast({640, 360}).graphic.get(), back);
  EXPECT_FALSE(testing::Click(img->gameObject()));  // the blocker behind takes it now
}

}  // namespace
}  // namespace engine

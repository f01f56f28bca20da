/*
 * Checks how rects are placed from anchors, pivot, position, size, scale and rotation, and how
 * points convert back. A parent rect is built for each test; children are created under it,
 * changed by setters and compared with boxes worked out by hand. Size on an axis is the anchor
 * span times the parent's size plus the size delta, and the pivot lands on the anchor reference
 * point plus the anchored position. World corners can be read straight after a setter, while the
 * tests force a canvas update before reading the cached world rect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/gui/RectTransform.h"
#include "engine/gui/RectTransformUtility.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;

// World (= screen) box of an unrotated rect from its corners.
Rect Box(const GameObject* go) {
  // Corner 0 is the bottom left and corner 2 the top right, which is enough as long as the rect is
  // not turned.
  auto c = dynamic_cast<RectTransform*>(go->transform())->GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The last two values are the far corner, not a size.
void ExpectBox(const GameObject* go, float x0, float y0, float x1, float y1) {
  Rect r = Box(go);
  EXPECT_NEAR(r.xMin(), x0, 1e-3) << go->name;
  EXPECT_NEAR(r.yMin(), y0, 1e-3) << go->name;
  EXPECT_NEAR(r.xMax(), x1, 1e-3) << go->name;
  EXPECT_NEAR(r.yMax(), y1, 1e-3) << go->name;
}

class RectTransformTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    parent = MakeRect("Parent", canvasObject(), {100, 100}, {400, 300});  // (100,100)-(500,400)
  }
  GameObject* parent = nullptr;
};

struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // world xMin, yMin, width, height
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRect) {
  // "stretch with insets" is 400 - 40 = 360 by 300 - 60 = 240 around (300, 250) moved by (-10,
  // -10), so its lower-left corner is (290 - 180, 240 - 120) = (110, 120). In "right half" the
  // anchors span half the parent, so a size delta of zero still means 200 wide.
  const AnchorCase cases[] = {
      {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {250, 225, 100, 50}},
      {"stretch with insets", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60}, {110, 120, 360, 240}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 60}, {445, 335, 50, 60}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 60}, {105, 105, 50, 60}},
      {"top band", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {-20, 80}, {110, 320, 380, 80}},
      {"top-left pivot at centre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {10, -10}, {100, 100}, {310, 140, 100, 100}},
      {"right half", {.5f, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {300, 100, 200, 300}},
  };
  for (const auto& c : cases) {
    GameObject* go = GameObject::CreateWith<RectTransform>(c.name, parent);
    RectTransform* rt = Rt(go);
    rt->SetPivot(c.pivot);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectBox(go, c.expected.xMin(), c.expected.yMin(), c.expected.xMax(), c.expected.yMax());
    // The local rect has its origin at the pivot: a centred 100 x 50 rect starts at (-50, -25),
    // and a pivot of 0 starts it at 0.
    Rect local = rt->rect();
    EXPECT_FLOAT_EQ(local.x, -c.pivot.x * c.expected.width) << c.name;
    EXPECT_FLOAT_EQ(local.y, -c.pivot.y * c.expected.height) << c.name;
    // The cached screen rect of the canvas update agrees with the corners.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(rt->worldRect().xMin(), c.expected.xMin(), 1e-3) << c.name;
    EXPECT_NEAR(rt->worldRect().yMax(), c.expected.yMax(), 1e-3) << c.name;
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
  GameObject* corner = GameObject::CreateWith<RectTransform>("Corner", parent);
  Rt(corner)->SetAnchors({1, 1}, {1, 1});
  Rt(corner)->SetPivot({1, 1});
  Rt(corner)->SetSizeDelta({40, 40});
  GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", parent);
  Rt(fill)->SetAnchors({0, 0}, {1, 1});
  Rt(fill)->SetSizeDelta({-20, -20});
  GameObject* inner = GameObject::CreateWith<RectTransform>("Inner", fill);
  Rt(inner)->SetAnchors({0, 0}, {0.5f, 1});
  Rt(inner)->SetSizeDelta({0, 0});

  // The parent's pivot is its lower-left corner, so that corner stays and the rect grows up and to
  // the right.
  Rt(parent)->SetSizeDelta({600, 500});  // now (100,100)-(700,600)

  ExpectBox(corner, 660, 560, 700, 600);
  ExpectBox(fill, 110, 110, 690, 590);
  // The fill is now 580 wide and half of that is 290, so 110 to 400. The resize has to pass
  // through two levels to get here.
  ExpectBox(inner, 110, 110, 400, 590);
  // The stored anchored values stay as they were; the position worked out from them is what moved.
  EXPECT_EQ(Rt(corner)->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, OffsetsAndEdgeHelpersAgreeWithTheRect) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Child", parent);
  RectTransform* rt = Rt(go);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  // Offsets are measured from the anchored corners: (100 + 10, 100 + 20) and (500 - 30, 400 - 40).
  ExpectBox(go, 110, 120, 470, 360);
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4);
  EXPECT_NEAR(rt->offsetMin().y, 20, 1e-4);
  EXPECT_NEAR(rt->offsetMax().x, -30, 1e-4);
  EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4);

  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(rt->rect().width, 100, 1e-4);
  // The anchors still span the parent's 400, so a width of 100 is stored as 100 - 400 = -300.
  EXPECT_NEAR(rt->sizeDelta().x, -300, 1e-4);

  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
  // The call moves both vertical anchors to the edge, replacing the stretch set above. The top is
  // then 400 - 20 = 380 and the bottom 380 - 50 = 330.
  EXPECT_EQ(rt->anchorMin().y, 1);
  EXPECT_EQ(rt->anchorMax().y, 1);
  Rect box = Box(go);
  EXPECT_NEAR(box.yMax(), 380, 1e-3);
  EXPECT_NEAR(box.yMin(), 330, 1e-3);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 15, 60);
  box = Box(go);
  EXPECT_NEAR(box.xMin(), 115, 1e-3);
  EXPECT_NEAR(box.xMax(), 175, 1e-3);
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionStayConsistent) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Child", parent);
  RectTransform* rt = Rt(go);
  rt->SetSizeDelta({20, 20});
  // Parent pivot is its lower-left corner, the child's anchor its centre: reference (200, 150).
  EXPECT_EQ(rt->localPosition(), Vector3(200, 150, 0));
  rt->SetLocalPosition({250, 100, 0});
  // 250 - 200 = 50 and 100 - 150 = -50; in the world the centre is at (350, 200).
  EXPECT_EQ(rt->anchoredPosition(), Vector2(50, -50));
  ExpectBox(go, 340, 190, 360, 210);
  rt->SetPosition({110, 110, 0});
  // World (110, 110) lies (10, 10) from the parent's pivot, and less the reference (200, 150) that
  // is (-190, -140).
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-190, -140));
}

TEST_F(RectTransformTest, NewChildIsCentredWhateverTheParentPivot) {
  // The pivot moves the rect: its top-left corner now sits at (100, 100).
  Rt(parent)->SetPivot({0, 1});
  ExpectBox(parent, 100, -200, 500, 100);
  GameObject* go = GameObject::CreateWith<RectTransform>("Child", parent);
  // The parent's centre is now (300, -50), and the new 100 x 100 rect has its anchors and pivot in
  // the middle.
  ExpectBox(go, 250, -100, 350, 0);
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredValuesOrWorldPosition) {
  GameObject* other = MakeRect("Other", canvasObject(), {600, 100}, {200, 200});
  GameObject* go = GameObject::CreateWith<RectTransform>("Child", parent);
  Rt(go)->SetSizeDelta({20, 20});
  Rt(go)->SetAnchoredPosition({10, 10});

  // Without keeping the world position, the same anchored (10, 10) counts from the new parent's
  // centre (700, 200), so the child's centre jumps to (710, 210).
  go->SetParent(other, false);
  EXPECT_EQ(Rt(go)->anchoredPosition(), Vector2(10, 10));
  ExpectBox(go, 700, 200, 720, 220);

  // Keeping the world position rewrites the anchored one instead: (710, 210) - (300, 250) = (410,
  // -40).
  go->SetParent(parent, true);
  ExpectBox(go, 700, 200, 720, 220);
  EXPECT_EQ(Rt(go)->anchoredPosition(), Vector2(410, -40));
}

TEST_F(RectTransformTest, ScaleAndRotationMapTheCornersAboutThePivot) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Child", parent);
  RectTransform* rt = Rt(go);
  rt->SetSizeDelta({100, 50});  // centred at (300, 250)
  rt->SetLocalScale({2, 2, 1});
  // Scaling works from the pivot, so the centre stays while the box doubles to 200 x 100.
  ExpectBox(go, 200, 200, 400, 300);
  rt->SetLocalScale({1, 1, 1});
  rt->SetLocalEulerAngles({0, 0, 90});
  auto c = rt->GetWorldCorners();
  // The bottom-left corner (-50, -25) turns to (25, -50) around the centre.
  EXPECT_NEAR(c[0].x, 325, 1e-3);
  EXPECT_NEAR(c[0].y, 200, 1e-3);
  Canvas::ForceUpdateCanvases();
  // The cached rect is the upright box around the turned corners, so width and height swap.
  Rect bounds = rt->worldRect();
  EXPECT_NEAR(bounds.width, 50, 1e-3);
  EXPECT_NEAR(bounds.height, 100, 1e-3);
}

// A turn about x or y is seen straight on: the turned rect keeps its centre and shrinks along
// one screen axis by the cosine, flipping past a quarter turn.
struct TiltCase {
  const char* name;
  Vector3 euler;
  // Where the rect's bottom-left and top-right corners (-50, -25) and (50, 25) land, relative
  // to its centre.
  Vector2 bottomLeft, topRight;
};

TEST_F(RectTransformTest, TurnsAboutXAndYScaleTheFlatView) {
  // In the last case (-50, -25) first turns to (25, -50), and cos 60 then halves x to 12.5.
  // Tilting before turning would shrink the other side of the rect.
  const TiltCase cases[] = {
      {"none", {0, 0, 0}, {-50, -25}, {50, 25}},
      {"y 60 halves the width", {0, 60, 0}, {-25, -25}, {25, 25}},
      {"x 60 halves the height", {60, 0, 0}, {-50, -12.5f}, {50, 12.5f}},
      {"y 90 is edge-on", {0, 90, 0}, {0, -25}, {0, 25}},
      {"x 270 is edge-on", {270, 0, 0}, {-50, 0}, {50, 0}},
      {"y 180 is mirrored", {0, 180, 0}, {50, -25}, {-50, 25}},
      {"y 120 is mirrored and half", {0, 120, 0}, {25, -25}, {-25, 25}},
      {"x 180 is upside down", {180, 0, 0}, {-50, 25}, {50, -25}},
      // The tilt applies to the turned rect: z 90 stands it upright first.
      {"z 90 then y 60", {0, 60, 90}, {12.5f, -50}, {-12.5f, 50}},
  };
  GameObject* go = GameObject::CreateWith<RectTransform>("Card", parent);
  RectTransform* rt = Rt(go);
  rt->SetSizeDelta({100, 50});  // centred at (300, 250)
  for (const auto& c : cases) {
    rt->SetLocalEulerAngles(c.euler);
    // The corners must agree whether they are worked out right after the setter or read once the
    // canvas update has run. The read without the update comes first, since the update would hide
    // a difference.
    for (bool cached : {false, true}) {
      if (cached) Canvas::ForceUpdateCanvases();
      auto corners = rt->GetWorldCorners();
      EXPECT_NEAR(corners[0].x, 300 + c.bottomLeft.x, 1e-3) << c.name << " cached " << cached;
      EXPECT_NEAR(corners[0].y, 250 + c.bottomLeft.y, 1e-3) << c.name << " cached " << cached;
      EXPECT_NEAR(corners[2].x, 300 + c.topRight.x, 1e-3) << c.name << " cached " << cached;
      EXPECT_NEAR(corners[2].y, 250 + c.topRight.y, 1e-3) << c.name << " cached " << cached;
    }
  }
  // Edge-on is exactly flat (cos 90 in floats is not), so the rect covers no area at all.
  rt->SetLocalEulerAngles({0, 90, 0});
  Canvas::ForceUpdateCanvases();
  // Compared exactly, because a tiny determinant other than zero would let the conversion below
  // succeed with huge values.
  EXPECT_EQ(rt->worldMatrix().Determinant(), 0);
  EXPECT_EQ(rt->worldRect().width, 0);
  Vector2 local;
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {300, 250}, local));
}

TEST_F(RectTransformTest, ATiltedParentTiltsItsChildrenAndPlainTransformsAgree) {
  Rt(parent)->SetPivot({0.5f, 0.5f});  // turns about its centre
  Canvas::ForceUpdateCanvases();
  // The new pivot has moved the rect, so the centre is read back after an update. The turn about
  // that point then leaves it in place.
  const Vector2 centre = Rt(parent)->worldRect().center();
  Rt(parent)->SetLocalEulerAngles({0, 60, 0});
  GameObject* child = GameObject::CreateWith<RectTransform>("Child", parent);
  Rt(child)->SetSizeDelta({40, 40});
  Rt(child)->SetAnchoredPosition({100, 0});
  Rt(child)->SetLocalEulerAngles({0, 120, 0});
  Canvas::ForceUpdateCanvases();
  // 100 to the right of the centre shows at 50; the child's own half-width 20 shows at
  // 20 x cos 60 x cos 120 = -5: mirrored twice over is still mirrored once.
  auto c = Rt(child)->GetWorldCorners();
  EXPECT_NEAR(c[0].x, centre.x + 50 + 5, 1e-3);
  EXPECT_NEAR(c[2].x, centre.x + 50 - 5, 1e-3);
  EXPECT_NEAR(c[2].y - c[0].y, 40, 1e-3);

  // A plain transform maps points the same way, both ways.
  GameObject* plain = GameObject::Create("Plain");
  plain->transform()->SetLocalPosition({10, 20, 0});
  plain->transform()->SetLocalEulerAngles({60, 120, 90});
  plain->transform()->SetLocalScale({2, 3, 1});
  // Built directly from the same values as a reference. Neither tilt is a quarter turn, so the map
  // has an inverse for the way back.
  const Affine2D m = Affine2D::TRS({10, 20}, Vector3{60, 120, 90}, {2, 3});
  // The origin checks the translation, the next two points one axis each, and the last a mix of
  // both.
  for (Vector2 p : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{-4, 7}}) {
    const Vector3 w = plain->transform()->TransformPoint(p);
    EXPECT_NEAR(w.x, m.Apply(p).x, 1e-4);
    EXPECT_NEAR(w.y, m.Apply(p).y, 1e-4);
    const Vector3 back = plain->transform()->InverseTransformPoint(w);
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
  }
}

TEST_F(RectTransformTest, ScreenPointsConvertToLocalPointsAndBack) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Child", parent);
  RectTransform* rt = Rt(go);
  rt->SetSizeDelta({100, 50});  // centred at (300, 250)
  rt->SetLocalScale({2, 1, 1});
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {340, 260}, local));
  // The point is 40 right of the centre and the x scale of 2 makes that 20; y is not scaled, so 10
  // stays 10.
  EXPECT_NEAR(local.x, 20, 1e-4);
  EXPECT_NEAR(local.y, 10, 1e-4);
  EXPECT_EQ(RectTransformUtility::LocalPointToScreenPoint(rt, local), Vector2(340, 260));
  // Scaled, the rect spans 200 to 400 in x, so 390 is inside and 410 outside; without the scale it
  // would end at 350.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {390, 260}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {410, 260}));
  // A zero scale flattens x, so no local point can be found and the call must report that.
  rt->SetLocalScale({0, 1, 1});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {340, 260}, local));
}

TEST_F(RectTransformTest, NonFiniteValuesAreIgnored) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Child", parent);
  RectTransform* rt = Rt(go);
  float nan = std::numeric_limits<float>::quiet_NaN();
  rt->SetAnchoredPosition({nan, 0});
  // One infinite part rejects the whole vector: the width stays at 100 and does not become 1.
  rt->SetSizeDelta({1, std::numeric_limits<float>::infinity()});
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, nan);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(rt->sizeDelta(), Vector2(100, 100));
  ExpectBox(go, 250, 200, 350, 300);
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/gui/EventSystem.h"

#include "engine/gui/RectMask2D.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;

// A masked list (100,100)-(500,400) whose content holds two rows; the first row holds a box
// that takes hits, at (110,110)-(190,190) before anything moves; the other row stands at 200-300.
class WorldUpdateTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Build();
  }
  void Build() {
    if (list) DestroyImmediate(list->gameObject());
    list = MakeVerticalList("List", canvasObject(), {100, 100}, {400, 300}, 1000);
    content = list->content();
    row = MakeRect("Row", content->gameObject(), {0, 700}, {400, 100});
    otherRow = MakeRect("OtherRow", content->gameObject(), {0, 800}, {400, 100});
    box = MakeBox("Box", row, {10, 10}, {80, 80});
    StepFrames(1);
  }

 public:  // for the cases' changes
  void Frames(int n) { StepFrames(n); }
  void Scroll(float dy) {
    Vector2 p = content->anchoredPosition();
    content->SetAnchoredPosition({p.x, p.y + dy});
  }

  ScrollRect* list = nullptr;
  RectTransform* content = nullptr;
  GameObject* row = nullptr;
  GameObject* otherRow = nullptr;
  GameObject* box = nullptr;
};

struct HiddenCase {
  const char* name;
  bool hideRow;                                  // else the box alone is hidden
  std::function<void(WorldUpdateTest&)> change;  // made while hidden, a frame after hiding
  bool frameBeforeShowing;                       // else shown in the frame of the change
  Rect expected;                                 // the box on the screen
  bool clipped;
  bool hit;                                      // a click at its centre reaches it
};

// Worlds are computed when read; once shown an object must stand where its parents put it while
// it was hidden, with their clip, at once (a hit test in the same frame) and in the routed input.
TEST_F(WorldUpdateTest, AShownObjectStandsWhereItsParentsMovedItWhileHidden) {
  const Rect listRect{100, 100, 400, 300};
  const HiddenCase cases[] = {
      {"box hidden, list scrolled", false, [](WorldUpdateTest& t) { t.Scroll(50); }, true,
       {110, 160, 80, 80}, true, true},
      {"row hidden, list scrolled", true, [](WorldUpdateTest& t) { t.Scroll(50); }, true,
       {110, 160, 80, 80}, true, true},
      {"shown in the frame the list scrolled", false, [](WorldUpdateTest& t) { t.Scroll(50); }, false,
       {110, 160, 80, 80}, true, true},
      {"scrolled out of the mask", false, [](WorldUpdateTest& t) { t.Scroll(300); }, true,
       {110, 410, 80, 80}, true, false},
      {"row and list moved over frames", true,
       [](WorldUpdateTest& t) {
         Rt(t.row)->SetAnchoredPosition(Rt(t.row)->anchoredPosition() + Vector2{20, 0});
         t.Frames(2);
         t.Scroll(45);
       },
       true, {130, 155, 80, 80}, true, true},
      {"moved to the other row", false, [](WorldUpdateTest& t) { t.box->SetParent(t.otherRow, false); }, true,
       {110, 210, 80, 80}, true, true},
      {"moved itself", false,
       [](WorldUpdateTest& t) { Rt(t.box)->SetAnchoredPosition(Rt(t.box)->anchoredPosition() + Vector2{100, 50}); },
       true, {210, 160, 80, 80}, true, true},
      {"shown while its row was hidden, the row shown later", false,
       [](WorldUpdateTest& t) {
         t.Scroll(50);
         t.Frames(1);
         t.row->SetActive(false);
         t.box->SetActive(true);
         t.Frames(1);
         t.row->SetActive(true);
       },
       true, {110, 160, 80, 80}, true, true},
      {"mask switched off, then scrolled", true,
       [](WorldUpdateTest& t) {
         t.list->GetComponent<RectMask2D>()->SetEnabled(false);
         t.Frames(1);
         t.Scroll(300);
       },
       true, {110, 410, 80, 80}, false, true},
  };
  for (const HiddenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    GameObject* hidden = c.hideRow ? row : box;
    hidden->SetActive(false);
    StepFrames(1);
    c.change(*this);
    if (c.frameBeforeShowing) StepFrames(1);
    hidden->SetActive(true);

    RectTransform* rt = Rt(box);
    Rect r = rt->worldRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3);
    Vector2 centre = r.center();
    if (c.frameBeforeShowing) {
      // The parents are up to date, so the object is too, before any frame runs.
      EXPECT_EQ(rt->isClipped(), c.clipped);
      if (c.clipped) EXPECT_EQ(rt->clipRect(), listRect);
      EXPECT_EQ(box->GetComponent<Graphic>()->Raycast(centre), c.hit);
    }
    EXPECT_EQ(testing::Click(box), c.hit);
    EXPECT_EQ(rt->isClipped(), c.clipped);
    // Where the box stood before the change nothing of it is left.
    EXPECT_FALSE(box->GetComponent<Graphic>()->Raycast({150, 150}));
  }
}

// A hidden child under a parent that keeps moving: its world, read while hidden, follows.
TEST_F(WorldUpdateTest, AHiddenChildReadsItsWorldThroughItsMovingParents) {
  box->SetActive(false);
  for (int i = 1; i <= 3; ++i) {
    Scroll(10);
    StepFrames(1);
    EXPECT_NEAR(Rt(box)->worldRect().y, 110 + 10 * i, 1e-3);
    EXPECT_NEAR(Rt(box)->GetWorldCorners()[0].y, 110 + 10 * i, 1e-3);
  }
}

// The world as the parent chain gives it, step by step through the transforms' own point mapping
// (no cache), and the clip as the masks above give it.
Rect ChainRect(const RectTransform* rt) {
  Rect r = rt->rect();
  const Vector3 corners[4] = {rt->TransformPoint({r.xMin(), r.yMin(), 0}), rt->TransformPoint({r.xMin(), r.yMax(), 0}),
                              rt->TransformPoint({r.xMax(), r.yMax(), 0}), rt->TransformPoint({r.xMax(), r.yMin(), 0})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool ChainClip(const RectTransform* rt, Rect& clip) {
  bool clipped = false;
  for (const RectTransform* p = rt->parentRect(); p; p = p->parentRect()) {
    auto* mask = p->gameObject()->GetComponent<RectMask2D>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    Rect r = ChainRect(p);
    if (!clipped) {
      clip = r;
    } else {
      float cx0 = std::max(clip.xMin(), r.xMin()), cy0 = std::max(clip.yMin(), r.yMin());
      float cx1 = std::min(clip.xMax(), r.xMax()), cy1 = std::min(clip.yMax(), r.yMax());
      clip = {cx0, cy0, std::max(0.0f, cx1 - cx0), std::max(0.0f, cy1 - cy0)};
    }
    clipped = true;
  }
  return clipped;
}

// 1 well inside, -1 well outside, 0 within rounding of an edge.
int Side(Rect r, Vector2 p) {
  constexpr float kMargin = 0.01f;
  Rect inner{r.x + kMargin, r.y + kMargin, r.width - 2 * kMargin, r.height - 2 * kMargin};
  Rect outer{r.x - kMargin, r.y - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin};
  if (inner.Contains(p)) return 1;
  return outer.Contains(p) ? 0 : -1;
}

bool Hits(Vector2 point, const GameObject* go) {
  std::vector<RaycastResult> hits;
  EventSystem::RaycastAll(point, hits);
  return std::any_of(hits.begin(), hits.end(), [&](const RaycastResult& h) { return h.gameObject.get() == go; });
}

// Long runs of random changes anywhere on a chain of rects (moves, sizes, turns, scales, masks
// switched, a child moved between parents, objects hidden), with reads of any object between
// them, with and without frames: every read matches the uncached chain, and hit tests find each
// box at its centre now and not where it stood before.
TEST_F(WorldUpdateTest, ReadsFollowEveryChangeOnTheParentChain) {
  GameObject* a = MakeRect("A", canvasObject(), {100, 80}, {600, 500});
  GameObject* b = MakeStretched("B", a, false);
  GameObject* c1 = MakeBox("C1", b, {20, 30}, {200, 150});
  GameObject* c2 = MakeBox("C2", b, {300, 40}, {200, 200});
  GameObject* d = MakeBox("D", c1, {10, 10}, {60, 50});
  RectMask2D* maskA = a->AddComponent<RectMask2D>();
  RectMask2D* maskC1 = c1->AddComponent<RectMask2D>();
  maskC1->SetEnabled(false);
  GameObject* nodes[] = {a, b, c1, c2, d};
  GameObject* boxes[] = {c1, c2, d};
  std::vector<Vector2> lastCentre(3, {-1000, -1000});

  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    GameObject* node = nodes[pick(5)];
    RectTransform* rt = Rt(node);
    switch (pick(9)) {
      case 0:
        rt->SetAnchoredPosition(rt->anchoredPosition() + Vector2{float(pick(61) - 30), float(pick(61) - 30)});
        break;
      case 1:
        if (node != b) rt->SetSizeDelta({float(80 + pick(500)), float(60 + pick(400))});
        break;
      case 2: rt->SetLocalEulerAngles({0, 0, float(pick(3) * 15)}); break;
      case 3: rt->SetLocalScale({0.5f + 0.25f * pick(4), 0.5f + 0.25f * pick(4), 1}); break;
      case 4: (pick(2) ? static_cast<Behaviour*>(maskA) : maskC1)->SetEnabled(pick(2) == 1); break;
      case 5: d->SetParent(pick(2) ? c1 : c2, false); break;
      case 6: node->SetActive(pick(4) != 0); break;
      case 7: StepFrames(1); break;
      default: break;
    }
    if (pick(3) == 0) continue;  // changes pile up between reads
    for (int i = 0; i < 3; ++i) {
      GameObject* box = boxes[i];
      RectTransform* brt = Rt(box);
      // Hit tests first: they must not depend on a read having brought the box up to date.
      Rect wantClip{};
      bool clipped = ChainClip(brt, wantClip);
      // The centre of a box under a turned parent lies inside it; the hit needs it unclipped and
      // every object up the chain shown.
      Vector2 centre = Vector2(brt->TransformPoint({brt->rect().center().x, brt->rect().center().y, 0}));
      int overClip = clipped ? Side(wantClip, centre) : 1;
      if (overClip != 0) ASSERT_EQ(Hits(centre, box), box->activeInHierarchy() && overClip > 0) << box->name;
      // Where it stood at the last read: hit only if it still covers that point (points within
      // rounding of an edge tell nothing).
      Vector2 before = lastCentre[static_cast<std::size_t>(i)];
      Vector2 local = Vector2(brt->InverseTransformPoint({before.x, before.y, 0}));
      int overRect = Side(brt->rect(), local), overClipBefore = clipped ? Side(wantClip, before) : 1;
      if (overRect != 0 && overClipBefore != 0) {
        bool stillOver = box->activeInHierarchy() && overRect > 0 && overClipBefore > 0;
        ASSERT_EQ(Hits(before, box), stillOver) << box->name;
      }
      Rect want = ChainRect(brt);
      Rect got = brt->worldRect();
      ASSERT_NEAR(got.x, want.x, 0.05f) << box->name;
      ASSERT_NEAR(got.y, want.y, 0.05f) << box->name;
      ASSERT_NEAR(got.width, want.width, 0.05f) << box->name;
      ASSERT_NEAR(got.height, want.height, 0.05f) << box->name;
      ASSERT_EQ(brt->isClipped(), clipped) << box->name;
      if (clipped) {
        ASSERT_NEAR(brt->clipRect().x, wantClip.x, 0.05f) << box->name;
        ASSERT_NEAR(brt->clipRect().yMax(), wantClip.yMax(), 0.05f) << box->name;
      }
      lastCentre[static_cast<std::size_t>(i)] = centre;
    }
  }
}

}  // namespace
}  // namespace engine

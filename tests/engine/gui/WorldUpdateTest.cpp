#include <gtest/gtest.h>

#include <functional>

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

// What is hidden is left out of the world updates; once shown it must stand where its parents
// put it, with their clip, at once (a hit test in the same frame) and in the routed input.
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

}  // namespace
}  // namespace engine

/*
 * Drives a Button with simulated pointer and key input and checks when it clicks, what gets
 * selected and how its tint shows on the target graphic. ButtonTest places one box with a button
 * on the fixture's canvas and counts onClick in `clicks`. ButtonGroupsTest instead builds a small
 * tree of canvas groups above a button and reads nothing but the alpha its graphic shows. The tint
 * moves as frames are stepped, so the colour checks come after StepFrames or StepSeconds, while
 * click counts are read right after the input.
 */
#include "engine/gui/Button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventSystem.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

class ButtonTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The box covers x 100 to 300 and y 100 to 180 in screen pixels. The fixed pointer positions
    // below depend on it: (150, 140) and (120, 120) hit, (600, 500) misses.
    go = MakeBox("Button", canvasObject(), {100, 100}, {200, 80});
    button = go->AddComponent<Button>();
    button->onClick.Add([this] { ++clicks; });
  }
  GameObject* go = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClickFiresOnce) {
  ASSERT_TRUE(testing::Click(go));
  EXPECT_EQ(clicks, 1);
  // Frames without new input must not repeat the click.
  StepFrames(5);
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(testing::Click(go));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ClickOnAChildReachesTheButton) {
  // The label covers (110, 110) to (160, 130), so a click at (120, 120) lands on it first. It has
  // no click handler of its own, and the press goes up to the button.
  MakeBox("Label", go, {10, 10}, {50, 20});
  ASSERT_TRUE(testing::ClickAt({120, 120}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NoClickWhenNotInteractableInactiveOrBlocked) {
  button->SetInteractable(false);
  testing::Click(go);
  EXPECT_EQ(clicks, 0);
  button->SetInteractable(true);

  // a canvas group above that is not interactable
  GameObject* panel = MakeStretched("Panel", canvasObject(), false);
  go->SetParent(panel, true);
  auto* group = panel->AddComponent<CanvasGroup>();
  // The button's own flag is true again here, so the group above is the one reason left for the
  // click to fail.
  group->SetInteractable(false);
  testing::Click(go);
  EXPECT_EQ(clicks, 0);
  group->SetInteractable(true);
  testing::Click(go);
  EXPECT_EQ(clicks, 1);

  button->SetEnabled(false);
  testing::Click(go);
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(true);

  // a full-screen blocker drawn on top takes the press
  MakeStretched("Blocker", canvasObject(), true);
  // The blocker is a later sibling of the panel that holds the button, so it is hit first and
  // Click reports that the press did not reach `go`.
  EXPECT_FALSE(testing::Click(go));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressDraggedOffAndReleasedElsewhereIsNoClick) {
  testing::PointerDown({150, 140});
  testing::PointerMove({600, 500});
  testing::PointerUp({600, 500});
  EXPECT_EQ(clicks, 0);
  // released back on the button after leaving it: still a click (no drag handler took it)
  testing::PointerDown({150, 140});
  testing::PointerMove({600, 500});
  testing::PointerMove({160, 140});
  testing::PointerUp({160, 140});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintFollowsTheStateOverTheGraphicsOwnColour) {
  Graphic* g = go->GetComponent<Graphic>();
  EXPECT_EQ(button->targetGraphic(), g);
  ColorBlock colors;
  colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  colors.disabledColor = Color(1, 1, 1, 0.5f);
  // After the release the button is selected and the pointer is still over it. White for both
  // states leaves the graphic's own colour unchanged, which the checks after the fades rely on.
  colors.highlightedColor = colors.selectedColor = Color::white();
  colors.fadeDuration = 0.1f;
  button->SetColors(colors);
  g->SetColor(Color(0.2f, 0.4f, 1, 1));  // the template's own colour
  StepFrames(1);

  testing::PointerDown({150, 140});
  // 0.2 s is longer than the 0.1 s fade, so the tint has reached its final value when it is read.
  StepSeconds(0.2);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  // The tint multiplies the own colour per channel: red 0.2 * 0.5 = 0.1, blue 1 * 0.5 = 0.5.
  EXPECT_NEAR(g->color().r, 0.1f, 1e-4);
  EXPECT_NEAR(g->color().b, 0.5f, 1e-4);
  testing::PointerUp({150, 140});
  StepSeconds(0.2);
  EXPECT_EQ(g->color(), Color(0.2f, 0.4f, 1, 1));

  button->SetInteractable(false);
  StepSeconds(0.2);
  EXPECT_NEAR(g->color().a, 0.5f, 1e-4);
  // a colour set by code while tinted becomes the graphic's own colour
  g->SetColor(Color(1, 0, 0, 1));
  button->SetInteractable(true);
  StepSeconds(0.2);
  EXPECT_EQ(g->color(), Color(1, 0, 0, 1));
}

TEST_F(ButtonTest, PressSelectsUnlessNavigationIsOff) {
  testing::Click(go);
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), go);
  // Cleared so that the null check below proves the second click selected nothing. That click
  // still counts, hence two in total.
  EventSystem::current()->SetSelectedGameObject(nullptr);
  button->SetNavigation(NavigationMode::None);
  testing::Click(go);
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ReturnSubmitsTheSelectedButton) {
  button->Select();
  testing::PressKey(KeyCode::Return);
  EXPECT_EQ(clicks, 1);
}

// The tint follows changes above the button that send it no notice, in the frame they happen.
class ButtonGroupsTest : public testing::UiTest {
 public:
  GameObject* locked = nullptr;  // holds a group that is not interactable
  GameObject* open = nullptr;    // holds an interactable group
  CanvasGroup* openGroup = nullptr;
  GameObject* holder = nullptr;  // a plain transform between the open group and the button
  GameObject* box = nullptr;
  Graphic* graphic = nullptr;

  // Makes Locked and Open side by side under the canvas, with the button below Open and Holder. It
  // overwrites the pointers of an earlier build, so call TearDownScene before building again.
  void Build(float fadeDuration) {
    locked = MakeStretched("Locked", canvasObject(), false);
    locked->AddComponent<CanvasGroup>()->SetInteractable(false);
    open = MakeStretched("Open", canvasObject(), false);
    openGroup = open->AddComponent<CanvasGroup>();
    holder = GameObject::Create("Holder", open);
    box = MakeBox("Button", holder, {100, 100}, {200, 80});
    auto* button = box->AddComponent<Button>();
    ColorBlock colors;
    colors.disabledColor = Color(1, 1, 1, 0.5f);
    colors.fadeDuration = fadeDuration;
    button->SetColors(colors);
    graphic = button->targetGraphic();
  }
  // The button needs no call of its own: wherever a case moves it, it is still below one of these
  // two objects.
  void TearDownScene() {
    DestroyImmediate(open);  // first: it may hang below the locked one
    DestroyImmediate(locked);
  }
  float shownAlpha() const { return graphic->color().a; }
};

TEST_F(ButtonGroupsTest, TintFollowsTheGroupsAboveInTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void(ButtonGroupsTest&)> before, change;
    float alphaBefore, alphaAfter;
  };
  auto none = [](ButtonGroupsTest&) {};
  // Alpha 1 is the normal tint and 0.5 the disabled one. In the row with a second group, the
  // enabled openGroup hides the locked group beside it (1) until it is disabled and the locked one
  // counts (0.5).
  const std::vector<Case> cases = {
      {"group turns non-interactable", none, [](ButtonGroupsTest& t) { t.openGroup->SetInteractable(false); }, 1,
       0.5f},
      {"button moved under a locked group", none, [](ButtonGroupsTest& t) { t.box->SetParent(t.locked, false); }, 1,
       0.5f},
      {"plain transform above moved under a locked group", none,
       [](ButtonGroupsTest& t) { t.holder->SetParent(t.locked, false); }, 1, 0.5f},
      {"plain transform above moved out from under a locked group",
       [](ButtonGroupsTest& t) { t.holder->SetParent(t.locked, false); },
       [](ButtonGroupsTest& t) { t.holder->SetParent(t.open, false); }, 0.5f, 1},
      {"locked group enabled on a plain transform",
       [](ButtonGroupsTest& t) {
         // Locked but disabled, the group has no effect yet, so the row starts at alpha 1 and
         // enabling it is the whole change.
         auto* g = t.holder->AddComponent<CanvasGroup>();
         g->SetInteractable(false);
         g->SetEnabled(false);
       },
       [](ButtonGroupsTest& t) { t.holder->GetComponent<CanvasGroup>()->SetEnabled(true); }, 1, 0.5f},
      {"locked group added", none,
       [](ButtonGroupsTest& t) { t.holder->AddComponent<CanvasGroup>()->SetInteractable(false); }, 1, 0.5f},
      {"locked group disabled", [](ButtonGroupsTest& t) { t.openGroup->SetInteractable(false); },
       [](ButtonGroupsTest& t) { t.openGroup->SetEnabled(false); }, 0.5f, 1},
      {"locked group destroyed", [](ButtonGroupsTest& t) { t.openGroup->SetInteractable(false); },
       [](ButtonGroupsTest& t) { DestroyImmediate(t.openGroup); }, 0.5f, 1},
      {"group stops taking the locked parent's", [](ButtonGroupsTest& t) { t.open->SetParent(t.locked, false); },
       [](ButtonGroupsTest& t) { t.openGroup->SetIgnoreParentGroups(true); }, 0.5f, 1},
      {"second group on the object takes over",
       [](ButtonGroupsTest& t) { t.open->AddComponent<CanvasGroup>()->SetInteractable(false); },
       [](ButtonGroupsTest& t) { t.openGroup->SetEnabled(false); }, 1, 0.5f},
      {"reactivated after its group was locked", none,
       [](ButtonGroupsTest& t) {
         // The group is locked while its object is inactive and no frame runs before it is active
         // again, so the button must read the group's present state rather than wait for a notice.
         t.open->SetActive(false);
         t.openGroup->SetInteractable(false);
         t.open->SetActive(true);
       },
       1, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fade of 0 makes the tint jump, so a single frame is enough to see the full change. The
    // tree is built anew for each row because rows move objects and destroy groups.
    Build(0);
    c.before(*this);
    StepFrames(3);
    EXPECT_FLOAT_EQ(shownAlpha(), c.alphaBefore);
    c.change(*this);
    StepFrames(1);
    EXPECT_FLOAT_EQ(shownAlpha(), c.alphaAfter);
    StepFrames(2);
    EXPECT_FLOAT_EQ(shownAlpha(), c.alphaAfter);
    TearDownScene();
  }
}

// A group locked by an Update that runs before the button's shows in the button's Update of the
// same frame; one locked between frames fades over its duration from the next frame on.
TEST_F(ButtonGroupsTest, LockedInAnEarlierUpdateShowsInTheSameFrameAndFades) {
  // Locks the group in Update at frame `lockAt` and samples the alpha in LateUpdate, after the
  // Updates of that frame have run.
  struct Watch : Behaviour {
    ButtonGroupsTest* t = nullptr;
    std::uint64_t lockAt = 0;
    std::vector<float> seen;
    void Update() override {
      if (Time::frameCount() == lockAt) t->openGroup->SetInteractable(false);
    }
    void LateUpdate() override { seen.push_back(t->shownAlpha()); }
  };
  // Created before the button so that its Update comes first. It outlives both scenes built below.
  auto* watch = GameObject::Create("Watch")->AddComponent<Watch>();
  watch->t = this;
  Build(0);
  StepFrames(2);
  // The three frames stepped next are the current count plus 1, 2 and 3. The lock falls in the
  // second, which gives 1, 0.5, 0.5.
  watch->lockAt = Time::frameCount() + 2;
  watch->seen.clear();
  StepFrames(3);
  EXPECT_EQ(watch->seen, (std::vector<float>{1, 0.5f, 0.5f}));
  // Step no frame between this and the next Build: the watch would read the alpha of a destroyed
  // graphic.
  TearDownScene();

  Build(0.1f);
  StepFrames(2);
  openGroup->SetInteractable(false);
  watch->seen.clear();
  StepFrames(8);
  std::vector<float> rounded;
  for (float a : watch->seen) rounded.push_back(std::round(a * 1000) / 1000);
  // The frame that notices the lock starts the fade and still shows 1. Six steps of 0.5 / 6 =
  // 0.083 then lead down to 0.5, where it stays.
  EXPECT_EQ(rounded, (std::vector<float>{1, 0.917f, 0.833f, 0.75f, 0.667f, 0.583f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace engine

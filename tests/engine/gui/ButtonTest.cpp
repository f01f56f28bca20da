#include "engine/gui/Button.h"

#include <gtest/gtest.h>

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventSystem.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

class ButtonTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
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
  StepFrames(5);
  EXPECT_EQ(clicks, 1);
  ASSERT_TRUE(testing::Click(go));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ClickOnAChildReachesTheButton) {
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
  colors.highlightedColor = colors.selectedColor = Color::white();
  colors.fadeDuration = 0.1f;
  button->SetColors(colors);
  g->SetColor(Color(0.2f, 0.4f, 1, 1));  // the template's own colour
  StepFrames(1);

  testing::PointerDown({150, 140});
  StepSeconds(0.2);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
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

}  // namespace
}  // namespace engine

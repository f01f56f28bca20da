#include "ui/UICButton.h"

#include <gtest/gtest.h>

#include "engine/gui/Image.h"
#include "engine/gui/Sprite.h"
#include "engine/gui/Texture2D.h"
#include "tests/ui/ControlTest.h"

namespace {

class UICButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    go = MakeRect("btnOk", canvasObject(), {100, 100}, {200, 80});
    auto* image = go->AddComponent<engine::Image>();
    button = go->AddComponent<UICButton>();
    button->SetTargetGraphic(image);
    button->onClick.Add([this] {
      ++clicks;
      seenCurrent = UICButton::current;
    });
  }
  engine::GameObject* go = nullptr;
  UICButton* button = nullptr;
  int clicks = 0;
  UICButton* seenCurrent = nullptr;
};

TEST_F(UICButtonTest, HandlersSeeTheClickedButtonOnlyWhileTheClickRuns) {
  ASSERT_TRUE(engine::testing::Click(go));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seenCurrent, button);
  EXPECT_EQ(UICButton::current, nullptr);
}

TEST_F(UICButtonTest, TheClickEffectPlaysOnlyWhenSetAndNamed) {
  struct Case {
    bool playSound;
    std::string soundName;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {true, "eff_click", {"eff_click"}},
      {true, "", {}},
      {false, "eff_click", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soundName + (c.playSound ? " on" : " off"));
    engine().audio().mixer().ClearHistory();
    clicks = 0;
    button->playSound = c.playSound;
    button->soundName = c.soundName;
    ASSERT_TRUE(engine::testing::Click(go));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EffectsHeard(), c.heard);
  }
}

TEST_F(UICButtonTest, AButtonThatCannotBeUsedNeitherRunsNorSounds) {
  button->playSound = true;
  button->soundName = "eff_click";
  button->SetInteractable(false);
  engine::testing::Click(go);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(EffectsHeard().empty());
}

TEST_F(UICButtonTest, AHandlerThatSwitchesTheButtonOffStillGetsTheClickSound) {
  button->playSound = true;
  button->soundName = "eff_click";
  button->onClick.Add([this] { button->SetInteractable(false); });
  ASSERT_TRUE(engine::testing::Click(go));
  EXPECT_EQ(EffectsHeard(), std::vector<std::string>{"eff_click"});
}

TEST_F(UICButtonTest, TextGoesToTheFirstLabelAmongTheChildren) {
  EXPECT_EQ(button->text(), "");
  button->SetText("nowhere to go");  // no label: nothing happens

  auto* labelled = MakeRect("btnGo", canvasObject(), {400, 100}, {200, 80})->AddComponent<UICButton>();
  engine::Text* first = AddLabel(labelled->gameObject(), "lb_first", "Go");
  engine::Text* second = AddLabel(labelled->gameObject(), "lb_second", "Other");
  EXPECT_EQ(labelled->text(), "Go");
  labelled->SetText("Went");
  EXPECT_EQ(first->text(), "Went");
  EXPECT_EQ(second->text(), "Other");
  EXPECT_EQ(labelled->lbText(), first);
  EXPECT_EQ(labelled->lbTextMP(), first);
}

TEST_F(UICButtonTest, StartsWithoutKeyNavigationAndTakesASprite) {
  StepFrames(1);
  EXPECT_EQ(button->navigation(), engine::NavigationMode::None);
  auto sprite = engine::Sprite::FromTexture(engine::Texture2D::Create(4, 4));
  button->SetSprite(sprite);
  EXPECT_EQ(go->GetComponent<engine::Image>()->sprite(), sprite);
  button->SetActive(false);
  EXPECT_FALSE(button->activeSelf());
}

}  // namespace

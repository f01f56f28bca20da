#include "ui/UICToggle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gui/Image.h"
#include "engine/gui/ToggleGroup.h"
#include "tests/ui/ControlTest.h"

namespace {

class UICToggleTest : public ControlTest {
 protected:
  // A tab toggle: its background and its page.
  UICToggle* MakeTab(const std::string& name, float x, int value) {
    engine::GameObject* go = MakeRect(name, canvasObject(), {x, 100}, {150, 60});
    engine::GameObject* bg = MakeStretched("bg", go, false);
    auto* image = bg->AddComponent<engine::Image>();
    auto* toggle = go->AddComponent<UICToggle>();
    toggle->SetTargetGraphic(image);
    toggle->imgBg = image;
    toggle->hideBG = true;
    toggle->toggleValue = value;
    engine::GameObject* page = MakeRect(name + "Page", canvasObject(), {0, 300}, {100, 100});
    page->SetActive(false);
    toggle->tabObject = page;
    toggle->onValueChanged.Add([this](bool isOn) {
      seen.push_back({isOn, UICToggle::current ? UICToggle::current->toggleValue : -1});
    });
    return toggle;
  }

  struct Seen {
    bool isOn;
    int currentValue;  // -1: no current toggle
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
};

TEST_F(UICToggleTest, ClickHandlersReadTheClickedToggleAndCodeChangesSeeNone) {
  UICToggle* tab = MakeTab("tglWords", 100, 2);
  ASSERT_TRUE(engine::testing::Click(tab->gameObject()));
  EXPECT_EQ(seen, (std::vector<Seen>{{true, 2}}));
  EXPECT_EQ(UICToggle::current, nullptr);

  tab->SetIsOn(false);
  EXPECT_EQ(seen, (std::vector<Seen>{{true, 2}, {false, -1}}));
}

TEST_F(UICToggleTest, ThePageAndBackgroundFollowTheValueHoweverItChanges) {
  UICToggle* tab = MakeTab("tglWords", 100, 0);
  engine::GameObject* page = tab->tabObject.get();
  engine::Image* bg = tab->imgBg.get();

  ASSERT_TRUE(engine::testing::Click(tab->gameObject()));
  EXPECT_TRUE(page->activeSelf());
  EXPECT_FALSE(bg->enabled());
  tab->SetIsOn(false);
  EXPECT_FALSE(page->activeSelf());
  EXPECT_TRUE(bg->enabled());

  tab->hideBG = false;
  tab->SetIsOn(true);
  EXPECT_TRUE(page->activeSelf());
  EXPECT_TRUE(bg->enabled());
}

TEST_F(UICToggleTest, InAGroupTheOtherTabPageCloses) {
  auto* group = MakeRect("tabs", canvasObject(), {0, 0}, {10, 10})->AddComponent<engine::ToggleGroup>();
  UICToggle* words = MakeTab("tglWords", 100, 0);
  UICToggle* story = MakeTab("tglStory", 300, 1);
  words->SetGroup(group);
  story->SetGroup(group);
  ASSERT_TRUE(engine::testing::Click(words->gameObject()));
  ASSERT_TRUE(engine::testing::Click(story->gameObject()));
  EXPECT_FALSE(words->tabObject->activeSelf());
  EXPECT_TRUE(story->tabObject->activeSelf());
  // The group turned the first one off while the second was being clicked.
  EXPECT_NE(std::find(seen.begin(), seen.end(), Seen{false, 1}), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), Seen{true, 1}), seen.end());
}

TEST_F(UICToggleTest, ClickEffectAndLabels) {
  UICToggle* tab = MakeTab("tglWords", 100, 0);
  tab->playSound = true;
  tab->soundName = "eff_click";
  engine::Text* label = AddLabel(tab->gameObject(), "lb_words", "Words");
  ASSERT_TRUE(engine::testing::Click(tab->gameObject()));
  EXPECT_EQ(EffectsHeard(), std::vector<std::string>{"eff_click"});

  EXPECT_EQ(tab->text(), "Words");
  tab->SetText("Story");
  EXPECT_EQ(label->text(), "Story");
  tab->HideLabel(true);
  EXPECT_FALSE(label->enabled());
  tab->HideLabel(false);
  EXPECT_TRUE(label->enabled());
}

}  // namespace

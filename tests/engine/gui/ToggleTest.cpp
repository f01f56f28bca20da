/*
 * Drives Toggle and ToggleGroup through simulated clicks and direct calls, then checks the on
 * state, the check graphic and the reported changes. Each toggle made by the fixture appends its
 * name with + or - to one shared list, so a single comparison covers which events fired and in
 * what order. That list grows over a whole test, so a phase interested only in new events clears
 * it first.
 */
#include "engine/gui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/ToggleGroup.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

class ToggleTest : public testing::UiTest {
 protected:
  // Every box is 80 wide at the same height, so toggles whose x values are less than 80 apart
  // would overlap.
  Toggle* MakeToggle(const std::string& name, float x, bool on = false) {
    GameObject* go = MakeBox(name, canvasObject(), {x, 100}, {80, 80});
    GameObject* check = MakeBox(name + "Check", go, {20, 20}, {40, 40});
    auto* t = go->AddComponent<Toggle>();
    t->SetGraphic(check->GetComponent<Graphic>());
    // The start state is set silently and before the listener is added, so setup leaves no entry
    // in the change list.
    t->SetIsOnWithoutNotify(on);
    t->onValueChanged.Add([this, name](bool v) { changes.push_back(name + (v ? "+" : "-")); });
    return t;
  }
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, ClickFlipsAndReportsOnlyRealChanges) {
  Toggle* t = MakeToggle("A", 100);
  EXPECT_FALSE(t->graphic()->enabled());
  testing::Click(t->gameObject());
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(t->graphic()->enabled());
  testing::Click(t->gameObject());
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-"}));

  changes.clear();
  t->SetIsOn(false);  // no change, no event
  t->SetIsOn(true);
  t->SetIsOn(true);
  t->SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes, std::vector<std::string>{"A+"});
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(t->graphic()->enabled());

  t->SetInteractable(false);
  testing::Click(t->gameObject());
  EXPECT_FALSE(t->isOn());
}

TEST_F(ToggleTest, GroupSwitchesAndKeepsOneOn) {
  GameObject* groupObject = MakeRect("Tabs", canvasObject(), {0, 0}, {10, 10});
  auto* group = groupObject->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", 100, true);
  Toggle* b = MakeToggle("B", 300);
  Toggle* c = MakeToggle("C", 500);
  for (Toggle* t : {a, b, c}) t->SetGroup(group);
  StepFrames(1);
  // A is already on when the group takes the three in, so nothing has to switch and no event is
  // due.
  EXPECT_EQ(changes, std::vector<std::string>{});

  testing::Click(b->gameObject());
  // The toggle that loses its place reports before the one that was clicked.
  EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(group->GetFirstActiveToggle(), b);

  // the one that is on cannot be switched off by itself
  changes.clear();
  testing::Click(b->gameObject());
  EXPECT_TRUE(b->isOn());
  b->SetIsOn(false);
  EXPECT_TRUE(b->isOn());
  EXPECT_TRUE(changes.empty());

  // turning another on by code switches too, silently when asked
  c->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(changes.empty());
  // B went off as well, and the silent request covered its event too.
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{c});

  group->SetAllowSwitchOff(true);
  testing::Click(c->gameObject());
  EXPECT_FALSE(c->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, std::vector<std::string>{"C-"});
}

TEST_F(ToggleTest, GroupStartsWithExactlyOneOn) {
  GameObject* groupObject = MakeRect("Tabs", canvasObject(), {0, 0}, {10, 10});
  // The group sleeps while both toggles join, so it finds none on when it wakes and turns on the
  // first one, with an event.
  groupObject->SetActive(false);
  auto* group = groupObject->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", 100);
  Toggle* b = MakeToggle("B", 300);
  a->SetGroup(group);
  b->SetGroup(group);
  groupObject->SetActive(true);
  StepFrames(1);
  EXPECT_TRUE(a->isOn());
  EXPECT_FALSE(b->isOn());

  // Passing false keeps this quiet; otherwise an A- would follow the A+ from the group's start.
  group->SetAllTogglesOff(false);
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(changes, std::vector<std::string>{"A+"});

  // a toggle that leaves the group is free again
  a->SetIsOn(true);
  b->SetGroup(nullptr);
  b->SetIsOn(true);
  EXPECT_TRUE(a->isOn());
  EXPECT_TRUE(b->isOn());
}

TEST_F(ToggleTest, DisabledToggleLeavesItsGroup) {
  GameObject* groupObject = MakeRect("Tabs", canvasObject(), {0, 0}, {10, 10});
  auto* group = groupObject->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", 100, true);
  Toggle* b = MakeToggle("B", 300);
  a->SetGroup(group);
  b->SetGroup(group);
  // Hiding a toggle takes it off the group's list but leaves its own on state alone.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(group->toggles(), std::vector<Toggle*>{b});
  testing::Click(b->gameObject());
  EXPECT_TRUE(a->isOn());  // not in the group while hidden
  EXPECT_TRUE(b->isOn());
  DestroyImmediate(b->gameObject());
  EXPECT_TRUE(group->toggles().empty());
}

}  // namespace
}  // namespace engine

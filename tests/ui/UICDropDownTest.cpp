#include "ui/UICDropDown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Graphic.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/DropdownFixture.h"
#include "engine/testing/UiInput.h"
#include "tests/support/ShellTest.h"
#include "ui/UIPopup.h"

namespace {

using engine::testing::Click;
using engine::testing::PressBack;

// A drop-down in an open popup of the running scene.
class UICDropDownTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StartInLogin());
    engine::GameObject* go = MakeStretched("Popup", sceneCanvas(), true);
    engine::GameObject* window = MakeRect("window", go, {340, 160}, {600, 400});
    window->AddComponent<engine::Graphic>();
    go->SetActive(false);
    popup = go->AddComponent<UIPopup>();
    popup->goWindow = window;
    dropdown = engine::testing::MakeDropdown<UICDropDown>("ddLevel", window, {150, 300}, {300, 40},
                                                          {"Easy", "Normal", "Hard"});
    popup->Open();
    StepFrames(2);
  }

  engine::GameObject* Row(std::size_t i) const {
    if (!dropdown->list()) return nullptr;
    auto toggles = dropdown->list()->GetComponentsInChildren<engine::Toggle>();
    return i < toggles.size() ? toggles[i]->gameObject() : nullptr;
  }
  bool PopupOpen() const { return popup->gameObject()->activeSelf(); }

  UIPopup* popup = nullptr;
  UICDropDown* dropdown = nullptr;
};

TEST_F(UICDropDownTest, HandlersSeeTheDropDownAsCurrent) {
  std::vector<UICDropDown*> seen;
  std::vector<int> values;
  dropdown->onValueChanged.Add([&](int v) {
    seen.push_back(UICDropDown::current);
    values.push_back(v);
  });
  EXPECT_EQ(dropdown->lbText()->text(), "Easy");
  ASSERT_TRUE(Click(dropdown->gameObject()));
  ASSERT_TRUE(Click(Row(1)));
  EXPECT_EQ(values, std::vector<int>{1});
  EXPECT_EQ(seen, std::vector<UICDropDown*>{dropdown});
  EXPECT_EQ(UICDropDown::current, nullptr);
  EXPECT_EQ(dropdown->lbText()->text(), "Normal");

  // A change from code runs the same handlers, with the drop-down as current too.
  dropdown->SetValue(2);
  EXPECT_EQ(values, (std::vector<int>{1, 2}));
  EXPECT_EQ(seen.back(), dropdown);
  EXPECT_EQ(UICDropDown::current, nullptr);
}

TEST_F(UICDropDownTest, TheBackKeyClosesTheListBeforeThePopup) {
  ASSERT_TRUE(Click(dropdown->gameObject()));
  ASSERT_TRUE(dropdown->IsExpanded());
  PressBack();
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(PopupOpen()) << "the press was the list's";
  StepFrames(2);
  PressBack();
  StepSeconds(0.3);
  EXPECT_FALSE(PopupOpen());
}

}  // namespace

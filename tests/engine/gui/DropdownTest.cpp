/*
 * Checks how a dropdown opens, closes, reports a choice and handles values set from code. The
 * fixture places a button under the area the list will cover and records two things: clicks that
 * reach that button and values raised by onValueChanged. Tests send simulated clicks or the back
 * key, then compare the dropdown's state, its caption and those two records. Rows exist only while
 * the list is open, so a test opens the dropdown before asking for them. State such as IsExpanded
 * is checked right after the input, whereas the objects' removal is checked after a further frame.
 */
#include "engine/gui/Dropdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/DropdownFixture.h"
#include "engine/testing/UiInput.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::Click;
using testing::ClickAt;

class DropdownTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A button under where the list opens, and one far from it.
    below = MakeBox("below", canvasObject(), {100, 300}, {300, 200})->AddComponent<Button>();
    below->onClick.Add([this] { ++belowClicks; });
    // The control's lower edge is at y = 500 and its rows are 40 high, so three rows reach down to
    // 380. That is inside the button's span of 300 to 500, which leaves the strip from 300 to 380
    // uncovered.
    dropdown = testing::MakeDropdown("dd", canvasObject(), {100, 500}, {300, 40}, {"Red", "Green", "Blue"});
    dropdown->onValueChanged.Add([this](int v) { changes.push_back(v); });
    StepFrames(1);
  }

  // Looks the rows up afresh on each call and gives an empty vector when there is no list. Callers
  // index the result by option, so they rely on the toggles coming back in option order, and they
  // fetch again after reopening.
  std::vector<GameObject*> Rows() const {
    std::vector<GameObject*> rows;
    if (!dropdown->list()) return rows;
    for (Toggle* t : dropdown->list()->GetComponentsInChildren<Toggle>()) rows.push_back(t->gameObject());
    return rows;
  }
  std::string Caption() const { return dropdown->captionText()->text(); }

  Dropdown* dropdown = nullptr;
  Button* below = nullptr;
  int belowClicks = 0;
  std::vector<int> changes;
};

TEST_F(DropdownTest, AClickOpensTheListUnderTheControl) {
  EXPECT_EQ(Caption(), "Red");
  ASSERT_TRUE(Click(dropdown->gameObject()));
  ASSERT_TRUE(dropdown->IsExpanded());
  const std::vector<GameObject*> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  const char* texts[] = {"Red", "Green", "Blue"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->GetComponentInChildren<Text>()->text(), texts[i]);
    EXPECT_EQ(rows[i]->GetComponent<Toggle>()->isOn(), i == 0) << "the current option is marked";
  }
  // Rows run down from the control's lower edge, each as wide as the control.
  const auto control = static_cast<RectTransform*>(dropdown->transform())->GetWorldCorners();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto c = static_cast<RectTransform*>(rows[i]->transform())->GetWorldCorners();
    // Corner 0 is bottom-left, 1 top-left and 2 top-right. Row 2 therefore has its top 80 below
    // the control's lower edge.
    EXPECT_FLOAT_EQ(c[1].y, control[0].y - 40.0f * static_cast<float>(i)) << i;  // top-left
    EXPECT_FLOAT_EQ(c[0].x, control[0].x);
    EXPECT_FLOAT_EQ(c[2].x, control[2].x);
  }
  // The list is drawn and hit above the button it covers.
  EXPECT_TRUE(Click(rows[2]));
  // A count of zero shows that the row took the click, though the button lies beneath it.
  EXPECT_EQ(belowClicks, 0);
}

TEST_F(DropdownTest, ChoosingAnOptionChangesTheValueOnlyWhenItDiffers) {
  struct Step {
    int row;
    int value;
    // The whole record since the test began, not what this step adds. That is why the repeated
    // choice still expects {2}.
    std::vector<int> changes;
  };
  const Step steps[] = {
      {2, 2, {2}},
      {2, 2, {2}},  // the current option again: no change, the list just closes
      {0, 0, {2, 0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "row " << s.row);
    ASSERT_TRUE(Click(dropdown->gameObject()));
    const std::vector<GameObject*> rows = Rows();
    // Must stop the test on a mismatch, since the next line indexes the rows.
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(Click(rows[static_cast<std::size_t>(s.row)]));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), s.value);
    EXPECT_EQ(changes, s.changes);
    EXPECT_EQ(Caption(), dropdown->options()[static_cast<std::size_t>(s.value)].text);
  }
  // IsExpanded turns false within the click, but the blocker and the list object are looked for
  // only once a frame has passed.
  StepFrames(1);
  EXPECT_EQ(canvasObject()->Find("Blocker"), nullptr);
  EXPECT_EQ(dropdown->gameObject()->Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, AClickOutsideOrTheBackKeyClosesWithoutAChange) {
  ASSERT_TRUE(Click(dropdown->gameObject()));
  ASSERT_TRUE(dropdown->IsExpanded());
  // The click that closes the list does not reach the button it lands on.
  EXPECT_TRUE(ClickAt({250, 320}));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(belowClicks, 0);

  ASSERT_TRUE(Click(dropdown->gameObject()));
  ASSERT_TRUE(dropdown->IsExpanded());
  testing::PressBack();
  EXPECT_FALSE(dropdown->IsExpanded());
  // Covers both ways of closing, since the record is not emptied between them.
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(dropdown->value(), 0);

  // Closed, the button below it takes clicks again.
  EXPECT_TRUE(ClickAt({250, 350}));
  EXPECT_EQ(belowClicks, 1);
}

TEST_F(DropdownTest, ValuesFromCodeAreClampedAndNotifyOnlyWhenAsked) {
  // Updates the caption but adds nothing to the record, so 1 is missing from the values expected
  // below.
  dropdown->SetValueWithoutNotify(1);
  EXPECT_EQ(Caption(), "Green");
  // With three options, 9 is clamped to 2 and -3 to 0. Setting 2 again in between raises no event,
  // which leaves exactly {2, 0}.
  dropdown->SetValue(9);
  EXPECT_EQ(dropdown->value(), 2);
  dropdown->SetValue(2);
  dropdown->SetValue(-3);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  dropdown->ClearOptions();
  EXPECT_EQ(Caption(), "");
  // Passes whether the click is refused or is taken without opening anything; only an opened list
  // fails.
  EXPECT_FALSE(Click(dropdown->gameObject()) && dropdown->IsExpanded()) << "nothing to list";
  EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, ANonInteractableOrHiddenControlDoesNotOpen) {
  dropdown->SetInteractable(false);
  Click(dropdown->gameObject());
  EXPECT_FALSE(dropdown->IsExpanded());
  dropdown->SetInteractable(true);
  ASSERT_TRUE(Click(dropdown->gameObject()));
  ASSERT_TRUE(dropdown->IsExpanded());
  // Hiding the control closes an open list at once. The blocker hangs under the canvas and not
  // under the control, so it has to be checked separately.
  dropdown->gameObject()->SetActive(false);
  EXPECT_FALSE(dropdown->IsExpanded());
  StepFrames(1);
  EXPECT_EQ(canvasObject()->Find("Blocker"), nullptr);
}

}  // namespace
}  // namespace engine

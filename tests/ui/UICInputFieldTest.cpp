#include "ui/UICInputField.h"

#include <gtest/gtest.h>

#include "engine/gui/Image.h"
#include "tests/ui/ControlTest.h"

namespace {

class UICInputFieldTest : public ControlTest {};

TEST_F(UICInputFieldTest, APressFocusesItForTypingAndLeavesNoCurrentBehind) {
  engine::GameObject* go = MakeRect("inpId", canvasObject(), {100, 100}, {300, 50});
  go->AddComponent<engine::Image>();
  auto* field = go->AddComponent<UICInputField>();
  engine::Text* label = AddLabel(go, "text", "");
  field->SetTextComponent(label);
  StepFrames(1);
  EXPECT_EQ(field->navigation(), engine::NavigationMode::None);

  ASSERT_TRUE(engine::testing::Click(go));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(UICInputField::current, nullptr);
  engine::testing::Type("kid@example.com");
  EXPECT_EQ(field->text(), "kid@example.com");
  // No label on the field's own object: the field's text component.
  EXPECT_EQ(field->lbTextMP(), label);
  EXPECT_TRUE(field->activeSelf());
}

}  // namespace

/*
 * Checks that an input low on the screen lifts its parent while the touch keyboard shows, and that
 * the parent returns afterwards. The fixture sets a 1920 x 1080 screen with keyboard support, and
 * MakeInput builds a field whose avoidance component moves the shared root. Each test clicks the
 * input, steps frames so the shift can take effect, and reads the root's anchored position.
 */
#include "ui/MobileKeyboardManager.h"

#include <gtest/gtest.h>

#include "engine/device/Screen.h"
#include "engine/gui/Image.h"
#include "engine/gui/TouchScreenKeyboard.h"
#include "tests/ui/ControlTest.h"
#include "ui/UICInputField.h"

namespace {

class MobileKeyboardManagerTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    engine::Screen::SetResolution(1920, 1080);
    engine::TouchScreenKeyboard::SetSupported(true);
    root = MakeStretched("uiRoot", canvasObject(), false);
  }

  // A text input with keyboard avoidance at anchored y.
  engine::GameObject* MakeInput(float y) {
    engine::GameObject* go = MakeRect("inpName", root, {100, y}, {300, 50});
    go->AddComponent<engine::Image>();
    auto* field = go->AddComponent<UICInputField>();
    field->SetTextComponent(AddLabel(go, "text", ""));
    auto* avoid = go->AddComponent<MobileKeyboardManager>();
    // The shift is applied to this parent, not to the input, so the tests read the root's
    // position.
    avoid->uiParent = Rt(root);
    return go;
  }

  engine::GameObject* root = nullptr;
};

TEST_F(MobileKeyboardManagerTest, AnInputLowOnTheScreenLiftsItsParentWhileTheKeyboardShows) {
  engine::GameObject* input = MakeInput(100);
  ASSERT_TRUE(engine::testing::Click(input));
  ASSERT_TRUE(engine::TouchScreenKeyboard::visible());
  StepFrames(1);
  // A quarter of 1080 is 270: the parent goes up by 270 - 100.
  EXPECT_EQ(Rt(root)->anchoredPosition(), (engine::Vector2{0, 170}));

  engine::testing::PressKey(engine::KeyCode::Return);
  ASSERT_FALSE(engine::TouchScreenKeyboard::visible());
  StepFrames(1);
  EXPECT_EQ(Rt(root)->anchoredPosition(), (engine::Vector2{0, 0}));
}

TEST_F(MobileKeyboardManagerTest, AnInputHighEnoughStaysWhereItIs) {
  // 300 lies above the 270 of a quarter screen, so no lift is needed.
  engine::GameObject* input = MakeInput(300);
  ASSERT_TRUE(engine::testing::Click(input));
  ASSERT_TRUE(engine::TouchScreenKeyboard::visible());
  StepFrames(2);
  EXPECT_EQ(Rt(root)->anchoredPosition(), (engine::Vector2{0, 0}));
}

TEST_F(MobileKeyboardManagerTest, AnInputThatGoesAwayPutsItsParentBack) {
  engine::GameObject* input = MakeInput(100);
  ASSERT_TRUE(engine::testing::Click(input));
  StepFrames(1);
  ASSERT_EQ(Rt(root)->anchoredPosition().y, 170);
  input->SetActive(false);
  // No frame is stepped in between: deactivating the input has to restore the parent at once.
  EXPECT_EQ(Rt(root)->anchoredPosition(), (engine::Vector2{0, 0}));
}

}  // namespace

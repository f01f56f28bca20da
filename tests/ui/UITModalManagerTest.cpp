/*
 * Checks that enabling the manager's object hides the default modal and shows the current one, and
 * that disabling it swaps them back.
 */
#include "ui/UITModalManager.h"

#include <gtest/gtest.h>

#include "tests/ui/ControlTest.h"

namespace {

class UITModalManagerTest : public ControlTest {};

TEST_F(UITModalManagerTest, TheCurrentModalStandsInWhileEnabled) {
  engine::GameObject* def = MakeRect("goDef", canvasObject(), {0, 0}, {10, 10});
  engine::GameObject* cur = MakeRect("goCur", canvasObject(), {0, 0}, {10, 10});
  cur->SetActive(false);
  engine::GameObject* go = MakeRect("modal", canvasObject(), {0, 0}, {10, 10});
  // Switched off before the component is added, so that it is first enabled below, with both
  // modals already set.
  go->SetActive(false);
  auto* swap = go->AddComponent<UITModalManager>();
  swap->goDefModal = def;
  swap->goCurModal = cur;

  go->SetActive(true);
  EXPECT_FALSE(def->activeSelf());
  EXPECT_TRUE(cur->activeSelf());
  go->SetActive(false);
  EXPECT_TRUE(def->activeSelf());
  EXPECT_FALSE(cur->activeSelf());
}

}  // namespace

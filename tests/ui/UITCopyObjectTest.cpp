/*
 * Checks that a copier, one frame after its target is set, has made a child of its own object that
 * matches the target in name and world position, with its label text filled in. Without a target
 * it makes nothing.
 */
#include "ui/UITCopyObject.h"

#include <gtest/gtest.h>

#include "engine/runtime/Transform.h"
#include "tests/ui/ControlTest.h"
#include "ui/LTLabel.h"

namespace {

class UITCopyObjectTest : public ControlTest {};

TEST_F(UITCopyObjectTest, ACopyOfTheTargetAppearsUnderItAtTheTargetsPlaceWithItsLabelsFilled) {
  engine::GameObject* target = MakeRect("goBadge", canvasObject(), {500, 300}, {80, 40});
  // A scale other than 1 proves that the copy gets a local scale of 1 instead of inheriting the
  // target's.
  target->transform()->SetLocalScale({2, 2, 1});
  engine::Text* label = AddLabel(target, "lb_ok", "");
  label->gameObject()->AddComponent<LTLabel>()->key = "OK";

  engine::GameObject* holder = MakeRect("holder", canvasObject(), {50, 50}, {10, 10});
  auto* copier = holder->AddComponent<UITCopyObject>();
  copier->target = target;
  StepFrames(1);

  engine::GameObject* copy = copier->copy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_EQ(copy->name, "goBadge");
  EXPECT_EQ(copy->transform()->localScale(), (engine::Vector3{1, 1, 1}));
  const engine::Vector3 at = copy->transform()->position();
  const engine::Vector3 want = target->transform()->position();
  EXPECT_NEAR(at.x, want.x, 1e-3);
  EXPECT_NEAR(at.y, want.y, 1e-3);
  // The fallback list answers before a text table is installed.
  EXPECT_EQ(copy->Find("lb_ok")->GetComponent<engine::Text>()->text(), Lt::text("OK"));
  // Equal texts alone would also pass if both sides held the bracketed key, so the key must
  // resolve to something else.
  EXPECT_NE(Lt::text("OK"), "[ OK ]");
}

TEST_F(UITCopyObjectTest, NoTargetNoCopy) {
  auto* copier = MakeRect("holder", canvasObject(), {50, 50}, {10, 10})->AddComponent<UITCopyObject>();
  StepFrames(1);
  EXPECT_EQ(copier->copy(), nullptr);
  EXPECT_EQ(copier->gameObject()->childCount(), 0u);
}

}  // namespace

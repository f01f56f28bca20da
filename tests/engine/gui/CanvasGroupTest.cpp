/*
 * Checks how nested canvas groups and a mask affect what lies below them. The tree is fixed: Outer
 * holds Inner, Inner holds Box, and both rects carry a group while Box alone starts with a
 * graphic. The tests change one group at a time and look at the result at the box, as inherited
 * alpha, interaction or a hit. With two groups in a row, a value passed down from the parent can
 * be told from one cut off by the ignore flag.
 */
#include <gtest/gtest.h>

#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/Mask.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/UiTest.h"

namespace engine {
namespace {

using testing::UiTest;

class CanvasGroupTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    outer = MakeRect("Outer", canvasObject(), {0, 0}, {500, 500});
    inner = MakeRect("Inner", outer, {0, 0}, {500, 500});
    box = MakeBox("Box", inner, {0, 0}, {100, 100});
    outerGroup = outer->AddComponent<CanvasGroup>();
    innerGroup = inner->AddComponent<CanvasGroup>();
  }
  Graphic* graphic() { return box->GetComponent<Graphic>(); }
  GameObject *outer = nullptr, *inner = nullptr, *box = nullptr;
  CanvasGroup *outerGroup = nullptr, *innerGroup = nullptr;
};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
  outerGroup->SetAlpha(0.5f);
  innerGroup->SetAlpha(0.4f);
  EXPECT_FLOAT_EQ(graphic()->inheritedAlpha(), 0.2f);
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(graphic()->inheritedAlpha(), 0.4f);
  // A disabled group loses its ignore flag along with its alpha, so the outer 0.5 reaches the box
  // again.
  innerGroup->SetEnabled(false);
  EXPECT_FLOAT_EQ(graphic()->inheritedAlpha(), 0.5f);
  // Moving the box out of the groups changes what it inherits.
  box->SetParent(canvasObject(), false);
  EXPECT_FLOAT_EQ(graphic()->inheritedAlpha(), 1.0f);
  outerGroup->SetAlpha(7);  // clamped
  EXPECT_FLOAT_EQ(outerGroup->alpha(), 1.0f);
}

TEST_F(CanvasGroupTest, FadedOutGroupStillBlocksButIsNotDrawn) {
  outerGroup->SetAlpha(0);
  ASSERT_EQ(canvas()->orderedGraphics().size(), 1u);
  EXPECT_FALSE(graphic()->ShouldDraw());
  EXPECT_TRUE(testing::ClickAt({50, 50}));
  outerGroup->SetBlocksRaycasts(false);
  EXPECT_FALSE(testing::ClickAt({50, 50}));
  // Cutting off the outer group also drops its refusal of raycasts, and the inner group's own
  // setting lets the click through.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_TRUE(testing::ClickAt({50, 50}));
}

TEST_F(CanvasGroupTest, InteractableIsTheAndOfTheGroupsAbove) {
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(box));
  outerGroup->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(box));
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(box));
  innerGroup->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(box));
}

TEST_F(CanvasGroupTest, HiddenMaskGraphicIsNotDrawnButClipsAndTakesHits) {
  auto* mask = inner->AddComponent<Mask>();
  inner->AddComponent<Graphic>();
  // The box now spans x 450 to 550 and the mask ends at 500. So (520, 50) is on the box but
  // clipped away, (480, 50) hits the box, and (300, 300) finds the hidden mask graphic.
  Rt(box)->SetAnchoredPosition({450, 0});  // half outside the inner rect
  ASSERT_EQ(canvas()->orderedGraphics().size(), 2u);
  Graphic* maskGraphic = inner->GetComponent<Graphic>();
  EXPECT_TRUE(maskGraphic->ShouldDraw());
  mask->SetShowMaskGraphic(false);
  EXPECT_FALSE(maskGraphic->ShouldDraw());
  EXPECT_TRUE(graphic()->isClipped());
  EXPECT_EQ(graphic()->clipRect(), Rect(0, 0, 500, 500));
  EXPECT_TRUE(graphic()->ShouldDraw());
  EXPECT_FALSE(maskGraphic->isClipped());
  RaycastResult top = EventSystem::Raycast({520, 50});
  EXPECT_FALSE(top.isValid());
  top = EventSystem::Raycast({480, 50});
  ASSERT_TRUE(top.isValid());
  EXPECT_EQ(top.gameObject.get(), box);
  top = EventSystem::Raycast({300, 300});
  ASSERT_TRUE(top.isValid());
  EXPECT_EQ(top.gameObject.get(), inner);
}

}  // namespace
}  // namespace engine

/*
 * Checks the counted loading overlay through the HBBehaviour calls that show, hide and clear it.
 * Shows add to a count and hides take from it, and the overlay goes away at zero. A visible show
 * brings spinner and label at once and a backdrop after five seconds, while a hidden show only
 * blocks input. Time is stepped to just before and just after the five seconds to pin the timer
 * down.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HBBehaviour.h"
#include "app/ScreenLoading.h"
#include "engine/gui/Button.h"
#include "engine/testing/UiInput.h"
#include "tests/support/ShellTest.h"

namespace {

using shelltest::ShellTest;

class ScreenLoadingTest : public ShellTest {
 protected:
  ScreenLoading* overlay() { return HBBehaviour::screenLoading(); }
  // Null counts as not shown, and an inactive parent hides the part as well.
  bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  bool spinner() { return Shown(overlay()->imgLoading.get()); }
  bool label() { return Shown(overlay()->goLb.get()); }
  bool backdrop() { return Shown(overlay()->imgModal.get()); }
  bool visible() { return overlay()->gameObject()->activeInHierarchy(); }
};

// One row of the count table: the calls to make, and the visibility and count expected afterwards.
struct CountCase {
  int shows;
  int hides;
  bool shown;
  int count;
};

class ScreenLoadingCountTest : public ScreenLoadingTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ScreenLoadingCountTest, EveryShowNeedsItsHide) {
  const CountCase c = GetParam();
  for (int i = 0; i < c.shows; ++i) HBBehaviour::ShowLoading(false);
  for (int i = 0; i < c.hides; ++i) HBBehaviour::HideLoading();
  EXPECT_EQ(overlay()->isShow(), c.shown);
  EXPECT_EQ(visible(), c.shown);
  EXPECT_EQ(overlay()->refCount(), c.count);
}

// For {3, 4} the count runs 3, 2, 1, 0 and the fourth hide leaves it at 0. {0, 2} checks the same
// floor without any show before it.
INSTANTIATE_TEST_SUITE_P(Counts, ScreenLoadingCountTest,
                         ::testing::Values(CountCase{3, 2, true, 1}, CountCase{3, 3, false, 0},
                                           CountCase{3, 4, false, 0}, CountCase{1, 0, true, 1},
                                           CountCase{0, 2, false, 0}),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           // Gives names such as 3Shows2Hides; gtest needs them unique and free of
                           // spaces and punctuation.
                           return std::to_string(info.param.shows) + "Shows" + std::to_string(info.param.hides) + "Hides";
                         });

TEST_F(ScreenLoadingTest, ExtraHidesNeverLeaveADebt) {
  HBBehaviour::ShowLoading(false);
  // One show and three hides would leave -2 without a floor at zero, and the next show would then
  // reach only -1 and stay invisible.
  for (int i = 0; i < 3; ++i) HBBehaviour::HideLoading();
  HBBehaviour::ShowLoading(false);
  EXPECT_TRUE(overlay()->isShow());
  HBBehaviour::HideLoading();
  EXPECT_FALSE(overlay()->isShow());
  EXPECT_FALSE(visible());
}

TEST_F(ScreenLoadingTest, HiddenShowOnlyBlocksInput) {
  int clicks = 0;
  engine::GameObject* go = MakeBox("button", canvasObject(), {100, 100}, {200, 80});
  go->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });

  // True asks for a hidden show: the overlay object is active, but spinner and label stay off.
  HBBehaviour::ShowLoading(true);
  EXPECT_TRUE(visible());
  EXPECT_FALSE(spinner());
  EXPECT_FALSE(label());
  // Six seconds is past the backdrop's five, so a hidden show is seen to start no timer.
  StepSeconds(6);
  EXPECT_FALSE(backdrop());
  // The click fails because the overlay lies over the button and takes the input.
  EXPECT_FALSE(engine::testing::Click(go));
  EXPECT_EQ(clicks, 0);

  HBBehaviour::HideLoading();
  EXPECT_TRUE(engine::testing::Click(go));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenLoadingTest, SpinnerAtOnceBackdropAfterFiveSeconds) {
  HBBehaviour::ShowLoading(true);
  // A visible show on top of a hidden one still has to turn the spinner on, although the overlay
  // is already up.
  HBBehaviour::ShowLoading(false);
  EXPECT_TRUE(spinner());
  EXPECT_TRUE(label());
  EXPECT_FALSE(backdrop());
  StepSeconds(4.9);
  EXPECT_FALSE(backdrop());
  StepSeconds(0.2);
  EXPECT_TRUE(backdrop());
}

TEST_F(ScreenLoadingTest, ASecondShowDoesNotRestartTheBackdropTimer) {
  HBBehaviour::ShowLoading(false);
  StepSeconds(3);
  HBBehaviour::ShowLoading(false);
  // 3 + 2.1 is 5.1 s after the first show. A timer restarted by the second show would not be due
  // until 8 s.
  StepSeconds(2.1);
  EXPECT_TRUE(backdrop()) << "the timer started by the first show runs on";
}

TEST_F(ScreenLoadingTest, HidingStopsTheTimerAndTheNextShowStartsAFreshOne) {
  HBBehaviour::ShowLoading(false);
  StepSeconds(3);
  HBBehaviour::HideLoading();
  EXPECT_FALSE(overlay()->isDelay());
  // Six seconds after the first show its timer would have fired if hiding had not stopped it.
  StepSeconds(3);
  HBBehaviour::ShowLoading(false);
  // 4.8 s is just short of the fresh timer's five, and the next 0.3 s brings it to 5.1.
  StepSeconds(4.8);
  EXPECT_FALSE(backdrop());
  StepSeconds(0.3);
  EXPECT_TRUE(backdrop());
  HBBehaviour::HideLoading();
  EXPECT_FALSE(backdrop());
  EXPECT_FALSE(spinner());
  EXPECT_FALSE(label());
}

TEST_F(ScreenLoadingTest, ClearDropsEveryShowAndLaterHidesStayAtZero) {
  for (int i = 0; i < 3; ++i) HBBehaviour::ShowLoading(false);
  // A scene switch drops all three shows in one call, whatever the count is.
  HBBehaviour::SwitchScene();
  EXPECT_FALSE(overlay()->isShow());
  EXPECT_FALSE(visible());
  HBBehaviour::HideLoading();
  EXPECT_EQ(overlay()->refCount(), 0);
  HBBehaviour::ShowLoading(true);
  EXPECT_TRUE(overlay()->isShow());
}

TEST_F(ScreenLoadingTest, OverlaySurvivesSceneLoads) {
  HBBehaviour::ShowLoading(false);
  // The pointer is kept from before the load, so an overlay rebuilt with the new scene would fail
  // the comparison.
  ScreenLoading* before = overlay();
  StartInLogin();
  StepFrames(2);
  EXPECT_EQ(overlay(), before);
  EXPECT_EQ(before->gameObject()->name, "ScreenLoading");
}

}  // namespace

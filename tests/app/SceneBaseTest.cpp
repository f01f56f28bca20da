/*
 * Drives a SceneBase through a small login scene to pin down what Back does, how a deep link is
 * walked, and what entering and leaving a scene change. Back is a chain that stops at the first
 * step that applies: it is ignored while the loading overlay is up, closes the top popup if one is
 * open, and otherwise runs the quit step, a question or a double press depending on
 * isShowQuitPopup. The scene is built from the Scenes/Login resource, so a test that needs another
 * layout writes it before StartInLogin. The current scene, the alert and the quit flag are static
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppHooks.h"
#include "app/HBBehaviour.h"
#include "app/SceneBase.h"
#include "app/ScreenLoading.h"
#include "engine/device/Application.h"
#include "engine/gui/RectTransform.h"
#include "engine/testing/UiInput.h"
#include "tests/support/ShellTest.h"
#include "app/UIBridge.h"
#include "engine/gui/InputField.h"
#include "ui/Alert.h"
#include "ui/Atlas.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"

namespace {

using shelltest::ShellTest;
using shelltest::TestScene;

class SceneBaseTest : public ShellTest {
 protected:
  // Makes a closed popup under the scene's canvas, so a scene must be running. The object is made
  // inactive before the component is added, and stays so until the popup's own Open is called.
  UIPopup* MakePopup(const std::string& name) {
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, sceneCanvas());
    go->SetActive(false);
    return go->AddComponent<UIPopup>();
  }
  bool Open(const UIPopup* p) { return p->gameObject()->activeSelf(); }
  // Tells the quit question from other alerts by its title. isOpened comes first, so the instance
  // is read only while an alert is up.
  bool QuitAsked() { return Alert::isOpened() && Alert::instance()->lbTitle->text() == Lt::text("QUIT_APP"); }
  // Call before StartInLogin: it only replaces the resource that the next start builds from.
  void UseDoublePress() {
    WriteResource("Scenes/Login", R"({"scene": [
      {"name": "Login", "rect": {}, "components": [
        {"type": "Canvas"}, {"type": "TestScene", "scene": "Login", "isShowQuitPopup": false}]}]})");
  }
};

TEST_F(SceneBaseTest, BackClosesTheTopPopupFirstThenAsksToQuit) {
  ASSERT_TRUE(StartInLogin());
  UIPopup* a = MakePopup("A");
  UIPopup* b = MakePopup("B");
  a->Open();
  b->Open();

  // Popups close last opened first, one for each press: B, then A, and only the third press
  // reaches the quit step.
  engine::testing::PressBack();
  EXPECT_TRUE(Open(a));
  EXPECT_FALSE(Open(b));
  EXPECT_FALSE(Alert::isOpened());

  engine::testing::PressBack();
  EXPECT_FALSE(Open(a));
  EXPECT_FALSE(Alert::isOpened());

  engine::testing::PressBack();
  EXPECT_TRUE(QuitAsked());
  Alert* alert = Alert::instance();
  EXPECT_EQ(alert->lbText->text(), Lt::text("QUIT_CONFIRM"));
  EXPECT_EQ(Alert::ButtonText(alert->btnYes), Lt::text("POPUP_BTN_YES"));
  EXPECT_EQ(Alert::ButtonText(alert->btnNo), Lt::text("POPUP_BTN_NO"));
  EXPECT_FALSE(engine::Application::isQuitRequested());
}

TEST_F(SceneBaseTest, BackIsIgnoredWhileTheOverlayIsUp) {
  ASSERT_TRUE(StartInLogin());
  UIPopup* a = MakePopup("A");
  a->Open();
  HBBehaviour::ShowLoading(true);
  engine::testing::PressBack();
  engine::testing::PressBack();
  EXPECT_TRUE(Open(a));
  EXPECT_FALSE(Alert::isOpened());
  // Called directly, the check also returns false under the overlay, the same answer as when it
  // closes a popup.
  EXPECT_FALSE(SceneBase::curScene()->CheckForQuittingApp());

  HBBehaviour::HideLoading();
  engine::testing::PressBack();
  EXPECT_FALSE(Open(a));
}

TEST_F(SceneBaseTest, QuitConfirmationAnswers) {
  struct Case {
    bool yes;
    bool quits;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.yes ? "yes" : "no");
    // The quit request is static and would carry over from an earlier round.
    engine::Application::Reset();
    ASSERT_TRUE(StartInLogin());
    engine::testing::PressBack();
    ASSERT_TRUE(QuitAsked());
    Alert* alert = Alert::instance();
    ASSERT_TRUE(engine::testing::Click((c.yes ? alert->btnYes : alert->btnNo)->gameObject()));
    EXPECT_EQ(engine::Application::isQuitRequested(), c.quits);
    EXPECT_FALSE(Alert::isOpened());
  }
}

TEST_F(SceneBaseTest, QuitAlertClosedByBackLeavesTheAppRunning) {
  ASSERT_TRUE(StartInLogin());
  engine::testing::PressBack();
  ASSERT_TRUE(QuitAsked());
  // Back closes the question itself and counts as no answer, so neither a quit nor a second
  // question follows.
  engine::testing::PressBack();
  EXPECT_FALSE(Alert::isOpened());
  EXPECT_FALSE(engine::Application::isQuitRequested());
}

TEST_F(SceneBaseTest, DoublePressQuitsOnlyWithinHalfASecond) {
  struct Case {
    double gap;
    bool quits;
  };
  // Gaps on both sides of the half second; the short one at the end follows a round that did not
  // quit.
  for (Case c : {Case{0.3, true}, Case{0.6, false}, Case{0.1, true}}) {
    SCOPED_TRACE(c.gap);
    engine::Application::Reset();
    UseDoublePress();
    TestScene* scene = StartInLogin();
    ASSERT_TRUE(scene);
    ASSERT_FALSE(scene->isShowQuitPopup);
    engine::testing::PressBack();
    // A first press alone does not quit, even in later rounds, where presses were made before the
    // scene was started again.
    EXPECT_FALSE(engine::Application::isQuitRequested());
    StepSeconds(c.gap - 2 * kFrame);
    engine::testing::PressBack();
    EXPECT_EQ(engine::Application::isQuitRequested(), c.quits);
    EXPECT_FALSE(Alert::isOpened());
  }
}

// The return value is true only when the quit step ran; closing a popup returns false, so a caller
// can tell the two apart.
TEST_F(SceneBaseTest, CheckForQuittingAppTellsWhichStepRan) {
  ASSERT_TRUE(StartInLogin());
  SceneBase* scene = SceneBase::curScene();
  UIPopup* a = MakePopup("A");
  a->Open();
  EXPECT_FALSE(scene->CheckForQuittingApp()) << "closed a popup";
  EXPECT_FALSE(Open(a));
  EXPECT_TRUE(scene->CheckForQuittingApp()) << "ran the quit step";
  EXPECT_TRUE(QuitAsked());
  EXPECT_TRUE(scene->OnBack());
}

// Each call returns the next part of the link, and "End" once the parts run out. "Lobby/Word"
// gives Lobby, Word, End, and a further call gives End again because the link was cleared. A
// doubled slash yields an empty step and does not end the walk.
TEST_F(SceneBaseTest, DeepLinkWalker) {
  struct Case {
    std::string link;
    std::vector<std::string> steps;
  };
  const std::vector<Case> cases = {
      {"Lobby/Word", {"Lobby", "Word", "End", "End"}},
      {"Lobby", {"Lobby", "End"}},
      {"", {"End"}},
      {"Lobby//Word", {"Lobby", "", "Word", "End"}},
  };
  ASSERT_TRUE(StartInLogin());
  SceneBase* scene = SceneBase::curScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    std::string link = c.link;
    // The hooks refer to this round's link, so they are set anew in each round.
    AppHooks::getDeepLink = [&] { return link; };
    AppHooks::setDeepLink = [&](const std::string& v) { link = v; };
    std::vector<std::string> got;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      got.push_back(scene->ProgressDeepLink());
      if (got.back() == "End") {
        EXPECT_TRUE(link.empty()) << "the walked link is used up";
      }
    }
    EXPECT_EQ(got, c.steps);
    // The depth is static; were it not back at 0, the next link would start partway in.
    EXPECT_EQ(SceneBase::_deepLinkDepth, 0);
  }
}

TEST_F(SceneBaseTest, EnteringPicksTheSceneAtlasAndTellsAnalytics) {
  // The atlas object is inactive, which must not keep the scene from finding it.
  WriteResource("Scenes/Login", R"({"scene": [
    {"name": "Login", "rect": {}, "components": [{"type": "Canvas"}, {"type": "TestScene", "scene": "Login"}],
     "children": [{"name": "atlas", "active": false, "components": [{"type": "Atlas", "Atlases": ["Atlas/CommonAtlas"]}]}]}]})");
  std::vector<std::string> entered;
  AppHooks::enterScene = [&](const SceneType& t) { entered.push_back(t.name); };
  TestScene* scene = StartInLogin();
  ASSERT_TRUE(scene);
  ASSERT_TRUE(SceneBase::curAtlas);
  EXPECT_EQ(SceneBase::curAtlas->gameObject()->name, "atlas");
  EXPECT_EQ(entered, std::vector<std::string>{"Login"});

  // Leaving clears both statics, so nothing keeps pointing at a scene that is no longer current.
  scene->OnLeave();
  EXPECT_EQ(SceneBase::curScene(), nullptr);
  EXPECT_FALSE(SceneBase::curAtlas);
}

TEST_F(SceneBaseTest, UIBridgeRunsTheLabelPassOverTheWholeScene) {
  // The bridge sits on "ui", and "outside" is a sibling of it. That field is reached only if the
  // pass starts from the scene object and not from the bridge.
  WriteResource("Scenes/Login", R"({"scene": [
    {"name": "Login", "rect": {}, "components": [{"type": "Canvas"}, {"type": "TestScene", "scene": "Login"}],
     "children": [
       {"name": "ui", "rect": {}, "components": [{"type": "UIBridge"}],
        "children": [{"name": "panel", "rect": {}, "children": [
          {"name": "field", "rect": {}, "components": [{"type": "InputField"}]}]}]},
       {"name": "outside", "rect": {}, "components": [{"type": "InputField"}]}]}]})");
  TestScene* scene = StartInLogin();
  ASSERT_TRUE(scene);
  auto* bridge = scene->gameObject()->GetComponentInChildren<UIBridge>();
  ASSERT_NE(bridge, nullptr);
  auto* nested = scene->gameObject()->Find("ui/panel/field")->GetComponent<engine::InputField>();
  auto* outside = scene->gameObject()->Find("outside")->GetComponent<engine::InputField>();
  // Off before Init, so the change seen below comes from the bridge.
  EXPECT_FALSE(nested->shouldHideMobileInput());
  bridge->Init(scene);
  EXPECT_TRUE(nested->shouldHideMobileInput());
  EXPECT_TRUE(outside->shouldHideMobileInput()) << "the pass covers the scene object's whole tree";
}

TEST_F(SceneBaseTest, TopRectIsTheSceneObjectsRect) {
  // Without a running scene there is no top rect, so callers must expect null.
  EXPECT_EQ(HBBehaviour::_topRectTransform(), nullptr);
  ASSERT_TRUE(StartInLogin());
  ASSERT_NE(HBBehaviour::_topRectTransform(), nullptr);
  engine::Vector2 size = HBBehaviour::_screenSize();
  // Only the proportion is compared, about 1.778, so the test does not depend on how the canvas
  // scales its units.
  EXPECT_NEAR(size.x / size.y, 1280.0 / 720.0, 1e-3);
}

}  // namespace

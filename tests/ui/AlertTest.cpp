/*
 * Tests the one shared alert box from outside: the cases show alerts through static calls, end
 * them with a simulated click or the back button, and compare labels, the open popup list and the
 * callbacks that ran. Answers collects callback names in order, so a callback that is missing,
 * doubled or out of order gives a different list. Cases that wait in a routine step frames by
 * hand, since a waiting routine goes on only when frames run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/runtime/Component.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/UiInput.h"
#include "tests/support/ShellTest.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"

namespace {

using shelltest::ShellTest;

class AlertTest : public ShellTest {
 protected:
  static Alert* alert() { return Alert::instance(); }
  // A missing button counts as not shown, since the null test comes before the object is reached.
  static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
  static std::string Title() { return alert()->lbTitle->text(); }
  static std::string Text() { return alert()->lbText->text(); }
  static bool ClickYes() { return engine::testing::Click(alert()->btnYes->gameObject()); }
  static bool ClickNo() { return engine::testing::Click(alert()->btnNo->gameObject()); }
  static bool ClickOption() { return engine::testing::Click(alert()->btnOption->gameObject()); }
  // Ends the alert one way: "yes", "no", "option" or "back"; false when the click missed.
  static bool Answer(const std::string& how) {
    if (how == "yes") return ClickYes();
    if (how == "no") return ClickNo();
    if (how == "option") return ClickOption();
    // Any string but the three above presses back, where there is no click to miss, so the answer
    // is true.
    engine::testing::PressBack();
    return true;
  }
  static int Listed() {
    int n = 0;
    // Adds 1 for each match, so a box listed twice gives 2 and fails a check for 1.
    for (UIPopup* p : UIPopup::openPopups()) n += p == alert();
    return n;
  }
};

// Records what happens to one alert's callbacks.
struct Answers {
  std::vector<std::string> seen;
  // The returned callback holds this, so the Answers object must stay in place for as long as an
  // alert may still call it.
  AlertAction result(const std::string& name) {
    // False stands for no, back and replacement alike, hence the one word "closed" for all of
    // them.
    return [this, name](bool yes) { seen.push_back(name + (yes ? ":yes" : ":closed")); };
  }
  engine::Action<> action(const std::string& name) {
    return [this, name] { seen.push_back(name); };
  }
};

TEST_F(AlertTest, TitleTextAndButtons) {
  Alert::Show("", "body", AlertType::Yes);
  EXPECT_TRUE(Alert::isOpened());
  EXPECT_EQ(Title(), Lt::text("NOTICE"));
  EXPECT_EQ(Text(), "body");
  EXPECT_TRUE(Shown(alert()->btnYes));
  EXPECT_FALSE(Shown(alert()->btnNo));
  EXPECT_FALSE(Shown(alert()->btnOption));
  EXPECT_EQ(Alert::ButtonText(alert()->btnYes), Lt::text("OK"));

  // Shown over the alert that is still open, so the buttons must be set afresh: btnNo was hidden a
  // moment ago.
  Alert::Show("Title", "two", AlertType::YesNo);
  EXPECT_EQ(Title(), "Title");
  EXPECT_TRUE(Shown(alert()->btnYes));
  EXPECT_TRUE(Shown(alert()->btnNo));
  EXPECT_EQ(Alert::ButtonText(alert()->btnNo), Lt::text("CANCEL"));
}

TEST_F(AlertTest, CustomLabelsReplaceOnlyWhenGiven) {
  struct Case {
    std::string yes, no, wantYes, wantNo;
  };
  // An empty label means the default text, and each side is decided alone: an empty yes with
  // "Stop" gives the OK text and "Stop".
  const std::vector<Case> cases = {
      {"Retry", "Stop", "Retry", "Stop"},
      {"", "Stop", Lt::text("OK"), "Stop"},
      {"Retry", "", "Retry", Lt::text("CANCEL")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yes + "/" + c.no);
    Alert::Show("t", "x", c.yes, c.no, nullptr, AlertType::YesNo);
    EXPECT_EQ(Alert::ButtonText(alert()->btnYes), c.wantYes);
    EXPECT_EQ(Alert::ButtonText(alert()->btnNo), c.wantNo);
    // The same labels go in through the second entry point, which takes two actions instead of one
    // result, so both must treat an empty label alike.
    Alert::ShowYesNoAction("t", "x", c.yes, c.no, nullptr, nullptr);
    EXPECT_EQ(Alert::ButtonText(alert()->btnYes), c.wantYes);
    EXPECT_EQ(Alert::ButtonText(alert()->btnNo), c.wantNo);
  }
}

TEST_F(AlertTest, EveryWayOutAnswersOnce) {
  struct Case {
    std::string how;
    std::vector<std::string> want;
  };
  // The option button runs its own action first and then closes the box, so the result callback
  // still follows with false.
  const std::vector<Case> cases = {
      {"yes", {"result:yes"}},
      {"no", {"result:closed"}},
      {"back", {"result:closed"}},
      {"option", {"option", "result:closed"}},
  };
  ASSERT_TRUE(StartInLogin());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Answers a;
    Alert::Show("t", "x", a.result("result"), AlertType::YesNo, "", a.action("option"), "More");
    ASSERT_TRUE(Shown(alert()->btnOption));
    EXPECT_EQ(Alert::ButtonText(alert()->btnOption), "More");
    ASSERT_TRUE(Answer(c.how));
    EXPECT_EQ(a.seen, c.want);
    EXPECT_FALSE(Alert::isOpened());
    EXPECT_FALSE(alert()->gameObject()->activeSelf());
    EXPECT_EQ(Listed(), 0);
    // Two more frames give a callback that was put off a chance to run, which would lengthen the
    // list.
    StepFrames(2);
    EXPECT_EQ(a.seen, c.want) << "nothing runs twice";
  }
}

TEST_F(AlertTest, YesNoActionsRunOnlyFromTheirButtons) {
  ASSERT_TRUE(StartInLogin());
  struct Case {
    std::string how;
    std::vector<std::string> want;
  };
  // Back closes the box but runs neither action, unlike the result form, where back reports false.
  for (const Case& c : {Case{"yes", {"yes"}}, Case{"no", {"no"}}, Case{"back", {}}}) {
    SCOPED_TRACE(c.how);
    Answers a;
    Alert::ShowYesNoAction("t", "x", "", "", a.action("yes"), a.action("no"));
    ASSERT_TRUE(Answer(c.how));
    EXPECT_EQ(a.seen, c.want);
    EXPECT_FALSE(Alert::isOpened());
  }
}

TEST_F(AlertTest, AReplacedAlertAnswersClosedAndRunsNoneOfItsActions) {
  Answers first, second;
  Alert::Show("first", "x", first.result("first"), AlertType::YesNo, "", first.action("first-option"), "More");
  // Replacing the first alert answers it with false at once. This one has no result callback, so
  // when it is replaced in turn nothing is added to first.seen.
  Alert::ShowYesNoAction("first", "x", "", "", first.action("first-yes"), first.action("first-no"));
  Alert::Show("second", "y", second.result("second"), AlertType::Yes);

  EXPECT_EQ(first.seen, std::vector<std::string>{"first:closed"});
  EXPECT_EQ(Title(), "second");
  EXPECT_FALSE(Shown(alert()->btnOption));
  EXPECT_EQ(Listed(), 1) << "one box, listed once";

  // The click lands on the same button that served the earlier alerts, so an action left behind by
  // them would show up here.
  ASSERT_TRUE(ClickYes());
  EXPECT_EQ(first.seen, std::vector<std::string>{"first:closed"}) << "the first alert's yes action never runs";
  EXPECT_EQ(second.seen, std::vector<std::string>{"second:yes"});
  EXPECT_EQ(Listed(), 0);
  EXPECT_FALSE(Alert::isOpened());
}

// The transport's retry alert: a routine waits until the alert has answered.
class RetryWaiter : public engine::Behaviour {
 public:
  // Empty until the alert answers, which keeps an answer of false apart from no answer yet.
  std::optional<bool> answer;
  bool done = false;
  engine::Routine Wait() {
    // The callback writes to a member, so this component must outlive the alert's answer.
    Alert::Show("", "network", "retry", "", [this](bool yes) { answer = yes; }, AlertType::YesNo);
    co_await engine::Until([this] { return answer.has_value(); });
    done = true;
  }
};

TEST_F(AlertTest, AWaiterOnAReplacedAlertGoesOn) {
  auto* waiter = engine::GameObject::Create("waiter")->AddComponent<RetryWaiter>();
  waiter->StartRoutine(waiter->Wait());
  // Lets the routine show its alert and settle in the wait before the alert is replaced.
  StepFrames(2);
  EXPECT_FALSE(waiter->done);
  // Takes the box from the retry alert, whose callback then gets false. Without that answer the
  // routine would wait forever.
  Alert::Show("crash", "something else", AlertType::Yes);
  StepFrames(2);
  EXPECT_TRUE(waiter->done);
  ASSERT_TRUE(waiter->answer.has_value());
  EXPECT_FALSE(*waiter->answer) << "a replaced retry alert is a cancel";
  EXPECT_EQ(Title(), "crash");
}

TEST_F(AlertTest, AResultCallbackMayShowTheNextAlert) {
  Answers a, b;
  // The callback opens another alert while the first is still being answered. Any clean-up of the
  // first that came after the callback would close the second or drop its actions.
  Alert::Show("first", "x", [&](bool yes) {
    a.seen.push_back(yes ? "first:yes" : "first:closed");
    Alert::ShowYesNoAction("second", "y", "", "", b.action("second-yes"), b.action("second-no"));
  }, AlertType::YesNo);
  ASSERT_TRUE(ClickYes());
  EXPECT_EQ(a.seen, std::vector<std::string>{"first:yes"});
  EXPECT_TRUE(b.seen.empty()) << "the next alert's actions wait for its own buttons";
  EXPECT_TRUE(Alert::isOpened());
  EXPECT_EQ(Title(), "second");
  EXPECT_EQ(Listed(), 1);
  ASSERT_TRUE(ClickNo());
  EXPECT_EQ(b.seen, std::vector<std::string>{"second-no"});
  EXPECT_FALSE(Alert::isOpened());
}

TEST_F(AlertTest, WaitForAlertResumesOnceClosed) {
  struct Waiter : engine::Behaviour {
    bool done = false;
    engine::Routine Wait() {
      co_await Alert::WaitForAlert();
      done = true;
    }
  };
  auto* waiter = engine::GameObject::Create("waiter")->AddComponent<Waiter>();
  Alert::Show("", "no network", AlertType::Yes);
  waiter->StartRoutine(waiter->Wait());
  StepFrames(3);
  EXPECT_FALSE(waiter->done);
  // The box passes from one alert to the next without closing. The routine waits for the box and
  // not for one particular alert, so it must not resume here.
  Alert::Show("", "still no network", AlertType::Yes);
  StepFrames(3);
  EXPECT_FALSE(waiter->done) << "replacing is not closing";
  ASSERT_TRUE(ClickYes());
  StepFrames(1);
  EXPECT_TRUE(waiter->done);
}

TEST_F(AlertTest, PortraitTakesTheScenesScalingAndLandscapeUsesPixels) {
  ASSERT_TRUE(StartInLogin());
  auto* scaler = alert()->canvas->GetComponent<engine::CanvasScaler>();
  ASSERT_TRUE(scaler);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  Alert::Show("", "portrait", AlertType::Yes);
  EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution().x, 1280);
  EXPECT_EQ(scaler->referenceResolution().y, 720);
  ASSERT_TRUE(ClickYes());
  EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ConstantPixelSize);
  EXPECT_EQ(scaler->scaleFactor(), 1);

  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  // Puts the scaler in the wrong mode first, so the check below proves that showing the alert sets
  // it and does not merely find what closing left behind.
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  Alert::Show("", "landscape", AlertType::Yes);
  EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ConstantPixelSize);
  EXPECT_EQ(scaler->scaleFactor(), 1);
  EXPECT_EQ(scaler->referencePixelsPerUnit(), 100);
}

TEST_F(AlertTest, TheBoxSurvivesSceneSwitchesAndStillAnswers) {
  ASSERT_TRUE(StartInLogin());
  Answers a;
  Alert::Show("", "x", a.result("a"), AlertType::Yes);
  Alert* before = alert();
  // Empties the popup list before the scene switch. The box itself lives on and still takes
  // clicks, though it is no longer listed.
  UIPopup::ClearPopup();
  ASSERT_TRUE(engine::SceneManager::LoadScene("Lobby"));
  StepFrames(1);
  EXPECT_EQ(alert(), before);
  EXPECT_EQ(Listed(), 0);
  ASSERT_TRUE(ClickYes());
  EXPECT_EQ(a.seen, std::vector<std::string>{"a:yes"});
}

TEST_F(AlertTest, AMissingTemplateThrows) {
  std::filesystem::remove(resources_->path() / "Prefabs/Alert.json");
  // Drops templates loaded earlier, since a cached copy would hide that the file is gone.
  engine::Resources::ClearCache();
  EXPECT_THROW(Alert::Show("", "x", AlertType::Yes), std::runtime_error);
}

}  // namespace

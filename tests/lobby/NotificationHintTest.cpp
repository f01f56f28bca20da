/*
 * Switches small displayer objects on and off and watches whether the shared notification bubble
 * appears, when it does so and whether it goes away again. The bubble is reached through the
 * static NotificationPopup::instance, and the PlayerPrefs key HINT_TEST records that a hint was
 * shown. Both outlive a single displayer, so the key is deleted before each table case and the
 * instance is reset in TearDown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AppComponents.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/EngineTest.h"
#include "lobby/NotificationDisplayer.h"
#include "lobby/NotificationPopup.h"

namespace {

class NotificationHintTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterAppComponents();
    engine::Resources::SetRoot(QUENDLE_RESOURCE_DIR);
    // Emptied before the popup is created, so that nothing cached by an earlier test is used.
    engine::Resources::ClearCache();
    ASSERT_TRUE(NotificationPopup::Create());
    screen = engine::GameObject::CreateWith<engine::RectTransform>("Screen");
    screen->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    // The instance is static and would otherwise still refer to this test's popup after the engine
    // is torn down.
    NotificationPopup::instance = nullptr;
    EngineTest::TearDown();
  }
  // A displayer on a small object of the screen, inactive until the test shows it.
  NotificationDisplayer* MakeDisplayer(const std::function<void(NotificationDisplayer&)>& fill) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Hinted", screen);
    // Made inactive before the component is added, so the fields are filled in by the time the
    // test activates it.
    go->SetActive(false);
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    auto* d = go->AddComponent<NotificationDisplayer>();
    d->notificationMessage = "Tap here";
    d->notificationKey = "HINT_TEST";
    d->notificationPlace = rect;
    d->duration = 3;
    // Runs last, so a case can override or clear the defaults above.
    fill(*d);
    return d;
  }
  static bool BubbleShown() {
    NotificationPopup* p = NotificationPopup::instance.get();
    return p && p->containerRect && p->containerRect->gameObject()->activeInHierarchy();
  }
  engine::GameObject* screen = nullptr;
};

// Fired on showing or on hiding, and the set-ups that show nothing.
TEST_F(NotificationHintTest, DisplayersFireOnlyWhenWhollySetUp) {
  struct Case {
    const char* what;
    std::function<void(NotificationDisplayer&)> fill;
    bool hideAfterShow;
    bool shows;
  } cases[] = {
      {"on show", [](NotificationDisplayer& d) { d.callOnEnable = true; d.onStartDelay = 0.5f; }, false, true},
      // The screen is hidden at once: the delay must run where it is not stopped with it.
      {"on hide", [](NotificationDisplayer& d) { d.callOnDisable = true; d.onDisableDelay = 0.5f; }, true, true},
      {"no message", [](NotificationDisplayer& d) { d.callOnEnable = true; d.notificationMessage.clear(); }, false, false},
      {"no key", [](NotificationDisplayer& d) { d.callOnEnable = true; d.notificationKey.clear(); }, false, false},
      {"no place", [](NotificationDisplayer& d) { d.callOnEnable = true; d.notificationPlace = nullptr; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A hint that was shown leaves 1 under this key, which would keep the next case silent.
    engine::PlayerPrefs::DeleteKey("HINT_TEST");
    NotificationDisplayer* d = MakeDisplayer(c.fill);
    d->gameObject()->SetActive(true);
    if (c.hideAfterShow) d->gameObject()->SetActive(false);
    // 0.4 seconds is just short of the 0.5 second delay in the first two cases; the wait below
    // then runs to 1.4 seconds.
    StepSeconds(0.4);
    EXPECT_FALSE(BubbleShown()) << "not before its delay";
    const bool shown = StepUntil([] { return BubbleShown(); }, 1);
    EXPECT_EQ(shown, c.shows);
    if (shown) {
      EXPECT_EQ(NotificationPopup::instance->notificationText->text(), "Tap here");
      // Four seconds leave room for the duration of 3 set in MakeDisplayer.
      EXPECT_TRUE(StepUntil([] { return !BubbleShown(); }, 4));
      EXPECT_EQ(engine::PlayerPrefs::GetInt("HINT_TEST", 0), 1);
    }
    engine::DestroyImmediate(d->gameObject());
  }
}

TEST_F(NotificationHintTest, AMarkedHintStaysAway) {
  engine::PlayerPrefs::SetInt("HINT_TEST", 1);
  // The set-up is complete apart from the stored 1, so the mark alone must keep the bubble away.
  NotificationDisplayer* d = MakeDisplayer([](NotificationDisplayer& x) { x.callOnEnable = true; });
  d->gameObject()->SetActive(true);
  EXPECT_FALSE(StepUntil([] { return BubbleShown(); }, 2));
}

}  // namespace

/*
 * Drives the settings, the sign-out and the withdrawal by taps and typed text, and checks the
 * effects on the screen, in the saved record, in the sound and push services and at the backend.
 * The fixture looks the popups up from the current scene on each call, so it can be asked in any
 * scene. Every test starts from a guest or an e-mail sign-in and ends with no overlay left up.
 * Three of the four also relaunch the app to see what was kept and what was dropped.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "account/UILastLogins.h"
#include "account/UISetting.h"
#include "account/UITerms.h"
#include "account/UIWithdrawal.h"
#include "app/LoginType.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/Settings.h"
#include "app/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Application.h"
#include "engine/testing/UiInput.h"
#include "net/Address.h"
#include "net/Protocol.h"
#include "net/packets/UserInfo.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Lt.h"
#include "ui/UIPopup.h"

namespace {

namespace et = engine::testing;

// The settings and the withdrawal popup, driven through the screen against the backend.
class SettingsAccountTest : public apptest::GuestLobbyTest {
 protected:
  static constexpr const char* kSignInButton = "UILogin/goBeforeLogin/btnLogin";
  static constexpr const char* kIdField = "UILogin/UILoginPage/window/inpId";
  static constexpr const char* kPasswordField = "UILogin/UILoginPage/window/inpPW";
  // Same object name as kSignInButton; only the path tells the page's own button from the one that
  // opens the page.
  static constexpr const char* kPageSignIn = "UILogin/UILoginPage/window/btnLogin";
  static constexpr const char* kSettingButton = "top/btnSetting";

  // Null in any scene but the lobby, because the cast of the current scene fails. setting() and
  // withdrawal() pass that null on, and Shown() takes it as not shown.
  UILobby* uiLobby() {
    auto* lobby = dynamic_cast<Lobby*>(SceneBase::curScene());
    return lobby ? lobby->uiLobby.get() : nullptr;
  }
  UISetting* setting() { return uiLobby() ? uiLobby()->uiSetting.get() : nullptr; }
  UIWithdrawal* withdrawal() { return uiLobby() ? uiLobby()->uiWithdraw.get() : nullptr; }
  static SaveData* Save() { return Model::instance() ? Model::instance()->saveData() : nullptr; }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }

  bool SignInByEmail(const std::string& email, const std::string& password) {
    if (!Launch()) return false;
    // Comes after the launch and before the sign-in, so the mark is in place when the lobby opens.
    MarkMainTutorialSeen();
    // The chain stops at the first step that fails, so nothing is typed into a page that did not
    // open.
    if (!Tap(kSignInButton) || !TypeInto(kIdField, email) || !TypeInto(kPasswordField, password) ||
        !Tap(kPageSignIn))
      return false;
    // The scene name alone is not enough: the menu must exist and have finished its running
    // actions before a test starts tapping.
    return StepUntilReal([&] { return InScene("Lobby") && menu() && !menu()->isRunningActions(); });
  }
  // On failure it records whether the tap worked, whether the popup exists and which alert stood
  // in the way, which the returned false alone would not tell.
  bool OpenSettings() {
    const bool tapped = Tap(kSettingButton);
    if (!tapped || !Shown(setting()))
      ADD_FAILURE() << "tapped " << tapped << " settings " << (setting() != nullptr) << " alert " << AlertShown() << " "
                    << (AlertShown() ? AlertText() : "");
    return tapped && Shown(setting());
  }
  // Compares as raw bytes, so any change to the file shows whatever its format. A file that cannot
  // be opened gives an empty string.
  std::string PrefsBytes() const {
    std::ifstream in(prefsFile(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool SignInChoicesShown() { return Shown(Find(kGuestButton)); }
  void ExpectNothingHeld() { EXPECT_FALSE(OverlayUp()); }
  // After a member's sign-out the login scene offers the kinds used before.
  static bool LastLoginsOffered() {
    auto popups = UIPopup::openPopups();
    // The empty check has to come first, since back() on an empty list is undefined. Only the last
    // popup in the list is looked at.
    return !popups.empty() && dynamic_cast<UILastLogins*>(popups.back()) && Shown(popups.back());
  }
};

TEST_F(SettingsAccountTest, GuestSettingsActAtOnceAndAreSavedAtClose) {
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(OpenSettings());
  UISetting* s = setting();
  EXPECT_TRUE(Shown(s->goGuestSet.get())) << "the linking set";
  EXPECT_FALSE(Shown(s->btnWithdraw.get())) << "no withdrawal for a guest";
  EXPECT_FALSE(s->scvSetting->vertical()) << "a guest's list does not scroll";
  EXPECT_EQ(EventCount("OPEN_SETTING"), 1);

  // Dragging the music slider to its start silences the music at once.
  engine::GameObject* slider = s->prgBGM->gameObject();
  const engine::Vector2 centre = et::ScreenCenterOf(slider);
  // 2000 to the left is meant to go far past the slider's end, so the value must stop at 0 and not
  // fall below it.
  et::Drag(centre, {centre.x - 2000, centre.y});
  EXPECT_FLOAT_EQ(s->prgBGM->value(), 0.0f);
  EXPECT_FLOAT_EQ(SoundManager::instance()->bgmSource().volume(), 0.0f);
  // This is the record in memory; the file on disk is compared only around the closing below.
  EXPECT_FLOAT_EQ(Save()->option.bgmScale, 0.0f);

  // Push messages off: grey label, and the service no longer registers at start.
  ASSERT_TRUE(Tap(s->tglPush->gameObject()));
  EXPECT_FALSE(s->tglPush->isOn());
  EXPECT_EQ(s->tglPush->text(), Lt::text("PUSH_OFF"));
  EXPECT_EQ(s->tglPush->lbText()->color(), UISetting::UI_COLOR_GRAY);
  EXPECT_FALSE(push->tokenRegistrationOnInitEnabled());
  EXPECT_FALSE(Save()->isPushOn);

  // Read after all the changes and just before the closing, so that a difference comes from the
  // closing and not from the taps above.
  const std::string before = PrefsBytes();
  ASSERT_TRUE(Tap(s->btnClose->gameObject()));
  StepFramesReal(30);
  EXPECT_FALSE(Shown(s));
  EXPECT_NE(PrefsBytes(), before) << "closing writes the record";

  // The next run opens the settings on what was saved; the push service starts as its default.
  push->SetTokenRegistrationOnInitEnabled(true);
  ASSERT_TRUE(Relaunch());
  // Either scene will do, because what is checked is the loaded record and not where the start
  // leads.
  ASSERT_TRUE(StepUntilReal([&] { return SignInChoicesShown() || InScene("Lobby"); }));
  EXPECT_FLOAT_EQ(Save()->option.bgmScale, 0.0f);
  EXPECT_FALSE(Save()->isPushOn);
  EXPECT_FALSE(push->tokenRegistrationOnInitEnabled()) << "push messages stay off";
  ExpectNothingHeld();
}

// The channel page is a setting and the terms pages come from the server: only web pages open.
TEST_F(SettingsAccountTest, TheChannelAndTheSettingsTermsOpenOnlyWebPages) {
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(OpenSettings());
  // The upper-case entry shows that the scheme is matched without regard to case; mailto and file
  // addresses are well formed but are not web pages.
  const struct {
    const char* address;
    bool opens;
  } cases[] = {
      {"https://pf.example.com/_quendle", true},
      {"HTTP://PF.EXAMPLE.COM/", true},
      {"mailto:channel@example.com", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // The address changes while the settings stay open, so the button has to read it at the tap
    // and not keep the one from the opening.
    Settings::Set("kakao.channelUrl", c.address);
    // Cleared in every round, so the count is 1 or 0 for this address alone.
    engine::Application::ClearOpenedURLs();
    ASSERT_TRUE(Tap(setting()->btnChannelKakao->gameObject())) << c.address;
    EXPECT_EQ(engine::Application::openedURLs().size(), c.opens ? 1u : 0u) << c.address;
  }

  // The settings' own terms popup, as the linking opens it.
  auto* terms = dynamic_cast<UITerms*>(setting()->uiTerms.get());
  ASSERT_TRUE(terms);
  terms->Open([](JSONObject) {});
  for (const auto& c : cases) {
    Address::termsPlayUri = c.address;
    engine::Application::ClearOpenedURLs();
    ASSERT_TRUE(Tap(terms->btnUseTerms->gameObject())) << c.address;
    EXPECT_EQ(engine::Application::openedURLs().size(), c.opens ? 1u : 0u) << c.address;
  }
  ASSERT_TRUE(Tap(terms->btnClose->gameObject()));
  StepFramesReal(30);
  ExpectNothingHeld();
}

TEST_F(SettingsAccountTest, MemberSignsOutAndTheNextStartShowsTheChoices) {
  // The account is put straight into the backend, so the test can start at the sign-in without
  // going through the sign-up.
  server->accounts().AddEmailAccount("member@example.com", "pass-word-1", 1);
  ASSERT_TRUE(SignInByEmail("member@example.com", "pass-word-1"));
  ASSERT_TRUE(OpenSettings());
  EXPECT_TRUE(Shown(setting()->btnWithdraw.get()));
  EXPECT_FALSE(Shown(setting()->goGuestSet.get()));
  EXPECT_TRUE(setting()->scvSetting->vertical());

  ASSERT_TRUE(Tap(setting()->btnLogout->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }));
  EXPECT_EQ(Save()->loginType, LoginType::None);
  EXPECT_FALSE(Save()->authSession.isSession());

  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(StepUntilReal([] { return SignInChoicesShown() && LastLoginsOffered(); }));
  // The count covers the whole test, and the e-mail sign-in of the first run goes through LOGIN,
  // so 0 means that the second start did not try the old session.
  EXPECT_EQ(server->RequestCount("/" + Protocol::SESSION_LOGIN.packetId), 0u) << "no sign-in with an ended session";
  ExpectNothingHeld();
}

TEST_F(SettingsAccountTest, WithdrawalNeedsTheAgreementAndTheBackKeyOnItsAlertStillLeaves) {
  const std::string userNo = server->accounts().AddEmailAccount("leaver@example.com", "pass-word-2", 1);
  ASSERT_TRUE(SignInByEmail("leaver@example.com", "pass-word-2"));
  ASSERT_TRUE(OpenSettings());
  ASSERT_TRUE(Tap(setting()->btnWithdraw->gameObject()));
  UIWithdrawal* w = withdrawal();
  ASSERT_TRUE(Shown(w));

  ASSERT_TRUE(Tap(w->btnWithdraw->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 2));
  EXPECT_EQ(AlertText(), Lt::text("WITHDRAWAL_FAIL"));
  ASSERT_TRUE(TapAlertYes());
  // The alert alone would not prove the refusal, so the backend is asked whether the account still
  // exists.
  EXPECT_TRUE(server->accounts().FindByUserNo(userNo));

  ASSERT_TRUE(Tap(w->tglAgree->gameObject()));
  ASSERT_TRUE(Tap(w->btnWithdraw->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return AlertShown() && AlertText() == Lt::text("WITHDRAWAL_SUCCESS"); }));
  // The account is gone while the alert is still up, so however the alert is left, the app has to
  // go back to the login scene.
  EXPECT_FALSE(server->accounts().FindByUserNo(userNo));

  et::PressBack();
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }));
  EXPECT_FALSE(Model::instance()->userInfo());
  EXPECT_FALSE(Save()->authSession.isSession()) << "the session is not kept for the next start";

  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(StepUntilReal([] { return SignInChoicesShown() && LastLoginsOffered(); }));
  // Closes the last-logins popup, which is on top after the start, before the sign-in button is
  // tapped.
  et::PressBack();
  StepFramesReal(30);
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(TypeInto(kIdField, "leaver@example.com"));
  ASSERT_TRUE(TypeInto(kPasswordField, "pass-word-2"));
  // The first sign-in of this test is already counted, so the wait below looks for growth beyond
  // this value and not for a fixed number.
  const std::size_t signIns = server->RequestCount("/" + Protocol::LOGIN.packetId);
  ASSERT_TRUE(Tap(kPageSignIn));
  ASSERT_TRUE(StepUntilReal([&] { return server->RequestCount("/" + Protocol::LOGIN.packetId) > signIns && !OverlayUp(); }));
  // Gives a sign-in that went through by mistake time to change the scene; checked at once, the
  // login scene might merely not have been left yet.
  StepFramesReal(30);
  EXPECT_TRUE(InScene("Login")) << "the withdrawn account cannot sign in";
  EXPECT_FALSE(Model::instance()->userInfo());
  ExpectNothingHeld();
}

}  // namespace

/*
 * Plays account linking through the real screens: a guest or member signs in, taps a provider
 * button, and the desktop plugin records the request that the test then answers with a native
 * message. From there the client runs on by itself while the test steps frames, and the outcome is
 * read from the saved login type, the user number, the scene and the requests counted at the test
 * backend. The plugin, the inherited server and the Model singleton are the state shared between
 * test and client. Accounts and forced answers must be in place before the step that sends the
 * request they are meant for. Single flows come first, followed by tables of cases for the two
 * linking screens and for the unlink.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "account/UIJoinPage.h"
#include "account/UIKakaoCalenderEvent.h"
#include "account/UIRegister.h"
#include "account/UISetting.h"
#include "account/UITerms.h"
#include "app/LoginType.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/gui/InputField.h"
#include "engine/testing/UiInput.h"
#include "net/Protocol.h"
#include "net/packets/UserInfo.h"
#include "platform/DesktopNativePlugin.h"
#include "platform/NativeMessages.h"
#include "platform/NativePlugin.h"
#include "tests/e2e/GuestLobbyTest.h"
#include "ui/Lt.h"

namespace {

namespace et = engine::testing;

// A guest turns into a member inside the lobby, from the settings and from the register popup,
// and a member links Kakao from the event popup; the providers are played by the backend's
// stand-ins and the phone's plugin by the desktop plugin, answered as the phone would.
class AccountLinkingTest : public apptest::GuestLobbyTest {
 protected:
  // The base runs first and the plugin is installed after it, so the pointer kept here is the very
  // object the client calls; PluginAnswers depends on reading that object's recorded calls.
  void SetUp() override {
    GuestLobbyTest::SetUp();
    plugin = std::make_shared<platform::DesktopNativePlugin>();
    platform::NativePlugin::Install(plugin);
    platform::NativeMessages::Clear();
  }
  // The base is torn down while this test's plugin is still installed. A new one then takes its
  // place, because the installed plugin is global and would otherwise carry the recorded calls
  // into the next test.
  void TearDown() override {
    GuestLobbyTest::TearDown();
    platform::NativeMessages::Clear();
    platform::NativePlugin::Install(std::make_shared<platform::DesktopNativePlugin>());
  }

  // The cast gives null when the current scene is not the lobby, and the accessors below pass that
  // null on, so Shown(setting()) is simply false in the login scene. Each call looks the object up
  // again, which keeps them usable after a relaunch or a scene change.
  static Lobby* lobbyScene() { return dynamic_cast<Lobby*>(SceneBase::curScene()); }
  static UILobby* uiLobby() { return lobbyScene() ? lobbyScene()->uiLobby.get() : nullptr; }
  static UISetting* setting() { return uiLobby() ? uiLobby()->uiSetting.get() : nullptr; }
  static UIRegister* registerPopup() { return uiLobby() ? uiLobby()->uiRegister.get() : nullptr; }
  UIKakaoCalenderEvent* event() { return menu() ? menu()->uiKakaoEvent.get() : nullptr; }
  static SaveData* Save() { return Model::instance()->saveData(); }
  // An empty string means no user is signed in. Waits that compare the number with a member's
  // therefore stay false in the gap between the sign-out and the next sign-in.
  static std::string UserNo() { return Model::instance()->userInfo() ? Model::instance()->userInfo()->uid : ""; }
  // Tests the whole parent chain, so a button that is switched on inside a closed popup counts as
  // not shown, and so does null.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  std::size_t Requests(const Protocol& row) const { return server->RequestCount("/" + row.packetId); }

  // The plugin was asked for the sign-in and answers with this text.
  bool PluginAnswers(const char* method, const std::string& answer) {
    // Compares only the newest recorded call, and nothing here clears the record. The wait proves
    // that a request was made only for the first use of a method within a test.
    if (!StepUntilReal([&] { return !plugin->pluginMethods().empty() && plugin->pluginMethods().back() == method; }, 2))
      return false;
    // Naver and Kakao answers both arrive through this one target and callback. They differ in
    // their JSON: Naver's wraps a state and a code in result_data, Kakao's is the profile itself.
    platform::NativeMessages::Send("AOSManager", "OnComplete_SnsSignIn", answer);
    return true;
  }
  // Taps a Naver button and answers with the stand-in's grant for the member.
  bool NaverFrom(engine::Component* button) {
    auto grant = server->providers().NaverSignIn(kid);
    if (!button || !Tap(button->gameObject())) return false;
    return PluginAnswers("SignInWithNaver", R"({"result_code":"success","result_data":{"state":")" + grant.state +
                                                R"(","code":")" + grant.code + R"("}})");
  }
  // The terms popup of a linking screen opens and is agreed to.
  bool AgreeToTerms(UILinkAccount* screen) {
    // The terms popup belongs to the screen that runs the link, which need not be the one the
    // player tapped: after the event popup's Join it is the settings' popup, so setting() has to
    // be passed.
    auto* terms = dynamic_cast<UITerms*>(screen->uiTerms.get());
    if (!terms || !StepUntilReal([&] { return Shown(terms); }, 10)) return false;
    // Both agreements are ticked before Continue, and && stops at the first tap that fails.
    return Tap(terms->tglUse->gameObject()) && Tap(terms->tglPersonal->gameObject()) &&
           Tap(terms->btnContinue->gameObject());
  }
  using AppBackendTest::TypeInto;
  // Tapping gives the field the focus, then one backspace per byte of the old text is typed ahead
  // of the new text: a field holding "abc" gets three. The final comparison fails if the field
  // dropped or changed a character. The using-declaration above keeps the base's path-based
  // overload visible, which this one would otherwise hide.
  static bool TypeInto(UICInputField* field, const std::string& text) {
    if (!field || !Tap(field->gameObject())) return false;
    et::Type(std::string(field->text().size(), '\b') + text);
    return field->text() == text;
  }
  bool OpenSettings() { return Tap("top/btnSetting") && Shown(setting()); }
  // Only the id varies, and it is spliced in without escaping, so it must hold no quotes or
  // backslashes. The fixed name and e-mail are the strings the tests later search the log for.
  static std::string KakaoAnswer(const std::string& auid) {
    return R"({"nickname":"Bora","profile_image":"","name":"Kim Bora","email":"bora@kakao.example",)"
           R"("phone_number":"","auid":")" + auid + R"(","channel_yn":"Y","opt_term_yn":"N"})";
  }
  void ExpectNothingHeld() { EXPECT_FALSE(OverlayUp()); }

  std::shared_ptr<platform::DesktopNativePlugin> plugin;
  // The same id serves for the Naver grant and for accounts added to the backend beforehand, which
  // is what makes a pre-registered account match the sign-in.
  const devserver::Providers::Member kid{"nv-7001", "naver.linked@example.com", "Kid"};
};

TEST_F(AccountLinkingTest, AGuestLinksANewNaverAccountFromTheSettingsAndStaysInTheLobby) {
  ASSERT_TRUE(SignInAsGuest());
  // Kept only to be compared later: an equal pointer shows that the lobby was not loaded again.
  Lobby* before = lobbyScene();
  const std::string guestNo = UserNo();
  ASSERT_TRUE(Shown(menu()->goGuestTalkBox.get())) << "the guest's sign-up hint runs";
  ASSERT_TRUE(OpenSettings());
  ASSERT_TRUE(NaverFrom(setting()->btnNaverConn.get()));
  ASSERT_TRUE(AgreeToTerms(setting()));
  // The saved login type alone does not end the flow. Waiting also for the settings to close and
  // the overlay to go keeps the checks below from running halfway through it.
  ASSERT_TRUE(StepUntilReal([&] { return Save()->loginType == LoginType::Naver && !Shown(setting()) && !OverlayUp(); }));

  EXPECT_EQ(Requests(Protocol::UPDATE_ACCOUNT), 1u);
  EXPECT_EQ(Requests(Protocol::LOGIN), 0u) << "a new account is linked, not signed in to";
  EXPECT_EQ(EventCount("CHANGEOVER_SNS"), 1);
  EXPECT_EQ(lobbyScene(), before) << "the same lobby";
  EXPECT_EQ(UserNo(), guestNo) << "the guest account itself became the Naver account";
  EXPECT_FALSE(Shown(menu()->goGuestTalkBox.get())) << "the hint is gone";
  EXPECT_FALSE(Shown(uiLobby()->btnSignIn.get()));
  EXPECT_FALSE(Shown(registerPopup())) << "leaving guest mode leaves a hidden register popup hidden";
  EXPECT_EQ(server->accounts().FindByUserNo(guestNo)->kind, devserver::LoginKind::Naver);

  // The relaunch shows that the link was saved and not just held in memory: the new start has to
  // find the Naver session and come back to the same user number.
  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(StepUntilReal([] { return InScene("Lobby"); }, 20)) << "the saved session re-logs in";
  EXPECT_EQ(UserNo(), guestNo);
  EXPECT_EQ(Save()->loginType, LoginType::Naver);
  ExpectNothingHeld();
}

// A fresh guest picks a Naver account the backend knows: signed out and in again as that
// account without leaving the lobby; when that sign-in fails, no user is left and the login
// scene takes over.
TEST_F(AccountLinkingTest, AGuestPickingARegisteredAccountReLogsInWithinTheLobby) {
  // Registered before the provider is asked, so the client learns at once that the account exists.
  // That path shows no terms and sends no account update.
  const std::string memberNo = server->accounts().AddProviderAccount(devserver::LoginKind::Naver, kid.id, kid.email);
  ASSERT_TRUE(SignInAsGuest());
  Lobby* before = lobbyScene();
  ASSERT_NE(UserNo(), memberNo);
  ASSERT_TRUE(OpenSettings());
  ASSERT_TRUE(NaverFrom(setting()->btnNaverConn.get()));
  // The user number can change before the character has been loaded, so the wait also asks for an
  // avatar and for the overlay to be gone.
  ASSERT_TRUE(StepUntilReal([&] { return UserNo() == memberNo && !OverlayUp() && Model::instance()->curAvatar(); }, 20));
  StepFramesReal(10);
  EXPECT_EQ(lobbyScene(), before) << "the same lobby";
  EXPECT_EQ(Save()->loginType, LoginType::Naver);
  EXPECT_FALSE(Shown(uiLobby()->btnSignIn.get())) << "guest mode ended";
  EXPECT_FALSE(Shown(menu()->goGuestTalkBox.get()));
  EXPECT_EQ(Requests(Protocol::LOGOUT), 1u);
  EXPECT_EQ(Requests(Protocol::UPDATE_ACCOUNT), 0u);
  // The settings stay open and now show the member's set.
  ASSERT_TRUE(Shown(setting()));
  EXPECT_FALSE(Shown(setting()->goGuestSet.get()));
  EXPECT_TRUE(Shown(setting()->btnWithdraw.get()));
  EXPECT_TRUE(setting()->scvSetting->vertical());
  ExpectNothingHeld();
}

// The sign-in refused, or signed in but no character to play with: either way nothing is left
// to play with in the lobby, from the settings or from the register popup.
struct FailedReLoginCase {
  const char* name;
  // Points at a Protocol row; its packetId, with a slash in front, is the path that gets refused.
  const Protocol* failing;
  bool fromRegister;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the struct. Failures then show the case name and not the raw bytes.
void PrintTo(const FailedReLoginCase& c, std::ostream* os) { *os << c.name; }

class FailedReLoginTest : public AccountLinkingTest, public ::testing::WithParamInterface<FailedReLoginCase> {};

TEST_P(FailedReLoginTest, EndsInTheLoginSceneWithNoSignInLeft) {
  const FailedReLoginCase& c = GetParam();
  server->accounts().AddProviderAccount(devserver::LoginKind::Naver, kid.id, kid.email);
  ASSERT_TRUE(SignInAsGuest());
  // Set only after the guest has signed in, so the refusal meets the re-login and not the guest's
  // own way into the lobby.
  server->AnswerResultCode(1, "", "/" + c.failing->packetId);
  if (c.fromRegister) {
    ASSERT_TRUE(Tap("top/btnSignIn"));
    ASSERT_TRUE(NaverFrom(registerPopup()->btnNaver.get()));
  } else {
    ASSERT_TRUE(OpenSettings());
    ASSERT_TRUE(NaverFrom(setting()->btnNaverConn.get()));
  }
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }, 20));
  // In the character-list cases the LOGIN itself went through, so this also checks that the user
  // it brought in was dropped again.
  EXPECT_FALSE(Model::instance()->userInfo()) << "signed out, and no sign-in is left half done";
  EXPECT_FALSE(Model::instance()->curAvatar());
  EXPECT_EQ(Requests(Protocol::LOGOUT), 1u);
  StepFramesReal(30);
  // The failure may leave alerts over the login scene. They are closed one by one, with frames in
  // between for the next to open, before the overlay is checked.
  while (AlertShown()) {
    ASSERT_TRUE(TapAlertYes());
    StepFramesReal(30);
  }
  ExpectNothingHeld();
}

const FailedReLoginCase kFailedReLoginCases[] = {
    {"SignInRefusedSettings", &Protocol::LOGIN, false},
    {"CharacterListRefusedSettings", &Protocol::GET_CHAR_LIST, false},
    {"CharacterListRefusedRegister", &Protocol::GET_CHAR_LIST, true},
};
// The case name becomes part of the test name, so it must be unique within its table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FailedReLoginTest, ::testing::ValuesIn(kFailedReLoginCases),
                         [](const ::testing::TestParamInfo<FailedReLoginCase>& info) { return std::string(info.param.name); });

// The register popup's re-login found no account after the sign-out and asks for the terms;
// closing them leaves no user, so the login scene takes over.
TEST_F(AccountLinkingTest, TheRegisterPopupsTermsClosedAfterTheSignOutEndInTheLoginScene) {
  // A Google account holding the same id makes the check report the id as registered, so the guest
  // is signed out; the Naver sign-in that follows then finds no account of its own.
  server->accounts().AddProviderAccount(devserver::LoginKind::Google, kid.id, "google.kid@example.com");
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(Tap("top/btnSignIn"));
  ASSERT_TRUE(NaverFrom(registerPopup()->btnNaver.get()));
  auto* terms = dynamic_cast<UITerms*>(registerPopup()->uiTerms.get());
  ASSERT_TRUE(StepUntilReal([&] { return Shown(terms) && !OverlayUp(); }, 10));
  EXPECT_FALSE(Model::instance()->userInfo()) << "signed out before the sign-in found nothing";
  EXPECT_TRUE(InScene("Lobby"));
  ASSERT_TRUE(Tap(terms->btnClose->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }, 10));
  // Closing the terms must not create an account. The frames stepped next give a late popup or
  // overlay time to appear before the last check.
  EXPECT_EQ(Requests(Protocol::REGISTER), 0u);
  StepFramesReal(30);
  ExpectNothingHeld();
}

TEST_F(AccountLinkingTest, TheRegisterPopupSignsInOnlyWithTheAgreementAndLinksAnEmailAccount) {
  ASSERT_TRUE(SignInAsGuest());
  ASSERT_TRUE(Tap("top/btnSignIn"));
  UIRegister* reg = registerPopup();
  ASSERT_TRUE(Shown(reg));
  EXPECT_EQ(reg->curState(), UIRegister::PopupState::SignUp);
  EXPECT_EQ(reg->lbTitle->text(), Lt::text("SIGN_UP_V2"));

  // E-mail linking: the wizard turns the guest into the e-mail account, then the popup closes.
  const std::string guestNo = UserNo();
  ASSERT_TRUE(Tap(reg->btnEmail->gameObject()));
  auto* join = dynamic_cast<UIJoinPage*>(reg->uiJoinPage.get());
  ASSERT_TRUE(Shown(join));
  ASSERT_TRUE(TypeInto(join->inpId.get(), "linked.kid@example.com"));
  ASSERT_TRUE(TypeInto(join->inpPw.get(), "linked-pass-1"));
  ASSERT_TRUE(TypeInto(join->inpPwConf.get(), "linked-pass-1"));
  ASSERT_TRUE(TypeInto(join->inpPhone.get(), "01012345678"));
  // One Next button serves both pages of the wizard: the first tap leaves the filled-in form, the
  // second, after the agreement is ticked, finishes it.
  ASSERT_TRUE(Tap(join->btnNext->gameObject()));
  ASSERT_TRUE(Tap(join->tglAllAgree->gameObject()));
  ASSERT_TRUE(Tap(join->btnNext->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return !Shown(reg) && !Shown(join) && !OverlayUp(); }, 20));
  EXPECT_EQ(Save()->loginType, LoginType::Email);
  // The number is unchanged because the e-mail is attached to the guest's own account; no second
  // account takes over.
  EXPECT_EQ(UserNo(), guestNo);
  EXPECT_FALSE(Shown(uiLobby()->btnSignIn.get())) << "guest mode ended";
  EXPECT_FALSE(Shown(menu()->goGuestTalkBox.get()));
  EXPECT_TRUE(InScene("Lobby"));
  ExpectNothingHeld();
}

TEST_F(AccountLinkingTest, TheRegisterPopupGoesToTheLoginSceneOnlyWithTheAgreementOn) {
  ASSERT_TRUE(SignInAsGuest());
  const std::string guestNo = UserNo();
  ASSERT_TRUE(Tap("top/btnSignIn"));
  UIRegister* reg = registerPopup();
  ASSERT_TRUE(Tap(reg->btnAlreadyExist->gameObject()));
  EXPECT_EQ(reg->curState(), UIRegister::PopupState::Confirmation);
  EXPECT_EQ(reg->lbTitle->text(), Lt::text("LB_CONFIRMATION"));
  EXPECT_TRUE(Shown(reg->goTip.get()));
  EXPECT_FALSE(Shown(reg->goSignUp.get()));

  ASSERT_TRUE(Tap(reg->btnSignIn->gameObject()));
  // A scene change would need some frames to show, so the test steps on before it concludes that
  // the tap did nothing.
  StepFramesReal(20);
  EXPECT_TRUE(InScene("Lobby")) << "no sign-in without the agreement";
  EXPECT_EQ(reg->curState(), UIRegister::PopupState::Confirmation);

  ASSERT_TRUE(Tap(reg->btnCancel->gameObject()));
  EXPECT_EQ(reg->curState(), UIRegister::PopupState::SignUp);
  ASSERT_TRUE(Tap(reg->btnAlreadyExist->gameObject()));
  // The toggle has not been touched so far, so this single tap turns it on.
  ASSERT_TRUE(Tap(reg->tglAgree->gameObject()));
  ASSERT_TRUE(Tap(reg->btnSignIn->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }));
  EXPECT_EQ(UserNo(), guestNo) << "the guest is still held for the login scene's warning";
  EXPECT_EQ(Requests(Protocol::LOGOUT), 0u);
  ExpectNothingHeld();
}

// In Korea while the event runs: the popup at start-up, "don't show today" for a whole day,
// Join linking Kakao, then the unlink back to the e-mail account.
TEST_F(AccountLinkingTest, TheKakaoEventOpensLinksKakaoAndTheUnlinkGivesTheEmailSignInBack) {
  // Set before the launch because the popup opens during start-up. The period has to cover the
  // test clock, including the 25 hours it is moved on below.
  server->SetKakaoEventPeriod("2026-12-01 00:00:00.000", "2027-01-31 00:00:00.000");
  const std::string memberNo = server->accounts().AddEmailAccount("event.kid@example.com", "event-pass-1", 1);
  ASSERT_TRUE(server->SetKakaoSync(memberNo, "Y"));
  // Used for the first sign-in and again after the unlink. It expects the login scene's first view
  // with nothing lying over it.
  auto signInByEmail = [&] {
    return Tap("UILogin/goBeforeLogin/btnLogin") && TypeInto("UILogin/UILoginPage/window/inpId", "event.kid@example.com") &&
           TypeInto("UILogin/UILoginPage/window/inpPW", "event-pass-1") && Tap("UILogin/UILoginPage/window/btnLogin");
  };
  ASSERT_TRUE(Launch());
  MarkMainTutorialSeen();
  ASSERT_TRUE(signInByEmail());
  ASSERT_TRUE(StepUntilReal([&] { return InScene("Lobby") && Shown(event()); }, 20)) << "the popup opens at start-up";
  EXPECT_EQ(event()->state(), UIKakaoCalenderEvent::State::Main);
  EXPECT_TRUE(Shown(uiLobby()->btnKakaoSync.get())) << "a member offered the sync";
  // Ticking the toggle closes the popup by itself, so no close button is tapped. The menu's
  // start-up actions must also have ended before the relaunch.
  ASSERT_TRUE(Tap(event()->tglDontShow->gameObject()));
  ASSERT_TRUE(StepUntilReal([&] { return !Shown(event()) && !menu()->isRunningActions(); }));

  // The pause runs for 24 hours from the tick and not until midnight: at 23 hours the date has
  // usually changed already and the popup must still stay away. The two further hours make 25, and
  // it opens again.
  clock_->Advance(engine::TimeSpan::FromHours(23));
  ASSERT_TRUE(Relaunch());
  // The check below expects something not to be there, so it means nothing until the lobby has
  // finished starting up.
  ASSERT_TRUE(ReachLobbyReady());
  EXPECT_FALSE(Shown(event())) << "23 hours later";

  clock_->Advance(engine::TimeSpan::FromHours(2));
  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(StepUntilReal([&] { return InScene("Lobby") && Shown(event()); }, 20)) << "25 hours later";
  EXPECT_EQ(event()->state(), UIKakaoCalenderEvent::State::Main);

  // Join: the settings' Kakao linking runs while the settings are closed.
  ASSERT_TRUE(Tap(event()->btnJoin->gameObject()));
  ASSERT_TRUE(PluginAnswers("SignInWithKakao", KakaoAnswer("kakao-8801")));
  ASSERT_TRUE(AgreeToTerms(setting())) << "the terms lie above the event popup";
  ASSERT_TRUE(StepUntilReal([&] { return Save()->loginType == LoginType::Kakao && !OverlayUp(); }, 20));
  EXPECT_TRUE(Shown(event()));
  EXPECT_EQ(event()->state(), UIKakaoCalenderEvent::State::Result);
  EXPECT_EQ(event()->lbTitle->text(), Lt::text("KAKAO_EVENT_SUCCESS"));
  EXPECT_EQ(server->accounts().FindByUserNo(memberNo)->auid, "kakao-8801");
  // Looks for the id, name and e-mail from the plugin's answer anywhere in a line, so a profile
  // value inside a longer message is caught as well.
  for (const auto& line : log_->lines())
    for (const char* profile : {"kakao-8801", "Kim Bora", "bora@kakao.example"})
      EXPECT_EQ(line.text.find(profile), std::string::npos) << "the Kakao profile reached the log: " << line.text;
  ASSERT_TRUE(Tap(event()->btnClose->gameObject()));
  StepFramesReal(30);

  // Synced: the settings offer the unlink, which ends in the login scene.
  ASSERT_TRUE(OpenSettings());
  // The button is waited for, since it appears only once the sync has been reported to the client,
  // not as soon as the settings open.
  ASSERT_TRUE(StepUntilReal([&] { return Shown(setting()->btnUnlinkKakao.get()); }));
  ASSERT_TRUE(Tap(setting()->btnUnlinkKakao->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }, 20));
  EXPECT_FALSE(Model::instance()->userInfo());
  EXPECT_EQ(server->accounts().FindByUserNo(memberNo)->kind, devserver::LoginKind::Email);

  // The e-mail sign-in works again.
  StepFramesReal(30);
  // Popups may still lie over the login scene and would take the taps of the sign-in. Back closes
  // them one at a time, with frames for each to go.
  while (!UIPopup::openPopups().empty()) {
    et::PressBack();
    StepFramesReal(30);
  }
  ASSERT_TRUE(signInByEmail());
  ASSERT_TRUE(StepUntilReal([] { return InScene("Lobby"); }, 20));
  EXPECT_EQ(UserNo(), memberNo);
  EXPECT_EQ(Save()->loginType, LoginType::Email);
  StepFramesReal(30);
  // Whether the event popup opens here is left open; if it does, it is closed before the overlay
  // check.
  if (Shown(event())) ASSERT_TRUE(Tap(event()->btnClose->gameObject()));
  StepFramesReal(30);
  ExpectNothingHeld();
}

// --- The two linking screens' outcomes, one table.

enum class Screen { Settings, Register };
enum class Outcome {
  Linked,      // the guest account itself became the provider's
  Member,      // signed in again as the account the backend knew
  NewMember,   // registered after the sign-in found nothing, then signed in
  StillGuest,  // ended on the error alert, the guest still signed in
  LoginScene,  // signed out and the sign-in failed: the login scene takes over
};
enum class Setup {
  Nothing,
  AccountBefore,        // the provider account is registered before the check
  AccountAfterCheck,    // it appears while the terms are open: the update finds it (105, 107)
  OtherProviderHasId,   // another provider's account has the id: registered, but no sign-in
  UpdateFails,          // the update answers another code
};
struct LinkCase {
  const char* name;
  Screen screen;
  // False means Naver.
  bool kakao;
  Setup setup;
  // Whether the terms popup is expected. False is not checked directly, but in the rows that use
  // it terms that did open would hold the flow up, and the wait for the outcome would time out.
  bool terms;
  Outcome outcome;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkOutcomeTest : public AccountLinkingTest, public ::testing::WithParamInterface<LinkCase> {
 protected:
  // Both screens derive from UILinkAccount, so the test body can reach uiTerms without knowing
  // which screen it runs on.
  UILinkAccount* screen() {
    if (GetParam().screen == Screen::Settings) return setting();
    return registerPopup();
  }
  bool OpenScreen() {
    if (GetParam().screen == Screen::Settings) return OpenSettings();
    return Tap("top/btnSignIn") && Shown(registerPopup());
  }
  engine::Component* ProviderButton() {
    const bool kakao = GetParam().kakao;
    // The cast gives both branches of the conditional one type, as the two buttons need not be of
    // the same class.
    if (GetParam().screen == Screen::Settings)
      return kakao ? setting()->btnKakaoConn.get() : static_cast<engine::Component*>(setting()->btnNaverConn.get());
    return kakao ? registerPopup()->btnKakaoConn.get() : static_cast<engine::Component*>(registerPopup()->btnNaver.get());
  }
  // The id must be the one the provider answers with later: kKakaoId goes into KakaoAnswer, kid.id
  // into the Naver grant. Returns the new account's user number.
  std::string AddAccount() {
    const bool kakao = GetParam().kakao;
    // A Kakao account's e-mail is the one its Kakao profile gave.
    return server->accounts().AddProviderAccount(kakao ? devserver::LoginKind::Kakao : devserver::LoginKind::Naver,
                                                 kakao ? kKakaoId : kid.id, kakao ? kKakaoEmail : kid.email);
  }
  static constexpr const char* kKakaoId = "kakao-5150";
  // Has to match the e-mail written in KakaoAnswer, both for the account and for the log search.
  static constexpr const char* kKakaoEmail = "bora@kakao.example";
};

TEST_P(LinkOutcomeTest, EndsAsTheTableSays) {
  const LinkCase& c = GetParam();
  ASSERT_TRUE(SignInAsGuest());
  const std::string guestNo = UserNo();
  // Stays empty unless the setup adds an account. The Member outcome compares against it, so a
  // Member row needs AccountBefore or AccountAfterCheck.
  std::string memberNo;
  if (c.setup == Setup::AccountBefore) memberNo = AddAccount();
  if (c.setup == Setup::OtherProviderHasId)
    server->accounts().AddProviderAccount(devserver::LoginKind::Google, kid.id, "google.kid@example.com");
  // 106 is neither 105 nor 107, the two codes that mean the account already exists, so the client
  // has to end on its error alert.
  if (c.setup == Setup::UpdateFails) server->AnswerResultCode(106, "", "/" + Protocol::UPDATE_ACCOUNT.packetId);

  ASSERT_TRUE(OpenScreen());
  if (c.kakao) {
    ASSERT_TRUE(Tap(ProviderButton()->gameObject()));
    ASSERT_TRUE(PluginAnswers("SignInWithKakao", KakaoAnswer(kKakaoId)));
  } else {
    ASSERT_TRUE(NaverFrom(ProviderButton()));
  }
  if (c.terms) {
    auto* terms = dynamic_cast<UITerms*>(screen()->uiTerms.get());
    ASSERT_TRUE(StepUntilReal([&] { return Shown(terms); }, 10)) << "the terms come first";
    // The open terms show that the check is over and found nothing. An account added now is first
    // met by the update, which is how the 105 and 107 rows come about.
    if (c.setup == Setup::AccountAfterCheck) memberNo = AddAccount();
    ASSERT_TRUE(AgreeToTerms(screen()));
  }

  const LoginType type = c.kakao ? LoginType::Kakao : LoginType::Naver;
  // Says when the expected outcome has been reached. It is evaluated anew on every step, so it
  // reads the model and the screens afresh each time.
  auto settled = [&] {
    Model* model = Model::instance();
    switch (c.outcome) {
      case Outcome::Linked: return Save()->loginType == type && !Shown(screen());
      case Outcome::Member: return UserNo() == memberNo && model->curAvatar() && !Shown(uiLobby()->btnSignIn.get());
      // The new account's number cannot be known beforehand, so any number that is neither empty
      // nor the guest's is accepted.
      case Outcome::NewMember:
        return !UserNo().empty() && UserNo() != guestNo && model->curAvatar() && !Shown(uiLobby()->btnSignIn.get());
      case Outcome::StillGuest: return AlertShown();
      case Outcome::LoginScene: return InScene("Login");
    }
    return false;
  };
  ASSERT_TRUE(StepUntilReal([&] { return settled() && !OverlayUp(); }, 20));
  StepFramesReal(10);

  switch (c.outcome) {
    case Outcome::Linked:
      EXPECT_EQ(UserNo(), guestNo);
      EXPECT_EQ(EventCount("CHANGEOVER_SNS"), 1);
      EXPECT_EQ(Requests(Protocol::LOGIN), 0u);
      EXPECT_FALSE(Shown(uiLobby()->btnSignIn.get())) << "guest mode ended";
      break;
    case Outcome::Member:
    case Outcome::NewMember:
      EXPECT_EQ(Save()->loginType, type);
      EXPECT_EQ(Requests(Protocol::LOGOUT), 1u) << "the guest was signed out first";
      // The event belongs to a link of the guest's own account; signing in again as another
      // account must not report it.
      EXPECT_EQ(EventCount("CHANGEOVER_SNS"), 0);
      EXPECT_TRUE(InScene("Lobby"));
      break;
    case Outcome::StillGuest:
      EXPECT_EQ(UserNo(), guestNo);
      EXPECT_EQ(Save()->loginType, LoginType::Guest);
      EXPECT_TRUE(Shown(screen())) << "the screen stays for another try";
      break;
    case Outcome::LoginScene:
      EXPECT_FALSE(Model::instance()->userInfo());
      break;
  }
  // Covers three of the four Kakao rows that end as Member: both settings rows, and the register
  // row where the update found the account. The register popup's re-login to an account known
  // beforehand is left out, and nothing is asserted about the event popup there.
  if (c.kakao && c.outcome == Outcome::Member && (c.setup == Setup::AccountAfterCheck || c.screen == Screen::Settings)) {
    // A Kakao account that exists already: the event popup says the link failed.
    ASSERT_TRUE(Shown(event()));
    EXPECT_EQ(event()->lbTitle->text(), Lt::text("KAKAO_EVENT_FAIL"));
  }
  if (c.kakao)
    for (const auto& line : log_->lines())
      for (const char* profile : {kKakaoId, "Kim Bora", kKakaoEmail})
        EXPECT_EQ(line.text.find(profile), std::string::npos) << "the Kakao profile reached the log: " << line.text;
  StepFramesReal(30);
  // StillGuest ends with its alert open, and other outcomes may leave one too; they have to be
  // closed before the overlay check.
  while (AlertShown()) {
    ASSERT_TRUE(TapAlertYes());
    StepFramesReal(30);
  }
  ExpectNothingHeld();
}

// Taking SettingsUpdate105 through the test: the check finds nothing, the terms open, the account
// is added, the update answers 105, the guest is signed out and the member signed in, all within
// the lobby.
const LinkCase kLinkCases[] = {
    {"SettingsNewAccountUpdate0", Screen::Settings, false, Setup::Nothing, true, Outcome::Linked},
    {"RegisterNewAccountUpdate0", Screen::Register, false, Setup::Nothing, true, Outcome::Linked},
    {"SettingsKakaoUpdate0", Screen::Settings, true, Setup::Nothing, true, Outcome::Linked},
    {"RegisterKakaoUpdate0", Screen::Register, true, Setup::Nothing, true, Outcome::Linked},
    {"SettingsUpdate105", Screen::Settings, false, Setup::AccountAfterCheck, true, Outcome::Member},
    {"RegisterUpdate105", Screen::Register, false, Setup::AccountAfterCheck, true, Outcome::Member},
    {"SettingsKakaoUpdate107", Screen::Settings, true, Setup::AccountAfterCheck, true, Outcome::Member},
    {"RegisterKakaoUpdate107", Screen::Register, true, Setup::AccountAfterCheck, true, Outcome::Member},
    {"SettingsUpdateOtherCode", Screen::Settings, false, Setup::UpdateFails, true, Outcome::StillGuest},
    {"RegisterUpdateOtherCode", Screen::Register, false, Setup::UpdateFails, true, Outcome::StillGuest},
    {"SettingsRegisteredReLogin0", Screen::Settings, false, Setup::AccountBefore, false, Outcome::Member},
    {"RegisterRegisteredReLogin0", Screen::Register, false, Setup::AccountBefore, false, Outcome::Member},
    {"SettingsRegisteredKakaoReLogin0", Screen::Settings, true, Setup::AccountBefore, false, Outcome::Member},
    {"RegisterRegisteredKakaoReLogin0", Screen::Register, true, Setup::AccountBefore, false, Outcome::Member},
    // The settings' re-login ends on 50; the register popup's registers the account then.
    {"SettingsReLogin50", Screen::Settings, false, Setup::OtherProviderHasId, false, Outcome::LoginScene},
    {"RegisterReLogin50", Screen::Register, false, Setup::OtherProviderHasId, true, Outcome::NewMember},
};
INSTANTIATE_TEST_SUITE_P(Cases, LinkOutcomeTest, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// --- The Kakao unlink: unlink, then rollback, then sign-out; each step only after a 1000.

struct UnlinkCase {
  const char* name;
  const char* failingPath;  // answers 2000; none: every step goes through
  // Counts requests that arrived, whatever their answer: a refused rollback is still 1, and 0
  // means the step was not reached.
  std::size_t rollbacks;
  bool signedOut;
};
void PrintTo(const UnlinkCase& c, std::ostream* os) { *os << c.name; }

class UnlinkSequenceTest : public AccountLinkingTest, public ::testing::WithParamInterface<UnlinkCase> {};

TEST_P(UnlinkSequenceTest, GoesOnOnlyAfterEachStepSucceeds) {
  const UnlinkCase& c = GetParam();
  const std::string memberNo = server->accounts().AddEmailAccount("sync.kid@example.com", "sync-pass-1", 1);
  // This is what offers the sync to the e-mail member and so makes the button tapped below appear.
  ASSERT_TRUE(server->SetKakaoSync(memberNo, "Y"));
  ASSERT_TRUE(SignInAsMember("sync.kid@example.com", "sync-pass-1"));

  // The member's sync button links Kakao; the book list then reports the sync.
  ASSERT_TRUE(Tap(uiLobby()->btnKakaoSync->gameObject()));
  ASSERT_TRUE(PluginAnswers("SignInWithKakao", KakaoAnswer("kakao-6060")));
  // The lobby's sync button runs the settings' link as well, so the terms are found under
  // setting() although the settings are closed.
  ASSERT_TRUE(AgreeToTerms(setting()));
  ASSERT_TRUE(StepUntilReal([&] { return Save()->loginType == LoginType::Kakao && !OverlayUp(); }, 20));
  if (Shown(event())) ASSERT_TRUE(Tap(event()->btnClose->gameObject()));
  StepFramesReal(30);
  ASSERT_TRUE(OpenSettings());
  ASSERT_TRUE(StepUntilReal([&] { return Shown(setting()->btnUnlinkKakao.get()); }));

  // Set only now, so that the linking above runs undisturbed and the refusal meets the unlink
  // alone.
  if (c.failingPath) server->AnswerResultCode(2000, "", c.failingPath);
  ASSERT_TRUE(Tap(setting()->btnUnlinkKakao->gameObject()));
  if (c.signedOut) {
    ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }, 20));
    EXPECT_FALSE(Model::instance()->userInfo());
  } else {
    ASSERT_TRUE(StepUntilReal([] { return AlertShown() && !OverlayUp(); }, 20)) << "the second host's alert";
    // The alert alone does not prove that the flow stopped. These frames let a sign-out or scene
    // change that wrongly followed show itself.
    StepFramesReal(20);
    EXPECT_TRUE(InScene("Lobby"));
    EXPECT_EQ(UserNo(), memberNo) << "still signed in";
  }
  // Exactly one request, also when it is refused: the unlink is not repeated.
  EXPECT_EQ(server->RequestCount("/asp/User/UserKaKaoUnLink"), 1u);
  EXPECT_EQ(server->RequestCount("/asp/User/RollbackAccount"), c.rollbacks);
  EXPECT_EQ(Requests(Protocol::LOGOUT), c.signedOut ? 1u : 0u);
  while (AlertShown()) {
    ASSERT_TRUE(TapAlertYes());
    StepFramesReal(30);
  }
  ExpectNothingHeld();
}

// Unlink, rollback and logout requests come to 1, 0, 0 for the first row, 1, 1, 0 for the second
// and 1, 1, 1 for the last.
const UnlinkCase kUnlinkCases[] = {
    {"UnlinkRefused", "/asp/User/UserKaKaoUnLink", 0, false},
    // Kept as it is: the Kakao side is unlinked and the account stays signed in, no retry.
    {"RollbackRefused", "/asp/User/RollbackAccount", 1, false},
    {"BothGoThrough", nullptr, 1, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, UnlinkSequenceTest, ::testing::ValuesIn(kUnlinkCases),
                         [](const ::testing::TestParamInfo<UnlinkCase>& info) { return std::string(info.param.name); });

}  // namespace

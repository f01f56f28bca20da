/*
 * Runs the login scene against a development server and checks what each way of signing in sends,
 * shows and saves. The tests drive the interface through object paths, then compare the server's
 * request counts and last fields with what Model and SaveData hold. Fakes replace the provider's
 * screen, the terms popup and the sign-up wizard, so a test decides when and how they answer.
 * Replies and scene changes take several frames, so a test steps frames until a condition holds
 * before it checks. Order matters for the fakes: the driver goes in before a provider button is
 * tapped, the popups once the login scene is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "account/Avatar.h"
#include "account/Login.h"
#include "account/SignInDriver.h"
#include "account/UILastLogins.h"
#include "account/UILogin.h"
#include "account/UIJoinPageBase.h"
#include "account/UILoginPage.h"
#include "account/UITermsBase.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneLoader.h"
#include "devserver/CallReply.h"
#include "devserver/FormFields.h"
#include "engine/device/Application.h"
#include "engine/gui/RectTransform.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "net/Address.h"
#include "net/Protocol.h"
#include "net/packets/UserInfo.h"
#include "tests/support/AppBackendTest.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

namespace {

// The provider side of a social sign-in: reports at once what the test set, as the platform
// would after the provider's own screen.
class FakeSignIn : public SignInDriver {
  ENGINE_COMPONENT(FakeSignIn)
 public:
  // The answers are static because the driver is created through SignInDriver::Load, after the
  // test has already chosen them. Statics outlive a test, so SetUp calls Reset to keep one test's
  // answers out of the next.
  static inline std::string uid;
  static inline std::string email;
  // nickname, profile_image, name, email, phone_number, auid, channel_yn, opt_term_yn
  static inline std::vector<std::string> kakao;
  static inline std::vector<LoginType> started;
  // The learner leaves the Kakao screen without signing in: nothing is reported.
  static inline bool kakaoCancelled = false;
  static inline int signInAdds = 0;
  static inline int kakaoAdds = 0;

  static void Reset() {
    uid.clear();
    email.clear();
    // KakaoSignIn reads indexes 0 to 7 without looking at the size, so there must be eight entries
    // here and in any list a test assigns.
    kakao.assign(8, "");
    started.clear();
    kakaoCancelled = false;
    signInAdds = kakaoAdds = 0;
  }

  bool HasSignInHandler() const override { return static_cast<bool>(onSignIn_); }
  bool HasKakaoSignInHandler() const override { return static_cast<bool>(onKakao_); }
  // Counts as well as stores: signInAdds and kakaoAdds let a test see that the page adds its
  // handler once to a driver it keeps, however often a provider button is tapped.
  void AddSignInHandler(SignInCompleteDelegate handler) override {
    ++signInAdds;
    onSignIn_ = std::move(handler);
  }
  void AddKakaoSignInHandler(SignInKakaoCompleteDelegate handler) override {
    ++kakaoAdds;
    onKakao_ = std::move(handler);
  }
  void NaverSignIn() override { Report(LoginType::Naver); }
  void FacebookSignIn() override { Report(LoginType::FaceBook); }
  void GoogleSignIn() override { Report(LoginType::Google); }
  void AppleSignIn() override { Report(LoginType::Apple); }
  void KakaoSignIn() override {
    // Recorded before the cancel check, so a test can tell that Kakao was reached even though
    // nothing came back.
    started.push_back(LoginType::Kakao);
    if (onKakao_ && !kakaoCancelled) onKakao_(kakao[0], kakao[1], kakao[2], kakao[3], kakao[4], kakao[5], kakao[6], kakao[7]);
  }

 private:
  // Shared by the four providers that report a uid and an e-mail; Kakao has its own handler with
  // eight values. The handler runs inside the tap itself, so the request that follows may already
  // be under way when Tap returns.
  void Report(LoginType type) {
    started.push_back(type);
    if (onSignIn_) onSignIn_(uid, email, type);
  }

  SignInCompleteDelegate onSignIn_;
  SignInKakaoCompleteDelegate onKakao_;
};

// A terms popup the test answers.
class FakeTerms : public UITermsBase {
  ENGINE_COMPONENT(FakeTerms)
 public:
  using UITermsBase::Open;
  // The handler is kept until Agree or Close. Close drops it, so a popup closed without agreement
  // never calls back.
  void Open(AgreeHandler onAgree) override {
    handler_ = std::move(onAgree);
    UIPopup::Open();
  }
  void Close() override {
    handler_ = nullptr;
    UIPopup::Close();
  }
  void Agree() {
    JSONObject terms = *JSONObject::Parse(R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1})");
    // Emptied before the call, because a handler that closes the popup would otherwise destroy the
    // function object while it is still running. It also keeps one agreement from being reported
    // twice.
    AgreeHandler handler = std::exchange(handler_, nullptr);
    if (handler) handler(terms);
    Close();
  }
  bool isOpen() const { return gameObject()->activeInHierarchy(); }

 private:
  AgreeHandler handler_;
};

// A sign-up wizard that finishes when the test says so.
class FakeJoinPage : public UIJoinPageBase {
  ENGINE_COMPONENT(FakeJoinPage)
 public:
  void SetData(SuccessHandler onSuccess) override { onSuccess_ = std::move(onSuccess); }
  // Only reports; it neither registers an account nor closes the page. A test that expects a
  // sign-in afterwards has to create the account on the server itself, and passes true for
  // isLinkAccount when the held guest is the one that was linked.
  void Finish(bool isLinkAccount, const std::string& id, const std::string& pw) {
    if (onSuccess_) onSuccess_(isLinkAccount, id, pw);
  }
  bool isOpen() const { return gameObject()->activeInHierarchy(); }

 private:
  SuccessHandler onSuccess_;
};

class LoginSceneTest : public apptest::AppBackendTest {
 protected:
  static constexpr const char* kGuestButton = "UILogin/goBeforeLogin/btnGuestLogin";
  static constexpr const char* kSignInButton = "UILogin/goBeforeLogin/btnLogin";
  static constexpr const char* kPage = "UILogin/UILoginPage";
  static constexpr const char* kIdField = "UILogin/UILoginPage/window/inpId";
  static constexpr const char* kPasswordField = "UILogin/UILoginPage/window/inpPW";
  static constexpr const char* kPageSignIn = "UILogin/UILoginPage/window/btnLogin";
  static constexpr const char* kLastLogins = "UILogin/UILastLogins";

  void SetUp() override {
    AppBackendTest::SetUp();
    FakeSignIn::Reset();
  }

  // The save record a previous run left.
  // Changes the stored record, and the running app's own copy too, which it saves again
  // whenever it changes (a cover's version, say).
  static void Saved(const std::function<void(SaveData&)>& fill) {
    if (Model* model = Model::instance(); model && model->saveData()) {
      fill(*model->saveData());
      model->saveData()->Save();
      return;
    }
    SaveData saveData;
    fill(saveData);
    saveData.Save();
  }

  std::size_t Requests(const Protocol& row) const { return server->RequestCount("/" + row.packetId); }
  std::string LastField(const Protocol& row, const std::string& key) const {
    auto request = server->LastRequest("/" + row.packetId);
    // A request that was never sent gives a text of its own, so a comparison with an expected
    // field fails with a clear message and cannot match an empty field by chance.
    return request ? request->fields.Get(key) : "<no request>";
  }

  // Null when the page is not found. UseFakeTerms and UseFakeJoinPage use the result unchecked, so
  // they may be called only while the login scene is loaded.
  static UILoginPage* page() {
    engine::GameObject* go = Find(kPage);
    return go ? go->GetComponent<UILoginPage>() : nullptr;
  }
  // False for a missing object as well as for one that is hidden itself or through a parent. A
  // negative check therefore does not prove that the path exists.
  static bool Shown(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  static SaveData* saveData() { return Model::instance()->saveData(); }
  // Empty while no user is held, which lets a test tell a kept guest from one that was signed out.
  static std::string UserNo() {
    Model* model = Model::instance();
    return model && model->userInfo() ? model->userInfo()->uid : std::string();
  }

  bool ReachLobby() {
    return StepUntilReal([] { return InScene("Lobby"); }, 5);
  }
  // Stops at the first step that fails. True means only that the fields were filled and the button
  // tapped; the reply is still to come, so the caller waits for the lobby or an alert.
  bool SignInByEmail(const std::string& email, const std::string& password) {
    return Tap(kSignInButton) && TypeInto(kIdField, email) && TypeInto(kPasswordField, password) && Tap(kPageSignIn);
  }
  // As the lobby's register popup does it: back to the login scene with the guest still held.
  bool GuestInLobbyThenBackToLogin() {
    // The lobby has to be reached first, since a guest is held only after that sign-in has gone
    // through.
    if (!Tap(kGuestButton) || !ReachLobby()) return false;
    SceneLoader::Switch(SceneType::Login, false);
    return StepUntilReal([] { return InScene("Login"); }, 5);
  }

  void UseFakeDriver() {
    SignInDriver::Load = [](engine::GameObject* owner) -> SignInDriver* { return owner->AddComponent<FakeSignIn>(); };
  }
  FakeTerms* UseFakeTerms() {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("UITerms", Find("UILogin"));
    auto* terms = go->AddComponent<FakeTerms>();
    // isOpen reads the active state, so the popup has to start hidden; otherwise a wait for it to
    // open would end at once.
    go->SetActive(false);
    page()->uiTerms = terms;
    return terms;
  }
  // Placed in the page as its template will place the wizard, and bound as the scene binds it.
  FakeJoinPage* UseFakeJoinPage() {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("UIJoinPage", Find("UILogin"));
    auto* join = go->AddComponent<FakeJoinPage>();
    go->SetActive(false);
    page()->uiJoinPage = join;
    // Run after the new wizard is in uiJoinPage, so that the page hands its success handler to the
    // fake. Without a handler Finish does nothing.
    page()->SetData(Find("UILogin")->GetComponent<UILogin>());
    return join;
  }
  // A provider account the backend knows already.
  void RegisterProviderAccount(LoginType type, const std::string& udid, const std::string& email) {
    devserver::CallRequest request;
    // The type goes out as the enum's number, 5 for Naver for example. Only the e-mail is encoded;
    // udid is inserted as it is, so it must not contain characters that mean something in a form,
    // such as "&".
    request.fields = devserver::FormFields::Parse("p_type=" + std::to_string(static_cast<int>(type)) +
                                                  "&udid=" + udid + "&email=" + devserver::FormFields::Encode(email));
    // An ASSERT inside a helper leaves only the helper: a failed registration marks the test as
    // failed, but the test itself runs on.
    ASSERT_EQ(server->accounts().Register(request).status, 200);
  }
  void ExpectNoErrorsLogged() {
    EXPECT_EQ(log_->Count(engine::LogType::Error), 0);
    EXPECT_EQ(log_->Count(engine::LogType::Exception), 0);
  }
};

TEST_F(LoginSceneTest, StartUpSignsInAgainOffersEarlierSignInsOrWaits) {
  struct Case {
    const char* name;
    LoginType loginType;
    bool session;
    std::vector<LoginType> lastLogin;
    bool popup;
  };
  const Case cases[] = {
      {"a guest's session is not used", LoginType::Guest, true, {}, false},
      {"earlier sign-ins are offered", LoginType::None, false, {LoginType::Email, LoginType::Naver}, true},
      {"nothing saved: the choices wait", LoginType::None, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Saved([&](SaveData& s) {
      s.loginType = c.loginType;
      s.authSession = c.session ? AuthSession{"XRSESSION", "abc; path=/"} : AuthSession{};
      s.lastLogin = c.lastLogin;
    });
    ASSERT_TRUE(Relaunch());
    // Nothing is expected to happen in two of the rows, so there is no condition to wait for. A
    // fixed number of frames gives an unwanted request the time to show up before the count is
    // compared with 0.
    StepFramesReal(5);
    EXPECT_EQ(Requests(Protocol::SESSION_LOGIN), 0u);
    EXPECT_EQ(Shown(kLastLogins), c.popup);
    EXPECT_TRUE(Shown(kGuestButton));
    EXPECT_FALSE(OverlayUp());
    if (c.popup) {
      // Only the kinds used before are offered.
      EXPECT_TRUE(Shown("UILogin/UILastLogins/window/list/btnEmail"));
      EXPECT_TRUE(Shown("UILogin/UILastLogins/window/list/btnNaver"));
      for (const char* other : {"btnKakao", "btnGoogle", "btnFacebook", "btnApple"})
        EXPECT_FALSE(Shown(std::string("UILogin/UILastLogins/window/list/") + other)) << other;
      // The e-mail entry with the login page hidden only closes the popup.
      ASSERT_TRUE(Tap("UILogin/UILastLogins/window/list/btnEmail"));
      StepFramesReal(20);
      EXPECT_FALSE(Shown(kLastLogins));
      EXPECT_EQ(Requests(Protocol::LOGIN), 0u);
    }
  }
  ExpectNoErrorsLogged();
}

TEST_F(LoginSceneTest, AFailedSessionReloginSignsOutAndTheSceneStartsOver) {
  Saved([](SaveData& s) {
    s.loginType = LoginType::Email;
    // The server has issued no such session, so signing in with it at start-up fails.
    s.authSession = AuthSession{"XRSESSION", "gone-session; path=/"};
    s.lastLogin = {LoginType::Email};
  });
  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  EXPECT_EQ(Requests(Protocol::SESSION_LOGIN), 1u);
  EXPECT_EQ(LastField(Protocol::SESSION_LOGIN, "XRSESSION"), "gone-session") << "sent up to its first \";\"";
  // The character list follows a successful login, so a count of 0 shows that the flow stopped at
  // the refused session.
  EXPECT_EQ(Requests(Protocol::GET_CHAR_LIST), 0u);

  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login") && Shown(kLastLogins); }, 5));
  EXPECT_EQ(Requests(Protocol::SESSION_LOGIN), 1u) << "the new start has no session to try";
  // Signing out clears the session and the login type but leaves lastLogin. That is why the new
  // start sends no second session login and shows the popup of earlier sign-ins instead.
  EXPECT_FALSE(saveData()->authSession.isSession());
  EXPECT_EQ(saveData()->loginType, LoginType::None);
  EXPECT_EQ(saveData()->lastLogin, std::vector<LoginType>{LoginType::Email});
  EXPECT_FALSE(Model::instance()->userInfo());
}

TEST_F(LoginSceneTest, TheFirstCharacterIsTakenOrOneIsMade) {
  struct Case {
    int characters;
    std::size_t creations;
  };
  // An account without characters needs one creation, an account with three needs none. Each row
  // has its own e-mail, kid0 and kid3, so the two accounts do not collide on the server.
  for (const Case c : {Case{0, 1}, Case{3, 0}}) {
    SCOPED_TRACE(c.characters);
    const std::string email = "kid" + std::to_string(c.characters) + "@example.com";
    const std::string userNo = server->accounts().AddEmailAccount(email, "password1", c.characters);
    // A fresh device: no session to sign in again with, no earlier sign-ins to offer.
    Saved([](SaveData& s) {
      s.SignOut();
      s.lastLogin.clear();
    });
    ASSERT_TRUE(Relaunch());
    // The check below uses the difference from this count, so the creation made by the first row
    // cannot disturb the second.
    const std::size_t before = Requests(Protocol::CREATE_CHARACTER);
    ASSERT_TRUE(SignInByEmail(email, "password1"));
    ASSERT_TRUE(ReachLobby());
    EXPECT_EQ(Requests(Protocol::CREATE_CHARACTER) - before, c.creations);
    auto account = server->accounts().FindByUserNo(userNo);
    ASSERT_TRUE(account);
    // front() on an empty list is undefined, so the test has to stop here if the creation left
    // nothing behind.
    ASSERT_FALSE(account->characters.empty());
    EXPECT_EQ(Model::instance()->curAvatar()->id, account->characters.front().no);
    EXPECT_EQ(account->characters.front().sex, "M");
    // The user's list keeps the number from before the creation: it is 0 in the first row,
    // although the account on the server has a character by then.
    EXPECT_EQ(Model::instance()->userInfo()->avataList().size(), static_cast<std::size_t>(c.characters));
  }
  ExpectNoErrorsLogged();
}

TEST_F(LoginSceneTest, TheEmailButtonWaitsForBothFields) {
  ASSERT_TRUE(Launch());
  // Each row leaves one field empty. Both fields are typed in each round, so the password of the
  // first row does not remain in the second.
  const std::pair<std::string, std::string> cases[] = {{"", "password1"}, {"kid@example.com", ""}};
  ASSERT_TRUE(Tap(kSignInButton));
  for (const auto& c : cases) {
    const std::string& id = c.first;
    const std::string& pw = c.second;
    ASSERT_TRUE(TypeInto(kIdField, id));
    ASSERT_TRUE(TypeInto(kPasswordField, pw));
    ASSERT_TRUE(Tap(kPageSignIn));
    StepFramesReal(10);
    EXPECT_EQ(Requests(Protocol::LOGIN), 0u) << id << "/" << pw;
    EXPECT_FALSE(AlertShown());
    EXPECT_FALSE(OverlayUp());
  }
}

// Checks that the guest button reuses a user who is already held. The user number is noted before
// the second tap and compared after it, because a new guest login would also reach the lobby, only
// with another number.
TEST_F(LoginSceneTest, AHeldGuestEntersTheLobbyAgainWithoutARequest) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(GuestInLobbyThenBackToLogin());
  const std::string guest = UserNo();
  ASSERT_FALSE(guest.empty());
  ASSERT_TRUE(Tap(kGuestButton));
  ASSERT_TRUE(ReachLobby());
  // The single guest login is the one from the first entry; the second tap adds none.
  EXPECT_EQ(Requests(Protocol::GUEST_LOGIN), 1u);
  EXPECT_EQ(Requests(Protocol::GET_CHAR_LIST), 0u);
  EXPECT_EQ(UserNo(), guest);
}

TEST_F(LoginSceneTest, SigningInWhileAGuestIsHeldWarnsAndSignsTheGuestOutFirst) {
  const std::string member = server->accounts().AddEmailAccount("member@example.com", "password1", 1);
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(GuestInLobbyThenBackToLogin());
  ASSERT_TRUE(SignInByEmail("member@example.com", "password1"));
  ASSERT_TRUE(AlertShown());
  EXPECT_EQ(AlertTitle(), Lt::text("NOTICE_ACCOUNT"));
  EXPECT_EQ(AlertText(), Lt::text("GUEST_WARNING"));
  EXPECT_EQ(Requests(Protocol::LOGIN), 0u) << "nothing is sent before the answer";

  // The option offers to link the guest instead; backing out of the wizard keeps the guest.
  ASSERT_TRUE(TapAlertOption());
  EXPECT_FALSE(AlertShown());
  ASSERT_TRUE(Shown("UILogin/UIJoinPage/window/goInfo"));
  ASSERT_TRUE(Tap("UILogin/UIJoinPage/window/btnPrev"));
  StepFramesReal(30);
  EXPECT_FALSE(Shown("UILogin/UIJoinPage"));
  EXPECT_FALSE(UserNo().empty()) << "the guest is still held";

  // The page kept the typed e-mail and password while the wizard was open, so one tap is enough to
  // raise the warning a second time.
  ASSERT_TRUE(Tap(kPageSignIn));
  ASSERT_TRUE(AlertShown());
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(ReachLobby());
  // The user number has changed from the guest's to that of the account made at the top, so the
  // sign-in replaced the guest and did not link it.
  EXPECT_EQ(UserNo(), member);
  EXPECT_EQ(saveData()->loginType, LoginType::Email);
  // The list holds the e-mail sign-in alone: entering as a guest leaves no entry.
  EXPECT_EQ(saveData()->lastLogin, std::vector<LoginType>{LoginType::Email});
  ExpectNoErrorsLogged();
}

TEST_F(LoginSceneTest, SignUpOpensTheWizardOnItsFirstStepOverThePage) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/links/btnJoin"));
  // No guest is held here, so no warning about one comes before the wizard.
  EXPECT_FALSE(AlertShown());
  EXPECT_TRUE(Shown("UILogin/UIJoinPage/window/goInfo"));
  EXPECT_FALSE(Shown("UILogin/UIJoinPage/window/goTerms"));
  EXPECT_FALSE(Shown("UILogin/UIJoinPage/window/goComplete"));
  // Back on the first step closes it and leaves the page as it was.
  ASSERT_TRUE(Tap("UILogin/UIJoinPage/window/btnPrev"));
  StepFramesReal(30);
  EXPECT_FALSE(Shown("UILogin/UIJoinPage"));
  EXPECT_TRUE(Shown(kPage));
  ExpectNoErrorsLogged();
}

TEST_F(LoginSceneTest, ANewProviderAccountAgreesToTheTermsRegistersAndSignsIn) {
  UseFakeDriver();
  FakeSignIn::uid = "naver-4711";
  FakeSignIn::email = "naver.kid@example.com";
  ASSERT_TRUE(Launch());
  // Called after Launch because it looks up UILogin and the page in the loaded scene.
  FakeTerms* terms = UseFakeTerms();
  ASSERT_TRUE(Tap(kSignInButton));

  // Closing the terms popup registers nothing.
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/sns/btnNaver"));
  ASSERT_TRUE(StepUntilReal([&] { return terms->isOpen(); }, 5));
  EXPECT_EQ(LastField(Protocol::LOGIN, "p_type"), "5");
  EXPECT_EQ(LastField(Protocol::LOGIN, "udid"), "naver-4711");
  EXPECT_FALSE(AlertShown()) << "an unknown account raises no alert";
  terms->Close();
  StepFramesReal(10);
  // Closing dropped the handler, so the page never heard of an agreement. The second tap below
  // starts again from the login request.
  EXPECT_EQ(Requests(Protocol::REGISTER), 0u);

  ASSERT_TRUE(Tap(std::string(kPage) + "/window/sns/btnNaver"));
  ASSERT_TRUE(StepUntilReal([&] { return terms->isOpen(); }, 5));
  terms->Agree();
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(Requests(Protocol::REGISTER), 1u);
  EXPECT_EQ(LastField(Protocol::REGISTER, "agree_info"), R"({"AGREE_PLAY":1,"AGREE_PRIVACY":1})");
  // The three are the tap whose terms were closed, the second tap, and the repeat after the
  // registration.
  EXPECT_EQ(Requests(Protocol::LOGIN), 3u) << "the provider sign-in runs again and finds the account";
  EXPECT_EQ(FakeSignIn::signInAdds, 1) << "the page's handler is added once";
  auto account = server->accounts().FindByUserNo(UserNo());
  ASSERT_TRUE(account);
  EXPECT_EQ(account->udid, "naver-4711");
  EXPECT_EQ(account->email, "naver.kid@example.com");
  EXPECT_EQ(saveData()->loginType, LoginType::Naver);
  // Only the presence of Naver is checked; other entries in the list would not fail the test.
  EXPECT_NE(std::find(saveData()->lastLogin.begin(), saveData()->lastLogin.end(), LoginType::Naver),
            saveData()->lastLogin.end());
  ExpectNoErrorsLogged();
}

TEST_F(LoginSceneTest, ANewKakaoAccountRegistersAndGoesStraightToTheCharacterList) {
  UseFakeDriver();
  // In the order in which KakaoSignIn passes them on: "Kim" at index 2 is expected as user_name,
  // the address at index 3 as email and "kakao-99" at index 5 as auid.
  FakeSignIn::kakao = {"Kiddo", "https://img.example/k.png", "Kim", "kakao.kid@example.com", "010-1234",
                       "kakao-99", "Y", "N"};
  ASSERT_TRUE(Launch());
  FakeTerms* terms = UseFakeTerms();
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/sns/btnKakaoLogin"));
  ASSERT_TRUE(StepUntilReal([&] { return terms->isOpen(); }, 5));
  EXPECT_EQ(LastField(Protocol::LOGIN, "p_type"), "8");
  EXPECT_EQ(LastField(Protocol::LOGIN, "auid"), "kakao-99");
  EXPECT_EQ(LastField(Protocol::LOGIN, "user_name"), "Kim");
  terms->Agree();
  ASSERT_TRUE(ReachLobby());
  // The one login is the attempt that found no account. A Naver account, by contrast, signs in
  // once more after it has registered.
  EXPECT_EQ(Requests(Protocol::LOGIN), 1u) << "the registration reply signs in";
  EXPECT_EQ(LastField(Protocol::REGISTER, "p_type"), "8");
  EXPECT_EQ(LastField(Protocol::REGISTER, "auid"), "kakao-99");
  EXPECT_EQ(LastField(Protocol::REGISTER, "user_name"), "Kim");
  EXPECT_EQ(LastField(Protocol::REGISTER, "email"), "kakao.kid@example.com");
  EXPECT_EQ(saveData()->loginType, LoginType::Kakao);
  // The new account starts without characters, so one is made on the way to the lobby.
  EXPECT_EQ(Requests(Protocol::CREATE_CHARACTER), 1u);
  EXPECT_EQ(FakeSignIn::kakaoAdds, 1);
  EXPECT_EQ(FakeSignIn::signInAdds, 0);
  ExpectNoErrorsLogged();
}

TEST_F(LoginSceneTest, AKnownProviderAccountReplacesAHeldGuestAfterTheWarning) {
  UseFakeDriver();
  FakeSignIn::uid = "google-7";
  FakeSignIn::email = "g.kid@example.com";
  // With Kakao cancelled the first attempt ends without a result and without a request, which
  // leaves the page free for Google.
  FakeSignIn::kakaoCancelled = true;
  // Known to the server before the sign-in, so the login finds it at once; no terms popup is
  // needed and no fake one is set up.
  RegisterProviderAccount(LoginType::Google, "google-7", "g.kid@example.com");
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(GuestInLobbyThenBackToLogin());
  const std::string guest = UserNo();
  ASSERT_TRUE(Tap(kSignInButton));
  // Kakao first, then Google: the page adds its provider handler to the driver it keeps.
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/sns/btnKakaoLogin"));
  StepFramesReal(3);
  EXPECT_EQ(Requests(Protocol::LOGIN), 0u);
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/sns/btnGoogle"));
  EXPECT_EQ(FakeSignIn::kakaoAdds, 1);
  EXPECT_EQ(FakeSignIn::signInAdds, 1);
  EXPECT_EQ(FakeSignIn::started, (std::vector<LoginType>{LoginType::Kakao, LoginType::Google}));
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  EXPECT_EQ(AlertText(), Lt::text("GUEST_WARNING"));
  // The guest stays the current user while the warning is open and is replaced only after the yes.
  EXPECT_EQ(UserNo(), guest);
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(ReachLobby());
  EXPECT_NE(UserNo(), guest);
  EXPECT_EQ(server->accounts().FindByUserNo(UserNo())->udid, "google-7");
  EXPECT_EQ(saveData()->loginType, LoginType::Google);
  EXPECT_NE(std::find(saveData()->lastLogin.begin(), saveData()->lastLogin.end(), LoginType::Google),
            saveData()->lastLogin.end());
  // The new member's session was kept, so the next start signs in with it.
  const std::string member = UserNo();
  ASSERT_TRUE(Relaunch());
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(Requests(Protocol::SESSION_LOGIN), 1u);
  EXPECT_EQ(UserNo(), member);
  ExpectNoErrorsLogged();
}

// Covers a guest who signs in with a provider account the server does not know. The guest's number
// is noted first, because the point is that it survives: the account is extended with the
// provider's data, not exchanged for another one.
TEST_F(LoginSceneTest, AHeldGuestIsLinkedToANewProviderAccountAfterTheTerms) {
  UseFakeDriver();
  FakeSignIn::uid = "fb-31";
  FakeSignIn::email = "fb.kid@example.com";
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(GuestInLobbyThenBackToLogin());
  const std::string guest = UserNo();
  FakeTerms* terms = UseFakeTerms();
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/sns/btnFacebook"));
  ASSERT_TRUE(StepUntilReal([&] { return terms->isOpen(); }, 5));
  terms->Agree();
  ASSERT_TRUE(ReachLobby());
  // Linking sends UPDATE_ACCOUNT in place of REGISTER. The guest is not given up, so the test
  // reaches the lobby without having to answer a warning.
  EXPECT_EQ(Requests(Protocol::UPDATE_ACCOUNT), 1u);
  EXPECT_EQ(Requests(Protocol::REGISTER), 0u);
  EXPECT_EQ(UserNo(), guest) << "the guest account itself becomes the member";
  auto account = server->accounts().FindByUserNo(guest);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->udid, "fb-31");
  EXPECT_EQ(Model::instance()->userInfo()->email, "fb.kid@example.com");
  EXPECT_EQ(saveData()->loginType, LoginType::FaceBook);
  EXPECT_EQ(EventCount("CHANGEOVER_SNS"), 1);
  ExpectNoErrorsLogged();
}

TEST_F(LoginSceneTest, LinkingToAProviderAccountThatExistsSignsInToItAfterTheWarning) {
  UseFakeDriver();
  FakeSignIn::uid = "apple-5";
  FakeSignIn::email = "a.kid@example.com";
  // The account exists, yet the first login is made to miss it, which opens the terms popup.
  // Agreeing then tries to link the guest, the server refuses because the account is taken, and a
  // second login finds it. Only then does the warning about losing the guest appear.
  RegisterProviderAccount(LoginType::Apple, "apple-5", "a.kid@example.com");
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(GuestInLobbyThenBackToLogin());
  const std::string guest = UserNo();
  FakeTerms* terms = UseFakeTerms();
  // The sign-in misses the account once (it was made meanwhile); linking then finds it taken.
  server->AnswerResultCode(50, "", "/" + Protocol::LOGIN.packetId, 1);
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/sns/btnApple"));
  ASSERT_TRUE(StepUntilReal([&] { return terms->isOpen(); }, 5));
  terms->Agree();
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  EXPECT_EQ(AlertText(), Lt::text("GUEST_WARNING")) << "code 105 raises no alert of its own";
  EXPECT_EQ(Requests(Protocol::UPDATE_ACCOUNT), 1u);
  // The first is the forced miss, the second the retry after the refused link. Both were sent
  // before the warning was answered.
  EXPECT_EQ(Requests(Protocol::LOGIN), 2u);
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(ReachLobby());
  EXPECT_NE(UserNo(), guest);
  EXPECT_EQ(server->accounts().FindByUserNo(UserNo())->udid, "apple-5");
  EXPECT_EQ(saveData()->loginType, LoginType::Apple);
  ExpectNoErrorsLogged();
}

TEST_F(LoginSceneTest, AFinishedSignUpSignsInWithTheNewAccount) {
  ASSERT_TRUE(Launch());
  FakeJoinPage* join = UseFakeJoinPage();
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/links/btnJoin"));
  ASSERT_TRUE(join->isOpen());
  // The fake wizard registers nothing, so the account is made here, before Finish reports it; the
  // login that follows needs it. It has no characters, so one has to be made before the lobby.
  const std::string userNo = server->accounts().AddEmailAccount("new.kid@example.com", "password1", 0);
  join->Finish(false, "new.kid@example.com", "password1");
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(UserNo(), userNo);
  EXPECT_EQ(EventCount("USER_LOGIN_START"), 0) << "not counted as a sign-in start";
}

TEST_F(LoginSceneTest, AGuestLinkedByTheSignUpEntersTheLobbyAsItIs) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(GuestInLobbyThenBackToLogin());
  const std::string guest = UserNo();
  FakeJoinPage* join = UseFakeJoinPage();
  // This account is never created. With a guest held, the warning comes before any login request,
  // so the server is not asked about it.
  ASSERT_TRUE(SignInByEmail("someone@example.com", "password1"));
  ASSERT_TRUE(AlertShown());
  ASSERT_TRUE(TapAlertOption());
  EXPECT_FALSE(AlertShown());
  ASSERT_TRUE(join->isOpen());
  // Taken before Finish, so equal sums afterwards show that the linked guest entered the lobby
  // without a new login or character list. The user number alone would not show that.
  const std::size_t requests = Requests(Protocol::LOGIN) + Requests(Protocol::GET_CHAR_LIST);
  join->Finish(true, "someone@example.com", "password1");
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(UserNo(), guest);
  EXPECT_EQ(Requests(Protocol::LOGIN) + Requests(Protocol::GET_CHAR_LIST), requests);
}

TEST_F(LoginSceneTest, TheKakaoEventNoteShowsOnlyInKoreaDuringTheEvent) {
  struct Case {
    const char* country;
    const char* end;
    bool shown;
  };
  // The event starts on 2026-11-01 in all three rows. The first and third differ only in their
  // end, so the clock of the test has to stand between 2026-12-01 and 2027-01-31. The second
  // differs from the first only in its country.
  const Case cases[] = {
      {"KR", "2027-01-31 23:59:59.000", true},
      {"US", "2027-01-31 23:59:59.000", false},
      {"KR", "2026-12-01 00:00:00.000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " until " + c.end);
    // Country and dates are set before the relaunch, because the scene decides about the note
    // while it starts.
    server->SetCountry(c.country);
    server->content().SetConstant("KAKAO_EVENT_START_DATE", "STR", "2026-11-01 00:00:00.000");
    server->content().SetConstant("KAKAO_EVENT_END_DATE", "STR", c.end);
    ASSERT_TRUE(Relaunch());
    EXPECT_EQ(Shown("UILogin/goKakaoEventNoti"), c.shown);
  }
}

TEST_F(LoginSceneTest, NoNetworkAtStartAsksAgainUntilThereIsOne) {
  bool reachable = false;
  // The check reads the local flag by reference, so setting reachable later changes the answer for
  // the next attempt without installing another function.
  Login::isInternetReachable = [&] { return reachable; };
  ASSERT_TRUE(engine::SceneManager::LoadSceneAsync("Login"));
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  EXPECT_EQ(AlertText(), Lt::text("NOT_CONNECT_NETWORK"));
  EXPECT_FALSE(OverlayUp()) << "the alert can be answered";
  ASSERT_TRUE(TapAlertYes());
  StepFramesReal(3);
  ASSERT_TRUE(AlertShown()) << "still no network: asked again";
  // Reachability is tested before the server is contacted, so neither failed attempt has sent
  // anything. After the network returns, exactly one server check follows.
  EXPECT_EQ(Requests(Protocol::SERVER_CHECK), 0u);

  reachable = true;
  ASSERT_TRUE(TapAlertYes());
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }, 5));
  EXPECT_EQ(Requests(Protocol::SERVER_CHECK), 1u);
  EXPECT_TRUE(Model::instance()->isInit());
}

TEST_F(LoginSceneTest, AnAlertOfTheStartUpCanBeAnsweredOverTheLoadingOverlay) {
  server->content().SetConstant("QN_VERSION_INFO", "STR",
                                R"({"version_list":[{"ver":"9.0.0","update_type":"A"}]})");
  ASSERT_TRUE(engine::SceneManager::LoadSceneAsync("Login"));
  ASSERT_TRUE(StepUntilReal([] { return AlertShown(); }, 5));
  // The listed version 9.0.0 with update_type "A" leads to a question, not to a forced update:
  // answering no further down still lets the start-up finish and the login choices appear.
  EXPECT_EQ(AlertText(), Lt::text("ASK_UPDATE"));
  StepFramesReal(2);
  // The loading overlay has to give way while the alert is open, or it would lie over the buttons
  // that answer it.
  EXPECT_FALSE(OverlayUp());
  ASSERT_TRUE(Tap(Alert::instance()->btnNo->gameObject()));
  ASSERT_TRUE(StepUntilReal([] { return InScene("Login"); }, 5));
  EXPECT_TRUE(Model::instance()->isInit());
  EXPECT_FALSE(OverlayUp());
  EXPECT_TRUE(Shown(kGuestButton));
}

TEST_F(LoginSceneTest, ForgottenPasswordOpensTheResetPage) {
  ASSERT_TRUE(Launch());
  // Forgets addresses opened earlier, so the list compared below can hold only the one from this
  // tap.
  engine::Application::ClearOpenedURLs();
  ASSERT_TRUE(Tap(kSignInButton));
  ASSERT_TRUE(Tap(std::string(kPage) + "/window/links/btnFindPW"));
  // Checked first, because with an empty address the comparison below would say nothing about the
  // right page being opened.
  ASSERT_FALSE(Address::forgotPWUri.empty());
  EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{Address::forgotPWUri});
  // The tap on the password link is counted under USER_REGISTER_START, the event name this check
  // relies on.
  EXPECT_EQ(EventCount("USER_REGISTER_START"), 1);
}

}  // namespace

/*
 * Collects what a sign-in needs and hands it to UILogin, whose OnCSLogin routine does the sign-in
 * itself. E-mail goes there straight from the input fields; a provider press goes through the
 * shared SignInDriver, and the OnCompleteLogin methods pass a provider's result on. A provider
 * account that still needs the terms takes a detour: OpenTerms parks its e-mail and udid,
 * SNSRegister picks them up, and OnCS_SNSRegister links or registers the account. Awake must run
 * before SetData, because SetData wires only the popups that exist by then.
 */
#include "account/UILoginPage.h"

#include <utility>

#include "account/ButtonBinding.h"
#include "account/UILogin.h"
#include "account/UILoginButton.h"
#include "app/AT.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/device/Application.h"
#include "engine/runtime/Debug.h"
#include "net/Ask.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

void UILoginPage::DeclareFields(engine::FieldList<UILoginPage>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("inpId", &UILoginPage::inpId);
  f.Ref("inpPW", &UILoginPage::inpPW);
  f.Ref("uiJoinPage", &UILoginPage::uiJoinPage);
  f.Ref("uiTerms", &UILoginPage::uiTerms);
  f.Ref("btnGoogle", &UILoginPage::btnGoogle);
  f.Ref("uiLastLogins", &UILoginPage::uiLastLogins);
  f.Ref("snsBtnParent", &UILoginPage::snsBtnParent);
  f.Ref("btnLogin", &UILoginPage::btnLogin);
  f.Ref("btnNaver", &UILoginPage::btnNaver);
  f.Ref("btnFacebook", &UILoginPage::btnFacebook);
  f.Ref("btnApple", &UILoginPage::btnApple);
  f.Ref("btnKakaoLogin", &UILoginPage::btnKakaoLogin);
  f.Ref("btnFindPW", &UILoginPage::btnFindPW);
  f.Ref("btnJoin", &UILoginPage::btnJoin);
  f.Ref("btnLastLogins", &UILoginPage::btnLastLogins);
  f.Ref("btnClose", &UILoginPage::btnClose);
  f.Add("lastLoginsTemplate", &UILoginPage::lastLoginsTemplate);
  f.Add("joinPageTemplate", &UILoginPage::joinPageTemplate);
  f.Add("termsTemplate", &UILoginPage::termsTemplate);
}

void UILoginPage::Awake() {
  BindButton(btnLogin, this, &UILoginPage::OnButton_btnLogin);
  BindButton(btnNaver, this, &UILoginPage::OnButton_btnNaver);
  BindButton(btnFacebook, this, &UILoginPage::OnButton_btnFacebook);
  BindButton(btnGoogle, this, &UILoginPage::OnButton_btnGoogle);
  BindButton(btnApple, this, &UILoginPage::OnButton_btnApple);
  BindButton(btnKakaoLogin, this, &UILoginPage::OnButton_btnKakaoLogin);
  BindButton(btnFindPW, this, &UILoginPage::OnButton_btnFindPW);
  BindButton(btnJoin, this, &UILoginPage::OnButton_btnJoin);
  BindButton(btnLastLogins, this, &UILoginPage::OpenLastLoginList);
  BindButton(btnClose, this, &UILoginPage::OnButton_btnClose);

  // The popups are opened while the page may be hidden, so they sit beside the page, not inside.
  engine::GameObject* parent = gameObject()->parent() ? gameObject()->parent() : gameObject();
  // A popup that is already set wins over its template. With neither, the reference stays null,
  // and the methods that use it check for that.
  if (!uiLastLogins && !lastLoginsTemplate.empty()) {
    uiLastLogins = SpawnObj<UILastLogins>(LoadTemplate(lastLoginsTemplate), parent);
    if (uiLastLogins) uiLastLogins->gameObject()->SetActive(false);
  }
  if (!uiJoinPage && !joinPageTemplate.empty()) {
    uiJoinPage = SpawnObj<UIJoinPageBase>(LoadTemplate(joinPageTemplate), parent);
    if (uiJoinPage) uiJoinPage->gameObject()->SetActive(false);
  }
  if (!uiTerms && !termsTemplate.empty()) {
    uiTerms = SpawnObj<UITermsBase>(LoadTemplate(termsTemplate), parent);
    if (uiTerms) uiTerms->gameObject()->SetActive(false);
  }
}

void UILoginPage::OnEnable() {
  // Removing first keeps a single subscription if the page is enabled twice without an OnDisable
  // between; two would start two sign-ins for one press.
  UILoginButton::OnDoingWithExitingMailLogin.Remove(this, &UILoginPage::OnButton_btnLogin);
  UILoginButton::OnDoingWithExitingMailLogin.Add(this, &UILoginPage::OnButton_btnLogin);
}

void UILoginPage::OnDisable() { UILoginButton::OnDoingWithExitingMailLogin.Remove(this, &UILoginPage::OnButton_btnLogin); }

UIPopup* UILoginPage::Open() { return UIPopup::Open(); }

void UILoginPage::SetData(UILogin* uiLogin) {
  _uiLogin = uiLogin;
  // The join page keeps this callback and may call it after the login page is gone, so it holds a
  // Ref and tests it instead of using a bare this.
  engine::Ref<UILoginPage> self(this);
  if (uiJoinPage) {
    uiJoinPage->SetData([self](bool isLinkAccount, std::string id, std::string pw) {
      if (self) self->OnJoinSuccess(isLinkAccount, std::move(id), std::move(pw));
    });
  }
  if (uiLastLogins) uiLastLogins->SetData(this);
  if (snsBtnParent) snsBtnParent->SetActive(true);
}

void UILoginPage::OnButton_btnLogin() {
  const std::string id = inpId ? inpId->text() : std::string();
  const std::string pw = inpPW ? inpPW->text() : std::string();
  // An empty id or password ends the press silently, before any alert, event or request.
  if (id.empty() || pw.empty()) return;
  Model* model = Model::instance();
  if (!model) return;
  // With no user held there is nothing to lose, so the sign-in starts at once. A held user is
  // signed out only after the warning is accepted.
  if (!model->userInfo()) {
    LoginAction(id, pw);
    return;
  }
  engine::Ref<UILoginPage> self(this);
  ShowGuestWarning([self, id, pw] {
    // The answer comes at some later time, so the model is fetched again and the page tested.
    // Logout sits inside the callback so that turning the warning down keeps the held guest.
    Model* m = Model::instance();
    if (!self || !m) return;
    m->Logout();
    self->LoginAction(id, pw);
  });
}

void UILoginPage::LoginAction(std::string email, std::string pw) {
  AT::SendEvent(ATType::USER_LOGIN_START, {{"LoginType", LoginType::Email}});
  if (_uiLogin) _uiLogin->StartRoutine(_uiLogin->OnCSLogin(LoginType::Email, std::move(email), std::move(pw)));
}

// Null means the learner has already seen the alert, so the button handlers just skip their call.
// Only the Kakao button passes true.
SignInDriver* UILoginPage::Driver(bool kakao) {
  // Kept on the UI root's object, which stays shown: the last-logins popup starts provider
  // sign-ins while the page is hidden, and the driver's web steps need a live object.
  engine::GameObject* owner = _uiLogin ? _uiLogin->gameObject() : gameObject();
  SignInDriver* driver = ScreenSignInDriver(_signMgr, owner, this, kakao);
  if (!driver) ShowNotAvailable();
  return driver;
}

void UILoginPage::OnButton_btnNaver() {
  if (SignInDriver* driver = Driver(false)) driver->NaverSignIn();
}

void UILoginPage::OnButton_btnFacebook() {
  if (SignInDriver* driver = Driver(false)) driver->FacebookSignIn();
}

void UILoginPage::OnButton_btnGoogle() {
  if (SignInDriver* driver = Driver(false)) driver->GoogleSignIn();
}

void UILoginPage::OnButton_btnApple() {
  if (SignInDriver* driver = Driver(false)) driver->AppleSignIn();
}

void UILoginPage::OnButton_btnKakaoLogin() {
  if (SignInDriver* driver = Driver(true)) driver->KakaoSignIn();
}

void UILoginPage::OnButton_btnFindPW() {
  AT::SendEvent(ATType::USER_REGISTER_START);
  engine::Application::OpenURL(Address::forgotPWUri);
}

void UILoginPage::OnButton_btnJoin() { OpenJoinPage(); }

void UILoginPage::OnButton_btnClose() { Close(); }

void UILoginPage::OnCompleteLogin(std::string uid, std::string email, LoginType type) {
  // OnCSLogin's text arguments depend on the type: here they are uid and e-mail, while LoginAction
  // puts the e-mail address and password in the same two places.
  if (_uiLogin) _uiLogin->StartRoutine(_uiLogin->OnCSLogin(type, std::move(uid), std::move(email)));
}

void UILoginPage::OnCompleteLoginKakao(std::string nickname, std::string profile_image, std::string name,
                                       std::string email, std::string phone_number, std::string auid,
                                       std::string channel_yn, std::string opt_term_yn) {
  // The profile itself stays out of the log.
  engine::Debug::Log("Kakao sign-in answered");
  if (!_uiLogin) return;
  // The second argument is empty for Kakao, where the other providers put their uid; auid travels
  // as an argument of its own.
  _uiLogin->StartRoutine(_uiLogin->OnCSLogin(LoginType::Kakao, {}, std::move(email), std::move(nickname),
                                             std::move(profile_image), std::move(name), std::move(phone_number),
                                             std::move(auid), std::move(channel_yn), std::move(opt_term_yn)));
}

void UILoginPage::OnJoinSuccess(bool isLinkAccount, std::string id, std::string pw) {
  if (!_uiLogin) return;
  // The wizard's part is done; a sign-in that fails (the backend lost the new account, say)
  // must leave the page usable, not the confirmation up with no button.
  if (uiJoinPage) uiJoinPage->Close();
  // A linked guest is already signed in and goes straight to the lobby. A newly made account still
  // has to sign in, with the id and password the wizard returned.
  if (isLinkAccount)
    _uiLogin->MoveLobby();
  else
    _uiLogin->OnCS_emailLogin(std::move(id), std::move(pw));
}

void UILoginPage::OpenLastLoginList() {
  if (uiLastLogins) uiLastLogins->Open();
}

void UILoginPage::OpenTerms(std::string email, std::string udid) {
  if (!uiTerms) {
    ShowNotAvailable();
    return;
  }
  // The terms callback brings back only the agreed terms, so the account waits in these two
  // fields. A later OpenTerms overwrites a pair that was never agreed to.
  _email = std::move(email);
  _udid = std::move(udid);
  engine::Ref<UILoginPage> self(this);
  uiTerms->Open([self](JSONObject termsJson) {
    if (self) self->SNSRegister(std::move(termsJson));
  });
}

void UILoginPage::SNSRegister(JSONObject termsJson) {
  // Taking the values out also empties the fields, so one agreement uses the parked account once.
  std::string email = std::exchange(_email, {});
  std::string udid = std::exchange(_udid, {});
  if (_uiLogin) _uiLogin->StartRoutine(OnCS_SNSRegister(std::move(email), std::move(udid), std::move(termsJson)));
}

// Finishes a provider sign-in after the terms are agreed: with a user held it links the provider
// account to that user, otherwise it registers a new account and signs in to it. The strings are
// taken by value because the routine is still running after its caller has returned.
engine::Routine UILoginPage::OnCS_SNSRegister(std::string email, std::string udid, JSONObject termsJson) {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;
  SaveData* saveData = model->saveData();
  // The kind is not a parameter: it is whatever the save data holds now, so the sign-in attempt
  // must have stored it before the terms opened. The copy keeps it steady across the waits below.
  const LoginType type = saveData->loginType;

  if (model->userInfo()) {
    // A held guest: the provider account is linked to it.
    auto req = std::make_shared<CS_UpdateAccount>();
    req->type = type;
    req->udid = udid;
    req->email = email;
    req->termsJson = termsJson;
    engine::Ref<PacketWaiter> waiter = conn->Send(req);
    co_await waiter->WaitForPacket();
    auto reply = waiter->GetPacket<SC_UpdateAccount>();
    // No reply of the expected type ends the routine with the guest and the saved login type
    // untouched.
    if (!reply) co_return;
    if (reply->errCode == 0 && !reply->isError) {
      // The user is looked up again, since it may have changed or gone during the wait.
      if (auto user = Model::instance()->userInfo()) user->OnSC_UpdateAccount(*reply);
      // The saved type is confirmed only after the backend accepted the link.
      saveData->SetLogin(type);
      AT::SendEvent(ATType::CHANGEOVER_SNS, {{"LoginType", type}});
      if (_uiLogin) _uiLogin->LinkSNSLogin();
    } else if (reply->errCode == 105) {
      // The provider account exists already: sign in to it instead (after the guest warning).
      if (_uiLogin) _uiLogin->StartSNSLogin(udid, email);
    }
    co_return;
  }

  auto req = std::make_shared<CS_Register>();
  req->type = type;
  req->udid = udid;
  req->email = email;
  req->termsJson = termsJson;
  // Stopping here on a failed registration keeps StartSNSLogin from running for an account that
  // was not made.
  if (!co_await Ask<SC_Register>(req)) co_return;
  // The account now exists: the provider sign-in finds it.
  if (_uiLogin) _uiLogin->StartSNSLogin(udid, email);
}

// Signs nobody out itself: accepting runs onSignIn, which does the logout, while the GUEST_LINK
// option opens the sign-up wizard with the guest still held.
void UILoginPage::ShowGuestWarning(engine::Action<> onSignIn) {
  engine::Ref<UILoginPage> self(this);
  Alert::Show(
      Lt::text("NOTICE_ACCOUNT"), Lt::text("GUEST_WARNING"), Lt::text("SIGN_IN"), "",
      [onSignIn = std::move(onSignIn)](bool yes) {
        if (yes && onSignIn) onSignIn();
      },
      AlertType::Yes,
      [self] {
        if (self) self->OpenJoinPage();
      },
      Lt::text("GUEST_LINK"));
}

void UILoginPage::OpenJoinPage() {
  if (uiJoinPage)
    uiJoinPage->Open();
  else
    ShowNotAvailable();
}

void UILoginPage::ShowNotAvailable() {
  engine::Debug::Log("This sign-in is not part of the build yet");
  Alert::Show(Lt::text("NOTICE"), Lt::text("UNAVAILABLE_GUIDE"), AlertType::Yes);
}

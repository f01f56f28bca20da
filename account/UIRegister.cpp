/*
 * Drives the guest's register popup as a small state machine, where the current PopupState decides
 * what an e-mail press or a provider result leads to. In SignUp a provider account is checked for
 * an existing registration; in SignIn it replaces the guest through WaitLogout, which signs out,
 * signs in and loads a character. An account the backend does not know branches off to the terms
 * popup, is registered, and comes back through the same sign-in. The routines share the inherited
 * _linked fields and the login type in the save data, and each way out ends at the lobby.
 */
#include "account/UIRegister.h"

#include <memory>
#include <utility>

#include "account/ButtonBinding.h"
#include "account/CharacterTail.h"
#include "account/SignOut.h"
#include "account/UILoginPage.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/runtime/Event.h"
#include "lobby/UILobby.h"
#include "net/Ask.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "ui/Lt.h"

void UIRegister::DeclareFields(engine::FieldList<UIRegister>& f) {
  UILinkAccount::DeclareFields(f);
  f.Ref("btnGoogle", &UIRegister::btnGoogle);
  f.Ref("lbTitle", &UIRegister::lbTitle);
  f.Ref("goSignUp", &UIRegister::goSignUp);
  f.Ref("goConfirmation", &UIRegister::goConfirmation);
  f.Ref("goBtnParent", &UIRegister::goBtnParent);
  f.Ref("goTip", &UIRegister::goTip);
  f.Ref("tglAgree", &UIRegister::tglAgree);
  f.Ref("btnEmail", &UIRegister::btnEmail);
  f.Ref("btnNaver", &UIRegister::btnNaver);
  f.Ref("btnFacebook", &UIRegister::btnFacebook);
  f.Ref("btnApple", &UIRegister::btnApple);
  f.Ref("btnKakaoConn", &UIRegister::btnKakaoConn);
  f.Ref("btnAlreadyExist", &UIRegister::btnAlreadyExist);
  f.Ref("btnCancel", &UIRegister::btnCancel);
  f.Ref("btnSignIn", &UIRegister::btnSignIn);
  f.Ref("btnClose", &UIRegister::btnClose);
}

void UIRegister::Awake() {
  UILinkAccount::Awake();
  BindButton(btnEmail, this, &UIRegister::OnButton_btnEmail);
  BindButton(btnNaver, this, &UIRegister::OnButton_btnNaver);
  BindButton(btnFacebook, this, &UIRegister::OnButton_btnFacebook);
  BindButton(btnGoogle, this, &UIRegister::OnButton_btnGoogle);
  BindButton(btnApple, this, &UIRegister::OnButton_btnApple);
  BindButton(btnKakaoConn, this, &UIRegister::OnButton_BtnKakaoConn);
  BindButton(btnAlreadyExist, this, &UIRegister::OnButton_btnAlreadyExist);
  BindButton(btnCancel, this, &UIRegister::OnButton_btnCancel);
  BindButton(btnSignIn, this, &UIRegister::OnButton_btnSignIn);
  BindButton(btnClose, this, &UIRegister::OnButton_btnClose);
}

void UIRegister::SetData(UILobby* lobby) {
  SetLobby(lobby);
  // Linked to an e-mail account, the lobby leaves guest mode, which closes this popup.
  engine::Ref<UIRegister> self(this);
  if (UIJoinPageBase* join = uiJoinPage.get())
    join->SetData([self](bool isLinkAccount, std::string id, std::string pw) {
      if (self) self->OnJoinSuccess(isLinkAccount, std::move(id), std::move(pw));
    });
}

UIPopup* UIRegister::Open() {
  UIPopup::Open();
  // Cleared so that a provider account from an earlier opening cannot be taken for one chosen now.
  _linkedType = LoginType::None;
  _linkedUid.clear();
  _linkedEmail.clear();
  ChangeState(PopupState::SignUp);
  return this;
}

// Only Confirmation swaps the panels. SignIn keeps the sign-up panel and changes just the title,
// to SIGN_IN_V2, before asking the lobby for the login scene.
void UIRegister::ChangeState(PopupState state) {
  // Stored before anything else runs, because OnProviderResult and TakesKakaoResult read it when a
  // provider answers.
  _curState = state;
  auto show = [](const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
  };
  const bool confirmation = state == PopupState::Confirmation;
  const char* title = confirmation ? "LB_CONFIRMATION" : state == PopupState::SignIn ? "SIGN_IN_V2" : "SIGN_UP_V2";
  if (lbTitle) lbTitle->SetText(Lt::text(title));
  show(goSignUp, !confirmation);
  show(goConfirmation, confirmation);
  show(goBtnParent, confirmation);
  show(goTip, confirmation);
  // The guest stays held: the login scene warns before replacing it.
  if (state == PopupState::SignIn)
    if (UILobby* lobby = uiLobby()) lobby->MoveToLogin();
}

void UIRegister::OnButton_btnEmail() {
  switch (_curState) {
    case PopupState::SignUp:
      if (uiJoinPage)
        uiJoinPage->Open();
      else
        UILoginPage::ShowNotAvailable();
      break;
    case PopupState::SignIn:
      // Here the guest is given up: the login scene follows once the sign-out has gone through.
      StartRoutine(OnCS_Logout(true));
      break;
    case PopupState::Confirmation:
      break;
  }
}

void UIRegister::OnButton_btnNaver() { StartProviderSignIn(LoginType::Naver); }
void UIRegister::OnButton_btnFacebook() { StartProviderSignIn(LoginType::FaceBook); }
void UIRegister::OnButton_btnGoogle() { StartProviderSignIn(LoginType::Google); }
void UIRegister::OnButton_btnApple() { StartProviderSignIn(LoginType::Apple); }
void UIRegister::OnButton_BtnKakaoConn() { StartKakaoSignIn(); }
void UIRegister::OnButton_btnAlreadyExist() { ChangeState(PopupState::Confirmation); }
void UIRegister::OnButton_btnCancel() { ChangeState(PopupState::SignUp); }

void UIRegister::OnButton_btnSignIn() {
  // The only way from Confirmation to SignIn. A missing toggle counts as not agreed.
  if (tglAgree && tglAgree->isOn()) ChangeState(PopupState::SignIn);
}

// The same result means two things: in SignUp the account is to be linked, so it is first checked
// for an earlier registration; in SignIn it is to replace the guest. During Confirmation it is
// dropped.
void UIRegister::OnProviderResult() {
  switch (_curState) {
    case PopupState::SignUp:
      StartRoutine(CheckAlreadyRegist(_linkedUid, false));
      break;
    case PopupState::SignIn:
      StartRoutine(WaitLogout(_linkedUid, _linkedEmail, _linkedType));
      break;
    case PopupState::Confirmation:
      break;
  }
}

// Makes the same switch as the SignIn state, whatever the current state, with the provider account
// already held in the _linked fields.
void UIRegister::ReLoginRegistered() { StartRoutine(WaitLogout(_linkedUid, _linkedEmail, _linkedType)); }

// The id and password go unused: a linked guest stays signed in, and a new account signs in from
// the login scene.
void UIRegister::OnJoinSuccess(bool isLinkAccount, std::string, std::string) {
  if (uiJoinPage) uiJoinPage->Close();
  UILobby* lobby = uiLobby();
  if (!lobby) return;
  if (isLinkAccount)
    lobby->StopGuestEvent();
  else
    // A new account made while no guest was held: it signs in from the login scene.
    lobby->MoveToLogin();
}

void UIRegister::SNSOnTermsAgreeWithKakao(JSONObject termsJson) { StartKakaoUpdate(std::move(termsJson)); }

void UIRegister::SNSRegister(JSONObject termsJson) {
  StartRoutine(OnCS_SNSRegister(_linkedEmail, _linkedUid, std::move(termsJson)));
}

// Swaps the held guest for a provider account without leaving the lobby, unless the swap ends with
// no character to play.
engine::Routine UIRegister::WaitLogout(std::string uid, std::string email, LoginType type) {
  co_await OnCS_Logout(false);
  // Sampled between the two steps, because the sign-in below may set a user again. For example, a
  // sign-out that worked followed by a refused sign-in gives signedOut true and no character, so
  // the lobby ends the attempt; had the sign-out failed, signedOut would be false and the guest
  // would stay.
  const bool signedOut = !SignedIn();
  co_await OnCS_snsLogin(type, std::move(uid), std::move(email));
  // Signed out with nothing to play with (a failed sign-in or character list; terms still to be
  // agreed is not a failure): the login scene takes over.
  const bool termsOpen = uiTerms && uiTerms->gameObject()->activeSelf();
  if (signedOut && !HasCharacter() && !termsOpen)
    if (UILobby* lobby = uiLobby()) lobby->EndFailedReLogin();
}

engine::Routine UIRegister::OnCS_Logout(bool moveToLogin) {
  co_await SignOutWithBackend();
  // A user still held means the sign-out did not go through, so the learner stays in the lobby.
  // WaitLogout passes false because it goes on to sign in here.
  if (moveToLogin && !SignedIn())
    if (UILobby* lobby = uiLobby()) lobby->MoveToLogin();
}

engine::Routine UIRegister::OnCS_snsLogin(LoginType type, std::string udid, std::string email) {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;
  // Stored before the request, since OnCS_SNSRegister reads the type back from the save data if
  // the terms have to be agreed first.
  model->saveData()->SetLogin(type);
  engine::Ref<PacketWaiter> waiter = conn->Send(ProviderLoginRequest(type, udid, email));
  co_await waiter->WaitForPacket();
  auto reply = waiter->GetPacket<SC_Login>();
  if (!reply) co_return;
  if (reply->errCode == 50) {
    // Not registered after all: agree to the terms and register it.
    if (!uiTerms) {
      UILoginPage::ShowNotAvailable();
      co_return;
    }
    engine::Ref<UIRegister> self(this);
    // This routine ends while the terms popup is still open, so the flag is shared by the two
    // callbacks instead of living in the routine.
    auto agreed = std::make_shared<bool>(false);
    uiTerms->Open([self, agreed](JSONObject termsJson) {
      *agreed = true;
      if (self) self->SNSRegister(std::move(termsJson));
    });
    // Closed without agreeing, the guest signed out: no user is left, the login scene takes over.
    auto token = std::make_shared<engine::Event<>::Token>(0);
    // The close handler removes itself on its first run and so needs its own token, which is known
    // only after Add returns. The shared slot lets the handler see the value written then.
    engine::Ref<UITermsBase> terms = uiTerms;
    *token = uiTerms->OnClose.Add([self, agreed, token, terms] {
      if (terms) terms->OnClose.Remove(*token);
      // Nothing to do when registration is under way, when a user is held after all, or when this
      // popup is gone.
      if (*agreed || SignedIn() || !self) return;
      if (UILobby* lobby = self->uiLobby()) lobby->MoveToLogin();
    });
    co_return;
  }
  if (reply->errCode != 0 || reply->isError) co_return;
  // The user is set before the character list is asked for, and only from a reply without an
  // error.
  Model::instance()->SetUser(*reply);
  co_await OnCS_GetCharList();
}

engine::Routine UIRegister::OnCS_SNSRegister(std::string email, std::string udid, JSONObject termsJson) {
  Model* model = Model::instance();
  if (!model) co_return;
  // The type that OnCS_snsLogin stored before it opened the terms.
  const LoginType type = model->saveData()->loginType;
  auto req = std::make_shared<CS_Register>();
  req->type = type;
  req->udid = udid;
  req->email = email;
  req->termsJson = std::move(termsJson);
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  engine::Ref<PacketWaiter> waiter = conn->Send(req);
  co_await waiter->WaitForPacket();
  // An error reply ends here too: signing in again would only meet the terms once more.
  if (!waiter->isError()) co_await OnCS_snsLogin(type, std::move(udid), std::move(email));
  // Covers a refused registration as well as a sign-in or character list that failed after it:
  // without a character there is nothing to return to in the lobby.
  if (!HasCharacter())
    if (UILobby* lobby = uiLobby()) lobby->EndFailedReLogin();
}

// TakeFirstCharacter reports through the shared flag. Guest mode ends only when it is set;
// otherwise the callers' HasCharacter checks decide what follows.
engine::Routine UIRegister::OnCS_GetCharList() {
  auto done = std::make_shared<bool>(false);
  co_await TakeFirstCharacter(done);
  if (*done)
    if (UILobby* lobby = uiLobby()) lobby->StopGuestEvent();
}

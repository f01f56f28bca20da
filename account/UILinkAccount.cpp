/*
 * Turns a result from a provider or Kakao sign-in into a linked account. The result is stored
 * first, then the backend is asked whether the account is registered: a known account leads to
 * signing in again, an unknown one to the terms and then an update request. A successful update
 * refreshes the user record and the saved sign-in kind, ends the guest state on the lobby and
 * closes the screen. The requests are static routines holding engine references, since the screen
 * can disappear while they wait; each checks its reference before using the screen again.
 */
#include "account/UILinkAccount.h"

#include <memory>
#include <utility>

#include "account/UIKakaoCalenderEvent.h"
#include "account/UILoginPage.h"
#include "app/AT.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "engine/runtime/Debug.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyMenu.h"
#include "net/Ask.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"

namespace {

// The linked account becomes the signed-in user's record and the saved sign-in kind.
void TakeLinkedAccount(const SC_UpdateAccount& reply, LoginType type) {
  Model* model = Model::instance();
  if (!model) return;
  if (auto user = model->userInfo()) user->OnSC_UpdateAccount(reply);
  model->saveData()->SetLogin(type);
}

}  // namespace

void UILinkAccount::DeclareFields(engine::FieldList<UILinkAccount>& f) {
  UIPopup::DeclareFields(f);
  f.Ref("uiTerms", &UILinkAccount::uiTerms);
  f.Ref("uiJoinPage", &UILinkAccount::uiJoinPage);
  f.Add("termsTemplate", &UILinkAccount::termsTemplate);
  f.Add("joinPageTemplate", &UILinkAccount::joinPageTemplate);
}

void UILinkAccount::Awake() {
  // The popups become siblings of this screen, so hiding the screen does not hide them; a screen
  // without a parent has to hold them itself.
  engine::GameObject* parent = gameObject()->parent() ? gameObject()->parent() : gameObject();
  // An instance already set in the scene wins, and an empty template name leaves the reference
  // null, which OpenTerms() handles. Spawned popups start hidden.
  if (!uiTerms && !termsTemplate.empty()) {
    uiTerms = SpawnObj<UITermsBase>(LoadTemplate(termsTemplate), parent);
    if (uiTerms) uiTerms->gameObject()->SetActive(false);
  }
  if (!uiJoinPage && !joinPageTemplate.empty()) {
    uiJoinPage = SpawnObj<UIJoinPageBase>(LoadTemplate(joinPageTemplate), parent);
    if (uiJoinPage) uiJoinPage->gameObject()->SetActive(false);
  }
}

UILobby* UILinkAccount::uiLobby() const { return _uiLobby.get(); }

void UILinkAccount::SetLobby(UILobby* lobby) { _uiLobby = lobby; }


// Null when the lobby, its menu or the event popup is absent, so callers must check it.
UIKakaoCalenderEvent* UILinkAccount::KakaoEvent() const {
  UILobby* lobby = _uiLobby.get();
  UILobbyMenu* menu = lobby ? lobby->uiLobbyMenu.get() : nullptr;
  return menu ? menu->uiKakaoEvent.get() : nullptr;
}

SignInDriver* UILinkAccount::Driver(bool kakao) {
  // Kept on the lobby's root, which stays shown: the Kakao event starts the settings' linking
  // while they are closed, and the driver's web steps need a live object.
  engine::GameObject* owner = _uiLobby ? _uiLobby->gameObject() : gameObject();
  // Called anew for each sign-in, because the kakao flag selects which handler the driver gets.
  SignInDriver* driver = ScreenSignInDriver(_signMgr, owner, this, kakao);
  if (!driver) UILoginPage::ShowNotAvailable();
  return driver;
}

void UILinkAccount::StartProviderSignIn(LoginType type) {
  SignInDriver* driver = Driver(false);
  if (!driver) return;
  switch (type) {
    case LoginType::Naver: driver->NaverSignIn(); break;
    case LoginType::FaceBook: driver->FacebookSignIn(); break;
    case LoginType::Google: driver->GoogleSignIn(); break;
    case LoginType::Apple: driver->AppleSignIn(); break;
    // Kakao is not served here; it has its own path in StartKakaoSignIn(), which asks for the
    // driver with the other flag.
    default: break;
  }
}

void UILinkAccount::StartKakaoSignIn() {
  if (SignInDriver* driver = Driver(true)) driver->KakaoSignIn();
}

// All three values are stored before OnProviderResult() runs: the check reads the uid at once, and
// OnCS_UpdateAccount() reads all of them after the terms were agreed.
void UILinkAccount::OnCompleteLogin(std::string udid, std::string email, LoginType type) {
  _linkedType = type;
  _linkedUid = std::move(udid);
  _linkedEmail = std::move(email);
  OnProviderResult();
}

void UILinkAccount::OnProviderResult() { StartRoutine(CheckAlreadyRegist(_linkedUid, false)); }

void UILinkAccount::OnCompleteLoginKakao(std::string nickname, std::string profile_image, std::string name,
                                         std::string email, std::string phone_number, std::string auid,
                                         std::string channel_yn, std::string opt_term_yn) {
  // The order must match the members of KakaoProfile. All values are strings, so the compiler
  // would not notice two that are swapped.
  _kakao = {std::move(nickname),     std::move(profile_image), std::move(name),       std::move(email),
            std::move(phone_number), std::move(auid),          std::move(channel_yn), std::move(opt_term_yn)};
  // The profile itself stays out of the log.
  engine::Debug::Log("Kakao sign-in answered for linking");
  if (!TakesKakaoResult()) return;
  Model* model = Model::instance();
  // A routine started on the model does not depend on this screen being active, which matters when
  // linking runs while the screen is closed.
  if (ChecksKakaoOnModel() && model)
    model->StartRoutine(CheckAlreadyRegist(_kakao.auid, true));
  else
    StartRoutine(CheckAlreadyRegist(_kakao.auid, true));
}

engine::Routine UILinkAccount::CheckAlreadyRegist(std::string id, bool isKakao) {
  return CheckRegist(engine::Ref<UILinkAccount>(this), std::move(id), isKakao);
}

// Takes the screen as a reference instead of running as a member, so that after the wait it can
// tell whether the screen still exists.
engine::Routine UILinkAccount::CheckRegist(engine::Ref<UILinkAccount> self, std::string id, bool isKakao) {
  auto req = std::make_shared<CS_GetUserRegistType>();
  (isKakao ? req->auid : req->udid) = std::move(id);
  // A failed request or an error reply (its alert shown) ends here.
  auto reply = co_await Ask<SC_GetUserRegistType>(req);
  if (!reply || !self) co_return;
  if (!reply->alreadyRegist) {
    self->OpenTerms(isKakao);
    co_return;
  }
  if (!isKakao) {
    self->ReLoginRegistered();
    co_return;
  }
  // The hook runs before the lobby starts the new sign-in, so a screen can still prepare for it.
  self->BeforeKakaoReLogin();
  if (UILobby* lobby = self->uiLobby()) lobby->ReLoginWithKakao(self->_kakao);
}

void UILinkAccount::OpenTerms(bool kakao) {
  UITermsBase* terms = uiTerms.get();
  if (!terms) {
    UILoginPage::ShowNotAvailable();
    return;
  }
  // Above whatever started the linking: the settings, the register popup or the Kakao event.
  terms->transform()->SetAsLastSibling();
  // The terms can be answered much later, so the callback holds a reference and does nothing when
  // the screen is gone by then.
  engine::Ref<UILinkAccount> self(this);
  terms->Open([self, kakao](JSONObject termsJson) {
    if (!self) return;
    if (kakao)
      self->OnKakaoTermsAgreed(std::move(termsJson));
    else
      self->SNSOnTermsAgree(std::move(termsJson));
  });
}

void UILinkAccount::SNSOnTermsAgree(JSONObject termsJson) {
  // A provider account has no password or phone number to send, so both stay empty.
  StartRoutine(OnCS_UpdateAccount(std::move(termsJson), {}, {}));
}

engine::Routine UILinkAccount::OnCS_UpdateAccount(JSONObject termsJson, std::string pw, std::string phoneNum) {
  return UpdateProvider(engine::Ref<UILinkAccount>(this), _linkedType, _linkedUid, _linkedEmail, std::move(termsJson),
                        std::move(pw), std::move(phoneNum));
}

// The account data comes in as copies, so another sign-in result arriving during the wait cannot
// change the type this request finishes with.
engine::Routine UILinkAccount::UpdateProvider(engine::Ref<UILinkAccount> self, LoginType type, std::string udid,
                                              std::string email, JSONObject termsJson, std::string pw,
                                              std::string phoneNum) {
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  auto req = std::make_shared<CS_UpdateAccount>();
  req->type = type;
  req->udid = udid;
  req->email = email;
  req->pwd = pw;
  req->phoneNum = phoneNum;
  req->termsJson = std::move(termsJson);
  engine::Ref<PacketWaiter> waiter = conn->Send(req);
  co_await waiter->WaitForPacket();
  auto reply = waiter->GetPacket<SC_UpdateAccount>();
  if (!reply || !self) co_return;
  // Success needs both signs: error code 0 and no error flag. Of the failures, only 105 is acted
  // on here.
  if (reply->errCode == 0 && !reply->isError) {
    TakeLinkedAccount(*reply, type);
    self->LinkDone(type);
  } else if (reply->errCode == 105) {
    // The provider account exists already: sign in to it instead.
    self->ReLoginRegistered();
  }
}

void UILinkAccount::StartKakaoUpdate(JSONObject termsJson) {
  Model* model = Model::instance();
  if (!model) return;
  // Runs on the model's object with a copy of the profile, so neither closing the screen nor a
  // newer Kakao result disturbs it.
  model->StartRoutine(OnCS_UpdateKakaoAccount(_kakao, std::move(termsJson)));
}

engine::Routine UILinkAccount::OnCS_UpdateKakaoAccount(KakaoProfile profile, JSONObject termsJson) {
  return UpdateKakao(engine::Ref<UILinkAccount>(this), _uiLobby, std::move(profile), std::move(termsJson));
}

// The lobby is passed beside the screen because it is still needed when the screen is gone: to end
// the guest state after a success, or to sign in again after 107.
engine::Routine UILinkAccount::UpdateKakao(engine::Ref<UILinkAccount> self, engine::Ref<UILobby> lobby,
                                           KakaoProfile profile, JSONObject termsJson) {
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  auto req = std::make_shared<CS_UpdateAccount>();
  req->type = LoginType::Kakao;
  req->auid = profile.auid;
  req->email = profile.email;
  req->name = profile.name;
  req->nickname = profile.nickname;
  req->phoneNum = profile.phone_number;
  req->profile_image = profile.profile_image;
  req->channel_yn = profile.channel_yn;
  req->opt_term_yn = profile.opt_term_yn;
  req->termsJson = std::move(termsJson);
  engine::Ref<PacketWaiter> waiter = conn->Send(req);
  co_await waiter->WaitForPacket();
  auto reply = waiter->GetPacket<SC_UpdateAccount>();
  // Unlike UpdateProvider(), this goes on without the screen; the user record and the saved kind
  // are updated either way.
  if (!reply) co_return;
  UIKakaoCalenderEvent* event = self ? self->KakaoEvent() : nullptr;
  if (reply->errCode == 0 && !reply->isError) {
    if (event) event->ShowConnectResult(true);
    TakeLinkedAccount(*reply, LoginType::Kakao);
    // LinkDone() already stops the guest event, so the lobby is called directly only when there is
    // no screen left to do it.
    if (self)
      self->LinkDone(LoginType::Kakao);
    else if (lobby)
      lobby->StopGuestEvent();
  } else if (reply->errCode == 107) {
    // This Kakao account exists already: sign in to it instead.
    if (Model* model = Model::instance()) model->saveData()->SetLogin(LoginType::Kakao);
    if (event) event->ShowConnectResult(false);
    if (lobby) lobby->ReLoginWithKakao(profile);
  }
}

void UILinkAccount::LinkDone(LoginType type) {
  AT::SendEvent(ATType::CHANGEOVER_SNS, {{"LoginType", type}});
  // The lobby leaves guest mode before the screen closes, and that step may already have closed
  // it; CloseAfterLink() therefore looks at the active state first.
  if (UILobby* lobby = _uiLobby.get()) lobby->StopGuestEvent();
  CloseAfterLink();
}

void UILinkAccount::CloseAfterLink() {
  // Linking can also finish for a screen that was never open, and then there is nothing to close.
  if (gameObject()->activeSelf()) Close();
}

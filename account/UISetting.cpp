/*
 * Shows the settings popup and applies each change as it is made, writing the save data out when
 * the popup closes. Open loads the saved values into the controls, whose handlers update the save
 * data, the sound and the push service. Which rows appear depends on whether the saved login type
 * is Guest. Account actions either go to the lobby or run as routines here: unlinking Kakao is a
 * chain of unlink, rollback and logout, and linking a guest relies on the UILinkAccount base.
 */
#include "account/UISetting.h"

#include <memory>

#include "account/ButtonBinding.h"
#include "account/SignOut.h"
#include "account/UIKakaoCalenderEvent.h"
#include "account/UILoginPage.h"
#include "app/AT.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/Settings.h"
#include "app/SoundManager.h"
#include "app/Version.h"
#include "lobby/UILobby.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"
#include "platform/PushService.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

namespace {

// Null while there is no Model; the callers test for it and skip their work on the save data.
SaveData* Save() {
  Model* model = Model::instance();
  return model ? model->saveData() : nullptr;
}

// A reply of the second host that went through: not failed, code 1000.
template <class T>
bool SecondHostOk(const engine::Ref<PacketWaiter>& waiter) {
  // This host reports success as 1000, so a reply with errCode 0 counts as a failure here, as do a
  // missing waiter and a missing reply.
  if (!waiter || waiter->failed()) return false;
  std::shared_ptr<T> reply = waiter->GetPacket<T>();
  return reply && reply->errCode == 1000;
}

}  // namespace

void UISetting::DeclareFields(engine::FieldList<UISetting>& f) {
  UILinkAccount::DeclareFields(f);
  f.Ref("scvSetting", &UISetting::scvSetting);
  f.Ref("prgBGM", &UISetting::prgBGM);
  f.Ref("prgEffect", &UISetting::prgEffect);
  f.Ref("lbVer", &UISetting::lbVer);
  f.Ref("tglPush", &UISetting::tglPush);
  f.Ref("btnWithdraw", &UISetting::btnWithdraw);
  f.Ref("goGuestSet", &UISetting::goGuestSet);
  f.Ref("goMemberSet", &UISetting::goMemberSet);
  f.Ref("btnUnlinkKakao", &UISetting::btnUnlinkKakao);
  f.Ref("btnLogout", &UISetting::btnLogout);
  f.Ref("btnClassConn", &UISetting::btnClassConn);
  f.Ref("btnChannelKakao", &UISetting::btnChannelKakao);
  f.Ref("btnClose", &UISetting::btnClose);
  f.Ref("btnEmail", &UISetting::btnEmail);
  f.Ref("btnNaverConn", &UISetting::btnNaverConn);
  f.Ref("btnFaceBookConn", &UISetting::btnFaceBookConn);
  f.Ref("btnGoogle", &UISetting::btnGoogle);
  f.Ref("btnAppleConn", &UISetting::btnAppleConn);
  f.Ref("btnKakaoConn", &UISetting::btnKakaoConn);
}

void UISetting::Awake() {
  UILinkAccount::Awake();
  BindButton(btnEmail, this, &UISetting::OnButton_btnEmail);
  BindButton(btnNaverConn, this, &UISetting::OnButton_BtnNaverConn);
  BindButton(btnFaceBookConn, this, &UISetting::OnButton_BtnFaceBookConn);
  BindButton(btnGoogle, this, &UISetting::OnButton_BtnGoogleConn);
  BindButton(btnAppleConn, this, &UISetting::OnButton_BtnAppleConn);
  BindButton(btnKakaoConn, this, &UISetting::OnButton_btnKakaoConn);
  BindButton(btnWithdraw, this, &UISetting::OnButton_btnWithdraw);
  BindButton(btnUnlinkKakao, this, &UISetting::Onbutton_btnKakaoUnLink);
  BindButton(btnLogout, this, &UISetting::OnButton_btnLogout);
  BindButton(btnClassConn, this, &UISetting::OnButton_btnClassConn);
  BindButton(btnChannelKakao, this, &UISetting::OnButton_btnChannelKakao);
  BindButton(btnClose, this, &UISetting::OnButton_btnClose);
  // Bound ahead of Open, so the saved values it puts into the controls also reach these handlers
  // and are applied to the sound.
  BindToggle(tglPush, this, &UISetting::OnToggle_tglPush);
  BindSlider(prgBGM, this, &UISetting::OnSlider_prgBGM);
  BindSlider(prgEffect, this, &UISetting::OnSlider_prgEffect);
}

// Needs the lobby and the join page in place: the lobby serves the account buttons, and the join
// callback tells this popup that the guest was linked.
void UISetting::SetData(UILobby* uiLobby) {
  SetLobby(uiLobby);
  if (lbVer) lbVer->SetText(Lt::text("APPLICATION_VERSION", Version::bundleStr()));
  LoginState();
  engine::Ref<UISetting> self(this);
  if (UIJoinPageBase* join = uiJoinPage.get())
    join->SetData([self](bool isLinkAccount, std::string id, std::string pw) {
      if (self) self->OnJoinSuccess(isLinkAccount, std::move(id), std::move(pw));
    });
}

void UISetting::LoginState() {
  SaveData* save = Save();
  // Without save data this is false, so the member layout is the fallback.
  const bool guest = save && save->loginType == LoginType::Guest;
  if (btnWithdraw) btnWithdraw->gameObject()->SetActive(!guest);
  if (goGuestSet) goGuestSet->SetActive(guest);
  // Shown for guests too; what a guest loses is the withdraw button and vertical scrolling, and
  // what it gains is the guest block.
  if (goMemberSet) goMemberSet->SetActive(true);
  if (scvSetting) scvSetting->SetVertical(!guest);
}

UIPopup* UISetting::Open() {
  UIPopup::Open();
  AT::SendEvent(ATType::OPEN_SETTING);
  SaveData* save = Save();
  if (!save) return this;
  // Setting a control to a different value runs its handler, as a learner's change would.
  if (prgBGM) prgBGM->SetValue(save->option.bgmScale);
  if (prgEffect) prgEffect->SetValue(save->option.effectScale);
  if (tglPush) tglPush->SetIsOn(save->isPushOn);
  // Called directly because the toggle's handler runs only on a change: with push saved as off and
  // the toggle already off, SetIsOn(false) would leave the label as it was.
  ShowPushLabel(save->isPushOn);
  return this;
}

void UISetting::Close() {
  // Reset so that nothing held for a Kakao sign-in carries over to the next opening.
  _kakao = {};
  // The handlers change the save data only in memory, so this is where a learner's changes to
  // sound and push are written out.
  if (SaveData* save = Save()) save->Save();
  UIPopup::Close();
}

void UISetting::ShowPushLabel(bool on) {
  if (!tglPush) return;
  tglPush->SetText(Lt::text(on ? "PUSH_ON" : "PUSH_OFF"));
  if (engine::Text* label = tglPush->lbText()) label->SetColor(on ? UI_COLOR_BLUE : UI_COLOR_GRAY);
}

// Keeps three things in step: the saved flag, the push service's token registration and the label.
// The last two follow the toggle even without save data.
void UISetting::OnToggle_tglPush(bool on) {
  if (SaveData* save = Save()) save->isPushOn = on;
  platform::PushService::Instance().SetTokenRegistrationOnInitEnabled(on);
  ShowPushLabel(on);
}

void UISetting::OnSlider_prgBGM(float v) {
  // The value is kept even when no SoundManager exists; otherwise the volume follows the slider
  // while it moves.
  if (SaveData* save = Save()) save->option.bgmScale = v;
  if (SoundManager* sound = SoundManager::instance()) sound->BGMVolumeControl(v);
}

void UISetting::OnSlider_prgEffect(float v) {
  if (SaveData* save = Save()) save->option.effectScale = v;
  if (SoundManager* sound = SoundManager::instance()) sound->EffectVolumeControl(v);
}

void UISetting::OnButton_btnLogout() { StartRoutine(OnCS_Logout()); }

engine::Routine UISetting::OnCS_Logout() {
  co_await SignOutWithBackend();
  // A sign-out that did not go through leaves the user held, and the learner stays in the lobby.
  if (SignedIn()) co_return;
  if (UILobby* lobby = uiLobby()) lobby->MoveToLogin();
}

void UISetting::OnButton_btnWithdraw() {
  if (UILobby* lobby = uiLobby()) lobby->OpenWithdraw();
}

void UISetting::OnButton_btnClassConn() {
  if (UILobby* lobby = uiLobby()) lobby->OnButton_btnClassConn();
}

void UISetting::OnButton_btnChannelKakao() {
  // Only a web page is opened from a setting.
  Utils::OpenWebPage(Settings::Get("kakao.channelUrl"));
}

void UISetting::SetStateKakaoSync(KakaoSyncType type) {
  // The unlink button is offered for KakaoSyncType::O alone; any other value hides it.
  if (btnUnlinkKakao) btnUnlinkKakao->gameObject()->SetActive(type == KakaoSyncType::O);
}

void UISetting::Onbutton_btnKakaoUnLink() { StartRoutine(CKakaoUnLink()); }

// The first of three steps, each started only after the one before succeeded: unlink, rollback,
// then logout. A failed unlink stops here with the account still signed in.
engine::Routine UISetting::CKakaoUnLink() {
  GSConn* conn = GSConn::instance();
  Model* model = Model::instance();
  if (!conn || !model || !model->userInfo()) co_return;
  auto request = std::make_shared<CS_KakaoUnLink>();
  request->auid = model->userInfo()->kakao_auid;
  // A copy of its own, because the rollback needs the auid after the wait, when the held user may
  // have changed.
  const std::string auid = request->auid;
  engine::Ref<PacketWaiter> waiter = conn->Send(request);
  co_await waiter->WaitForPacket();
  if (!SecondHostOk<SC_KakaoUnLink>(waiter)) co_return;
  co_await CCKakaoRollBack(auid);
}

engine::Routine UISetting::CCKakaoRollBack(std::string auid) {
  GSConn* conn = GSConn::instance();
  if (!conn) co_return;
  auto request = std::make_shared<CS_KakaoRollback>();
  request->auid = std::move(auid);
  engine::Ref<PacketWaiter> waiter = conn->Send(request);
  co_await waiter->WaitForPacket();
  // A failure here leaves the account unlinked on the Kakao side and still signed in.
  if (!SecondHostOk<SC_KakaoRollback>(waiter)) co_return;
  // Logout comes last, so the session is given up only after both requests were confirmed.
  co_await OnCS_Logout();
}

// --- Linking the guest's account.

void UISetting::OnButton_btnEmail() {
  if (uiJoinPage)
    uiJoinPage->Open();
  else
    UILoginPage::ShowNotAvailable();
}

void UISetting::OnButton_BtnNaverConn() { StartProviderSignIn(LoginType::Naver); }
void UISetting::OnButton_BtnFaceBookConn() { StartProviderSignIn(LoginType::FaceBook); }
void UISetting::OnButton_BtnGoogleConn() { StartProviderSignIn(LoginType::Google); }
void UISetting::OnButton_BtnAppleConn() { StartProviderSignIn(LoginType::Apple); }
void UISetting::OnButton_btnKakaoConn() { StartKakaoSignIn(); }

void UISetting::OnJoinSuccess(bool, std::string, std::string) {
  if (UILobby* lobby = uiLobby()) lobby->StopGuestEvent();
  // Reads the saved login type again, so the rows switch from the guest layout once that type is
  // no longer Guest.
  LoginState();
  if (uiJoinPage) uiJoinPage->Close();
}

void UISetting::KakaoOnTermsAgree(JSONObject termsJson) { StartKakaoUpdate(std::move(termsJson)); }

void UISetting::ReLoginRegistered() {
  // The lobby carries out the sign-in; UIRegister, by contrast, answers the same hook by starting
  // its own WaitLogout routine.
  if (UILobby* lobby = uiLobby()) lobby->ReLogin(_linkedUid, _linkedEmail, _linkedType);
}

void UISetting::BeforeKakaoReLogin() {
  // Skipped when there is no event popup to tell.
  if (UIKakaoCalenderEvent* event = KakaoEvent()) event->ShowConnectResult(false);
}

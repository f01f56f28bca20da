/*
 * Connects the lobby's buttons to its popups and handles the change from a guest to a registered
 * account. Awake binds the buttons and makes popups that the scene lacks, and Init later hands
 * them the lobby and the book list, so Awake has to come first. The re-login path signs out, signs
 * in with the new account and takes its first character; success ends guest mode in place through
 * StopGuestEvent, and a failure after the sign-out goes to the login screen. The saved login type
 * decides what a guest may see or press.
 */
#include "lobby/UILobby.h"

#include "account/ButtonBinding.h"
#include "account/CharacterTail.h"
#include "account/SignOut.h"
#include "account/UIRegister.h"
#include "account/UISetting.h"
#include "account/UIWithdrawal.h"
#include "app/ConstanceKey.h"
#include "app/GD.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneLoader.h"
#include "engine/device/Application.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/GameObject.h"
#include "lobby/Lobby.h"
#include "lobby/UIConnClass.h"
#include "lobby/UILobbyMenu.h"
#include "net/Ask.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/LibraryPackets.h"
#include "net/packets/UserInfo.h"
#include "ui/Alert.h"
#include "ui/Lt.h"
#include "ui/Utils.h"

void UILobby::DeclareFields(engine::FieldList<UILobby>& f) {
  f.Ref("uiLobbyMenu", &UILobby::uiLobbyMenu);
  f.Ref("uiConnClass", &UILobby::uiConnClass);
  f.Add("pfConnClass", &UILobby::pfConnClass);
  f.Ref("btnKakaoSync", &UILobby::btnKakaoSync);
  f.Ref("btnSignIn", &UILobby::btnSignIn);
  f.Ref("btnSetting", &UILobby::btnSetting);
  f.Ref("btnClassConn", &UILobby::btnClassConn);
  f.Ref("btnSearch", &UILobby::btnSearch);
  f.Ref("btnMoveToLogin", &UILobby::btnMoveToLogin);
  f.Ref("btnRegister", &UILobby::btnRegister);
  f.Ref("uiSetting", &UILobby::uiSetting);
  f.Ref("uiRegister", &UILobby::uiRegister);
  f.Ref("uiWithdraw", &UILobby::uiWithdraw);
  f.Add("settingTemplate", &UILobby::settingTemplate);
  f.Add("registerTemplate", &UILobby::registerTemplate);
  f.Add("withdrawTemplate", &UILobby::withdrawTemplate);
}

namespace {

// Null until the model exists, so callers test the result.
SaveData* Save() {
  Model* model = Model::instance();
  return model ? model->saveData() : nullptr;
}

// Missing save data counts as not being a guest.
bool IsGuest() {
  SaveData* save = Save();
  return save && save->loginType == LoginType::Guest;
}

}  // namespace

void UILobby::Awake() {
  BindButton(btnSetting, this, &UILobby::OnButton_btnSetting);
  BindButton(btnClassConn, this, &UILobby::OnButton_btnClassConn);
  BindButton(btnSearch, this, &UILobby::OnButton_btnSearch);
  BindButton(btnMoveToLogin, this, &UILobby::OnButton_btnMoveToLogin);
  BindButton(btnRegister, this, &UILobby::OnButton_btnRegister);
  // Signing in and registering open the same popup.
  BindButton(btnSignIn, this, &UILobby::OnButton_btnRegister);
  BindButton(btnKakaoSync, this, &UILobby::OnButton_btnKakaoSync);
  // A popup already in the scene is kept, and a made one stays hidden until opened. This happens
  // in Awake so that Init finds the popups ready to receive this lobby.
  if (!uiSetting && !settingTemplate.empty()) {
    uiSetting = SpawnObj<UISetting>(LoadTemplate(settingTemplate), gameObject());
    if (uiSetting) uiSetting->gameObject()->SetActive(false);
  }
  if (!uiRegister && !registerTemplate.empty()) {
    uiRegister = SpawnObj<UIRegister>(LoadTemplate(registerTemplate), gameObject());
    if (uiRegister) uiRegister->gameObject()->SetActive(false);
  }
  if (!uiWithdraw && !withdrawTemplate.empty()) {
    uiWithdraw = SpawnObj<UIWithdrawal>(LoadTemplate(withdrawTemplate), gameObject());
    if (uiWithdraw) uiWithdraw->gameObject()->SetActive(false);
  }
}

// Passes the lobby down to its popups and menu, then settles what depends on the account. Each
// part is optional, and a missing one is skipped.
void UILobby::Init(Lobby* lobby, const SC_QNBookList& reply) {
  UIBridge::Init(lobby);
  _lobby = lobby;
  if (UISetting* setting = uiSetting.get()) setting->SetData(this);
  if (UIRegister* reg = uiRegister.get()) reg->SetData(this);
  if (UILobbyMenu* menu = uiLobbyMenu.get()) menu->SetData(this, reply);
  if (!uiConnClass && !pfConnClass.empty()) {
    if (engine::GameObject* go = SpawnObj(LoadTemplate(pfConnClass), gameObject(), true)) {
      go->SetActive(false);
      uiConnClass = go->GetComponent<UIConnClass>();
    }
  }
  if (UIConnClass* conn = uiConnClass.get()) {
    conn->SetData();
    if (UILobbyMenu* menu = uiLobbyMenu.get()) {
      // Removing first keeps a second Init from connecting the menu twice, which would reload the
      // homework twice for one event.
      conn->OnHomeworkActive.Remove(menu, &UILobbyMenu::HomeworkParentActive);
      conn->OnHomeworkActive.Add(menu, &UILobbyMenu::HomeworkParentActive);
      conn->OnReloadHomework.Remove(menu, &UILobbyMenu::HomeworkReload);
      conn->OnReloadHomework.Add(menu, &UILobbyMenu::HomeworkReload);
    }
  }
  if (!IsGuest() && btnSignIn) btnSignIn->gameObject()->SetActive(false);
  OfferSurvey();
  SetStateKakaoSync(reply.kakaoSync.syncType);
}

// Offers the survey until it is answered, and only for the KR locale while its closing time lies
// ahead. An empty or unreadable closing time means no offer.
void UILobby::OfferSurvey() {
  SaveData* save = Save();
  Model* model = Model::instance();
  if (!save || save->isSurvey || !model || model->connLocale() != "KR") return;
  // Read without the strict parse, which would report a missing or odd constant as a fault.
  engine::DateTime finish;
  const std::string text = GD::GetStrConst(ConstanceKey::QN_SURVEY_FINISH);
  if (text.empty() || !engine::DateTime::TryParseExact(text, engine::DateTime::DefaultFormat, finish)) return;
  if (!(finish > engine::DateTime::Now())) return;
  Alert::Show(Lt::text("NOTICE"), Lt::text("META_SURVEY_DESC"), Lt::text("BTN_TAKEPART"), Lt::text("CLOSE"),
              [](bool yes) {
                // Pushed aside by another alert, the offer was not answered: it comes again.
                if (Alert::isReplacing()) return;
                if (yes) {
                  const std::string url = GD::GetStrConst(ConstanceKey::QN_SURVEY_URL);
                  // A constant from the server: only a web page is opened.
                  if (!url.empty()) Utils::OpenWebPage(url);
                }
                // Either answer counts: declining also marks the survey as done, so it is not
                // offered again. The save data is looked up afresh because the alert may be
                // answered much later.
                if (SaveData* s = Save()) {
                  s->isSurvey = true;
                  s->Save();
                }
              },
              AlertType::YesNo);
}

// The lobby button needs both a registered account and type Y, while the settings popup gets the
// type in every case and decides for itself.
void UILobby::SetStateKakaoSync(KakaoSyncType type) {
  if (btnKakaoSync) btnKakaoSync->gameObject()->SetActive(!IsGuest() && type == KakaoSyncType::Y);
  if (UISetting* setting = uiSetting.get()) setting->SetStateKakaoSync(type);
}

void UILobby::OnButton_btnSetting() {
  if (UISetting* setting = uiSetting.get()) setting->Open();
}

// Guests get an alert whose extra button leads to the login scene; others have their class data
// loaded first.
void UILobby::OnButton_btnClassConn() {
  if (!IsGuest()) {
    StartRoutine(GetStudentInfo());
    return;
  }
  Alert::Show(Lt::text("NOTICE_GUESTMODE"), Lt::text("GUEST_CANNOT"), AlertAction(), AlertType::Yes, "im_alert",
              [] { SceneLoader::Switch(SceneType::Login, false); }, Lt::text("SIGN_UP_IN"));
}

// The classes are stored in the user info before the popup opens, so that it can find the new ones
// there. Without a usable reply the popup stays closed.
engine::Routine UILobby::GetStudentInfo() {
  std::shared_ptr<SC_VXStudentInfo> reply = co_await Ask<SC_VXStudentInfo>(std::make_shared<CS_VXStudentInfo>());
  if (!reply || !reply->classDatas) co_return;
  Model* model = Model::instance();
  if (model && model->userInfo()) model->userInfo()->classDatas = reply->classDatas;
  if (UIConnClass* conn = uiConnClass.get()) conn->Open();
}

void UILobby::OnButton_btnSearch() {
  if (UILobbyMenu* menu = uiLobbyMenu.get()) menu->OpenSearch();
}

void UILobby::OnButton_btnMoveToLogin() { MoveToLogin(); }

void UILobby::OnButton_btnRegister() {
  if (UIRegister* reg = uiRegister.get()) reg->Open();
}

void UILobby::OnButton_btnKakaoSync() {
  if (UISetting* setting = uiSetting.get()) setting->OnButton_btnKakaoConn();
}

void UILobby::MoveToLogin() {
  if (Lobby* l = _lobby.get()) l->MoveToLogin();
}

void UILobby::OpenWithdraw() {
  if (UIWithdrawal* withdraw = uiWithdraw.get()) withdraw->Open();
}

// Turns the lobby from guest to registered without reloading the scene. The register popup is
// closed only if it is showing, as it may have been what started the re-login.
void UILobby::StopGuestEvent() {
  if (btnSignIn) btnSignIn->gameObject()->SetActive(false);
  if (UILobbyMenu* menu = uiLobbyMenu.get()) menu->StopGuestEvent();
  if (UIRegister* reg = uiRegister.get(); reg && reg->gameObject()->activeSelf()) reg->Close();
  if (UISetting* setting = uiSetting.get()) setting->LoginState();
}

// --- Re-login as a registered account.

void UILobby::ReLogin(std::string uid, std::string email, LoginType type) {
  StartRoutine(WaitLogout(std::move(uid), std::move(email), type));
}

void UILobby::ReLoginWithKakao(KakaoProfile profile) { StartRoutine(WaitLogoutForKakao(std::move(profile))); }

// Signs out, then in again with the new account, and judges the result by whether a character is
// held at the end.
engine::Routine UILobby::WaitLogout(std::string uid, std::string email, LoginType type) {
  co_await OnCS_Logout(false);
  // Has to be read between the two steps, since a successful login would hide whether the sign-out
  // worked. If the sign-out failed, the user is still signed in and stays in the lobby even when
  // the login fails too.
  const bool signedOut = !SignedIn();
  co_await OnCS_snsLogin(type, std::move(uid), std::move(email));
  if (signedOut && !HasCharacter()) EndFailedReLogin();
}

// Follows the same steps as WaitLogout, with the Kakao request in place of the other login.
engine::Routine UILobby::WaitLogoutForKakao(KakaoProfile profile) {
  co_await OnCS_Logout(false);
  const bool signedOut = !SignedIn();
  co_await OnCS_KakaoLogin(std::move(profile));
  if (signedOut && !HasCharacter()) EndFailedReLogin();
}

void UILobby::EndFailedReLogin() {
  // The login may have succeeded and only the character be missing; that half-finished session is
  // ended on the device before the login screen appears.
  if (SignedIn()) SignOutOnDevice();
  MoveToLogin();
}

// Goes to the login screen only if the sign-out took effect. The re-login routines pass false,
// because they carry on with a new login.
engine::Routine UILobby::OnCS_Logout(bool moveToLogin) {
  co_await SignOutWithBackend();
  if (moveToLogin && !SignedIn()) MoveToLogin();
}

engine::Routine UILobby::OnCS_snsLogin(LoginType type, std::string udid, std::string email) {
  Model* model = Model::instance();
  if (!model) co_return;
  // The chosen login type is recorded before the server answers, so it stays recorded even when
  // the login is refused.
  model->saveData()->SetLogin(type);
  auto reply = co_await Ask<SC_Login>(ProviderLoginRequest(type, udid, email));
  if (!reply || reply->errCode != 0) co_return;
  // The user is set before the characters are requested, and a refused login reaches neither step.
  Model::instance()->SetUser(*reply);
  co_await OnCS_GetCharList();
}

engine::Routine UILobby::OnCS_KakaoLogin(KakaoProfile profile) {
  Model* model = Model::instance();
  if (!model) co_return;
  model->saveData()->loginType = LoginType::Kakao;
  model->saveData()->Save();
  auto reply = co_await Ask<SC_Login>(KakaoLoginRequest(profile));
  if (!reply) co_return;
  Model::instance()->SetUser(*reply);
  co_await OnCS_GetCharList();
}

engine::Routine UILobby::OnCS_GetCharList() {
  // The flag is shared with the awaited routine, which reports through it whether a character was
  // taken; only then does guest mode end.
  auto done = std::make_shared<bool>(false);
  co_await TakeFirstCharacter(done);
  if (*done) StopGuestEvent();
}

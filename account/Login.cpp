#include "account/Login.h"

#include <utility>

#include "account/CharacterTail.h"
#include "account/KakaoProfile.h"
#include "account/UILogin.h"
#include "account/UILoginPage.h"
#include "app/AT.h"
#include "app/MobileManager.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneLoader.h"
#include "engine/device/SystemInfo.h"
#include "engine/runtime/Debug.h"
#include "net/Ask.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/ServerSelector.h"
#include "net/SessionCookie.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"
#include "ui/Alert.h"
#include "ui/Lt.h"

namespace {

// The loading overlay lies above the alert box. While start-up work shows an alert, the scene's
// hold on the overlay is let go so that the alert can be answered, and taken again after it.
engine::Routine WaitAnsweringAlerts(engine::RoutineHandle work) {
  bool held = true;
  while (work.IsRunning()) {
    const bool alert = Alert::isOpened();
    if (held && alert) {
      HBBehaviour::HideLoading();
      held = false;
    } else if (!held && !alert) {
      HBBehaviour::ShowLoading(false);
      held = true;
    }
    co_await engine::NextFrame();
  }
  if (!held) HBBehaviour::ShowLoading(false);
}

}  // namespace

void Login::DeclareFields(engine::FieldList<Login>& f) {
  SceneBase::DeclareFields(f);
  f.Ref("uiLogin", &Login::uiLogin);
  f.Ref("beforeLogin", &Login::beforeLogin);
  f.Ref("serverSelector", &Login::serverSelector);
  f.Add("serverSelectorTemplate", &Login::serverSelectorTemplate);
}

void Login::Awake() {
  SceneBase::Awake();
  if (!serverSelector && !serverSelectorTemplate.empty()) {
    serverSelector = SpawnObj<ServerSelector>(LoadTemplate(serverSelectorTemplate), gameObject());
    if (serverSelector) serverSelector->gameObject()->SetActive(false);
  }
}

void Login::Start() {
  SceneBase::Start();
  curScene_ = this;
  // During a switch the loader enters the scene once it sees it registered.
  if (!SceneLoader::instance()->isLoading()) OnEnter();
}

void Login::OnEnter() {
  uiBridge_ = uiLogin.get();
  StartRoutine(LoadScene());
}

void Login::OnLeave() { SceneBase::OnLeave(); }

bool Login::OnBack() { return SceneBase::OnBack(); }

engine::Routine Login::LoadScene() {
  ShowLoading(false);
  while (!Model::instance()) co_await engine::NextFrame();

  while (isInternetReachable && !isInternetReachable()) {
    HideLoading();
    Alert::Show(Lt::text("NOTICE"), Lt::text("NOT_CONNECT_NETWORK"), Lt::text("RETRY"), "", nullptr, AlertType::Yes);
    co_await Alert::WaitForAlert();
    ShowLoading(false);
  }

  // Started on the model, which outlives the scene; its alerts must be answerable.
  Model* model = Model::instance();
  co_await WaitAnsweringAlerts(model->StartRoutine(model->LoadGame()));

  SceneBase::OnEnter();
  if (MobileManager* mobile = Model::instance()->mobileManager())
    co_await WaitAnsweringAlerts(mobile->StartRoutine(mobile->AOS_CheckPermission()));

  if (uiLogin) uiLogin->Init(this);
  SetUI(gameObject());
  isInit = true;
  HideLoading();

  SaveData* saveData = Model::instance()->saveData();
  if (saveData->authSession.isSession() && saveData->loginType != LoginType::Guest) {
    co_await OnCS_GetCharList();
  } else if (!saveData->lastLogin.empty()) {
    if (uiLogin) uiLogin->OpenLastLoginList();
  }
}

engine::Routine Login::OnCS_guestLogin() {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;
  // The guest kind never joins the list of earlier sign-ins.
  SaveData* saveData = model->saveData();
  saveData->loginType = LoginType::Guest;
  saveData->Save();

  auto req = std::make_shared<CS_GuestLogin>();
  req->uid = engine::SystemInfo::deviceUniqueIdentifier();
  req->deviceInfo = model->GetDeviceInfo();
  auto reply = co_await Ask<SC_GuestLogin>(req);
  if (!reply) co_return;

  Model::instance()->SetUser(*reply);
  if (reply->newUser) {
    AT::SendEvent(ATType::USER_REGISTER);
    StartRoutine(CreateCharacter("M"));
  } else {
    StartRoutine(OnCS_GetCharList());
  }
}

engine::Routine Login::OnCS_emailLogin(std::string id, std::string pw) {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;
  model->saveData()->SetLogin(LoginType::Email);

  auto req = std::make_shared<CS_Login>();
  req->type = LoginType::Email;
  req->userId = id;
  req->udid = id;
  req->email = id;
  req->pwd = pw;
  req->deviceInfo = model->GetDeviceInfo();
  engine::Ref<PacketWaiter> waiter = conn->Send(req);
  co_await waiter->WaitForPacket();
  const bool failed = waiter->isError();
  auto reply = waiter->GetPacket<SC_Login>();
  // The reply base shows nothing for 50, which the provider paths answer with registration;
  // here it is an address the backend does not know, and the learner must be told.
  if (reply && reply->errCode == 50) {
    reply->ShowError();
    co_return;
  }
  if (failed || !reply) co_return;
  LoginAction(*reply);
}

engine::Routine Login::OnCS_snsLogin(LoginType type, std::string udid, std::string email) {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;
  engine::Ref<PacketWaiter> waiter = conn->Send(ProviderLoginRequest(type, udid, email));
  co_await waiter->WaitForPacket();
  std::shared_ptr<SC_Login> reply = waiter->GetPacket<SC_Login>();
  // Cancelled on the transport's alert: nothing to read.
  if (!reply) co_return;

  model = Model::instance();
  model->saveData()->SetLogin(type);
  if (reply->errCode == 50) {
    if (uiLogin) uiLogin->OpenTerms(email, udid);
    co_return;
  }
  if (reply->errCode != 0 || reply->isError) co_return;
  if (!model->userInfo()) {
    LoginAction(*reply);
    co_return;
  }
  UILoginPage* page = uiLogin ? uiLogin->uiLoginPage.get() : nullptr;
  if (!page) co_return;
  engine::Ref<Login> self(this);
  page->ShowGuestWarning([self, reply, type] {
    Model* m = Model::instance();
    if (!self || !m) return;
    // The reply saved the new member's session; signing the guest out must not take it away.
    // (The guest cannot be signed out before the request: a new provider account links it.)
    const AuthSession session = m->saveData()->authSession;
    m->Logout();
    m->saveData()->authSession = session;
    if (GSConn* conn = GSConn::instance()) conn->auth = session;
    m->saveData()->SetLogin(type);
    self->LoginAction(*reply);
  });
}

void Login::LoginAction(const SC_Login& packet) {
  if (Model* model = Model::instance()) model->SetUser(packet);
  StartRoutine(OnCS_GetCharList());
}

engine::Routine Login::OnCS_GetCharList() {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;

  if (!model->userInfo()) {
    SaveData* saveData = model->saveData();
    auto req = std::make_shared<CS_SessionLogin>();
    req->session = SessionCookie::LoginValue(saveData->authSession.data);
    req->deviceInfo = model->GetDeviceInfo();
    auto reply = co_await Ask<SC_SessionLogin>(req);
    if (!reply) co_return;
    model = Model::instance();
    model->SetUser(*reply);
    model->saveData()->SetLogin(model->saveData()->loginType);
  }

  auto done = std::make_shared<bool>(false);
  co_await TakeFirstCharacter(done);
  if (*done) MoveLobby();
}

engine::Routine Login::CreateCharacter(std::string sex) {
  auto done = std::make_shared<bool>(false);
  co_await MakeCharacter(std::move(sex), done);
  if (*done) MoveLobby();
}

void Login::MoveLobby() { SwitchScene(SceneType::Lobby); }

/*
 * Connects the first screen's buttons and the login page to the requests of the login scene.
 * Init() must supply that scene, since most methods only forward to it and do nothing without it.
 * Kakao is handled here instead: a sign-in answered with error 50 parks the profile in the fields,
 * opens the terms and continues as a registration once they are agreed. Both Kakao requests end in
 * the scene's LoginAction() when they succeed.
 */
#include "account/UILogin.h"

#include <utility>

#include "account/ButtonBinding.h"
#include "account/KakaoProfile.h"
#include "account/Login.h"
#include "account/UILoginPage.h"
#include "app/Model.h"
#include "app/SaveData.h"
#include "app/SceneBase.h"
#include "engine/runtime/Debug.h"
#include "net/GSConn.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"

void UILogin::DeclareFields(engine::FieldList<UILogin>& f) {
  f.Ref("goKakaoEventNoti", &UILogin::goKakaoEventNoti);
  f.Ref("uiLoginPage", &UILogin::uiLoginPage);
  f.Ref("btnLogin", &UILogin::btnLogin);
  f.Ref("btnGuestLogin", &UILogin::btnGuestLogin);
  f.Add("loginPageTemplate", &UILogin::loginPageTemplate);
}

void UILogin::Awake() {
  BindButton(btnLogin, this, &UILogin::OnButton_btnLogin);
  BindButton(btnGuestLogin, this, &UILogin::OnButton_btnGuestLogin);
  // A page placed in the scene is kept; otherwise one is made from the template as a child of this
  // object and stays hidden until the login button opens it.
  if (!uiLoginPage && !loginPageTemplate.empty()) {
    uiLoginPage = SpawnObj<UILoginPage>(LoadTemplate(loginPageTemplate), gameObject());
    if (uiLoginPage) uiLoginPage->gameObject()->SetActive(false);
  }
}

void UILogin::Init(SceneBase* scene) {
  // The cast gives null for any other kind of scene, and the methods that need the login scene
  // check for that.
  _login = dynamic_cast<Login*>(scene);
  if (uiLoginPage) uiLoginPage->SetData(this);
  if (goKakaoEventNoti) {
    Model* model = Model::instance();
    // The note needs all three: a model, the locale "KR" and a running event period.
    goKakaoEventNoti->SetActive(model && model->connLocale() == "KR" && model->isKakaoEventPeriod());
  }
}

void UILogin::OpenLastLoginList() {
  if (uiLoginPage) uiLoginPage->OpenLastLoginList();
}

void UILogin::OpenTerms(std::string email, std::string udid) {
  if (uiLoginPage) uiLoginPage->OpenTerms(std::move(email), std::move(udid));
}

// The meaning of key and value depends on the kind: for e-mail they are the id and password, for
// Kakao value carries the e-mail address and key is unused, and for other providers both go on to
// the scene's SNS sign-in. Each branch is awaited, so the caller resumes only after the request
// has ended.
engine::Routine UILogin::OnCSLogin(LoginType type, std::string key, std::string value, std::string nickname,
                                   std::string profile_image, std::string name, std::string phone_number,
                                   std::string auid, std::string channel_yn, std::string opt_term_yn) {
  Login* scene = _login.get();
  if (!scene) co_return;
  switch (type) {
    case LoginType::Guest:
      co_await scene->OnCS_guestLogin();
      break;
    case LoginType::Kakao:
      co_await OnCS_KakaoLogin(std::move(nickname), std::move(profile_image), std::move(name), std::move(value),
                               std::move(phone_number), std::move(auid), std::move(channel_yn),
                               std::move(opt_term_yn));
      break;
    case LoginType::Email:
      co_await scene->OnCS_emailLogin(std::move(key), std::move(value));
      break;
    default:
      co_await scene->OnCS_snsLogin(type, std::move(key), std::move(value));
      break;
  }
}

engine::Routine UILogin::OnCS_KakaoLogin(std::string nickname, std::string profile_image, std::string name,
                                         std::string email, std::string phone_number, std::string auid,
                                         std::string channel_yn, std::string opt_term_yn) {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;
  SaveData* saveData = model->saveData();
  // The kind is written before the request goes out, so it is already saved while the answer is
  // pending.
  saveData->loginType = LoginType::Kakao;
  saveData->Save();

  // The strings are copied into the request, not moved, because error 50 needs them again for the
  // registration.
  auto req = KakaoLoginRequest({nickname, profile_image, name, email, phone_number, auid, channel_yn, opt_term_yn});
  engine::Ref<PacketWaiter> waiter = conn->Send(req);
  co_await waiter->WaitForPacket();
  auto reply = waiter->GetPacket<SC_Login>();
  // Cancelled on the transport's alert: nothing to read.
  if (!reply) co_return;
  saveData->SetLogin(LoginType::Kakao);
  if (!reply->isError) {
    // A held guest is simply replaced on this path.
    if (_login) _login->LoginAction(*reply);
  } else if (reply->errCode == 50) {
    StartSNSKakaoRegist(std::move(email), std::move(auid), std::move(nickname), std::move(profile_image),
                        std::move(name), std::move(phone_number), std::move(channel_yn), std::move(opt_term_yn));
  }
}

// The parameters start with email and auid, while OnCS_KakaoRegister() starts with auid and email
// and has name before nickname. All are strings, so a mixed-up order would compile unnoticed.
void UILogin::StartSNSKakaoRegist(std::string email, std::string auid, std::string nickname, std::string profile_image,
                                  std::string name, std::string phone_number, std::string channel_yn,
                                  std::string opt_term_yn) {
  // The terms popup is looked up before the profile is stored, so nothing is kept when the
  // registration cannot go on.
  UITermsBase* terms = uiLoginPage ? uiLoginPage->uiTerms.get() : nullptr;
  if (!terms) {
    UILoginPage::ShowNotAvailable();
    return;
  }
  _email = std::move(email);
  _auid = std::move(auid);
  _nickname = std::move(nickname);
  _profile_image = std::move(profile_image);
  _name = std::move(name);
  _phone_number = std::move(phone_number);
  _channel_yn = std::move(channel_yn);
  _opt_term_yn = std::move(opt_term_yn);
  // The popup may answer after this object is gone; the reference turns that into a no-op.
  engine::Ref<UILogin> self(this);
  terms->Open([self](JSONObject termsJson) {
    if (self) self->SNSKakaoRegister(std::move(termsJson));
  });
}

void UILogin::SNSKakaoRegister(JSONObject termsJson) {
  if (Model* model = Model::instance()) model->saveData()->loginType = LoginType::Kakao;
  // Each exchange takes the value out and leaves the field empty, so the profile is not held
  // longer than needed. A second call without a new StartSNSKakaoRegist() would therefore send
  // empty values.
  StartRoutine(OnCS_KakaoRegister(std::exchange(_auid, {}), std::exchange(_email, {}), std::exchange(_name, {}),
                                  std::exchange(_nickname, {}), std::exchange(_phone_number, {}),
                                  std::exchange(_profile_image, {}), std::exchange(_channel_yn, {}),
                                  std::exchange(_opt_term_yn, {}), std::move(termsJson)));
}

engine::Routine UILogin::OnCS_KakaoRegister(std::string auid, std::string email, std::string name, std::string nickname,
                                            std::string phone_number, std::string profile_image,
                                            std::string channel_yn, std::string opt_term_yn, JSONObject termsJson) {
  Model* model = Model::instance();
  GSConn* conn = GSConn::instance();
  if (!model || !conn) co_return;
  auto req = std::make_shared<CS_Register>();
  req->type = LoginType::Kakao;
  req->auid = auid;
  req->email = email;
  req->name = name;
  req->nickname = nickname;
  req->phoneNum = phone_number;
  req->profile_image = profile_image;
  req->channel_yn = channel_yn;
  req->opt_term_yn = opt_term_yn;
  req->termsJson = termsJson;
  engine::Ref<PacketWaiter> waiter = conn->Send(req);
  co_await waiter->WaitForPacket();
  auto reply = waiter->GetPacket<SC_Register>();
  // No reply means there is nothing to read, and the saved sign-in state is left as it was.
  if (!reply) co_return;
  if (!reply->isError) {
    // The registration reply is a sign-in reply.
    model->saveData()->SetLogin(LoginType::Kakao);
    if (_login) _login->LoginAction(*reply);
  } else if (reply->errCode == 106) {
    engine::Debug::Log("email overlap");
  }
}

// The provider kind is not passed in but read from the save data, so the caller must have set it
// there beforehand.
void UILogin::StartSNSLogin(std::string udid, std::string email) {
  Model* model = Model::instance();
  if (!_login || !model) return;
  _login->StartRoutine(_login->OnCS_snsLogin(model->saveData()->loginType, std::move(udid), std::move(email)));
}

// Starts the character list request directly, with no sign-in request before it.
void UILogin::LinkSNSLogin() {
  if (_login) _login->StartRoutine(_login->OnCS_GetCharList());
}

void UILogin::OnCS_emailLogin(std::string id, std::string pw) {
  // The routine is started on the scene, not on this object, so it belongs to the scene's
  // lifetime.
  if (_login) _login->StartRoutine(_login->OnCS_emailLogin(std::move(id), std::move(pw)));
}

void UILogin::MoveLobby() {
  if (_login) _login->MoveLobby();
}

void UILogin::OnButton_btnLogin() {
  if (uiLoginPage) uiLoginPage->Open();
}

void UILogin::OnButton_btnGuestLogin() {
  Model* model = Model::instance();
  if (!model || !_login) return;
  // A guest who already has a user record in the model is signed in, so the lobby opens without
  // another request. With only one of the two conditions met, a new guest sign-in starts.
  if (model->userInfo() && model->saveData()->loginType == LoginType::Guest) {
    MoveLobby();
    return;
  }
  StartRoutine(OnCSLogin(LoginType::Guest));
}

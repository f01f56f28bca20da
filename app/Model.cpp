#include "app/Model.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "account/Avatar.h"
#include "app/AT.h"
#include "app/AppHooks.h"
#include "app/AssetManager.h"
#include "app/GD.h"
#include "lobby/NotificationPopup.h"
#include "app/HBError.h"
#include "app/HardCode.h"
#include "app/MobileManager.h"
#include "app/SaveData.h"
#include "app/SceneLoader.h"
#include "app/SceneType.h"
#include "app/Settings.h"
#include "app/SoundManager.h"
#include "app/Version.h"
#include "book/QNProgress.h"
#include "book/speech/SpeechRecognize.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Time.h"
#include "net/Address.h"
#include "net/GSConn.h"
#include "net/NetHooks.h"
#include "net/PacketWaiter.h"
#include "net/packets/AccountPackets.h"
#include "net/packets/UserInfo.h"
#include "platform/PushService.h"
#include "ui/Alert.h"
#include "ui/CountryObject.h"
#include "ui/ImageCache.h"
#include "ui/Lt.h"
#include "ui/PrevLt.h"
#include "ui/Utils.h"

namespace {

engine::Ref<Model>& Instance() {
  static engine::Ref<Model> instance;
  return instance;
}

double RealNow() { return engine::Time::realtimeSinceStartup(); }

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

struct LinkRule {
  std::string_view prefix;
  std::string_view unless;  // a longer prefix that keeps the link as it is
  std::string_view from;
  std::string_view to;
};

// Old deep-link destinations and where they lead now; the first rule whose prefix holds wins.
constexpr std::array<LinkRule, 11> kLinkRules{{
    {"Library/Premium", "", "Library/Premium", "Kivo"},
    {"Library/Series", "", "Library/Series", "Kivo"},
    {"Library/Pick", "", "Library/Pick", "Video/Pipkin"},
    {"Main", "", "Main", "Lobby"},
    {"Word", "", "Word", "Lobby/Word"},
    {"Express", "Expression", "Express", "Lobby/Expression"},
    {"Quiz", "QuizShow", "Quiz", "QuizShow"},
    {"Forest", "", "Forest", "ExpressionForest"},
    {"Parent/report", "", "Parent/report", "MyRoom/Report"},
    {"Parent", "", "Parent", "MyRoom"},
    {"Science", "", "Science", "PlayScience"},
}};

std::optional<engine::DateTime> ParseEventDate(const std::string& text) {
  engine::DateTime value;
  if (engine::DateTime::TryParseExact(text, engine::DateTime::DefaultFormat, value)) return value;
  if (engine::DateTime::TryParse(text, value)) return value;
  return std::nullopt;
}

}  // namespace

Model::Model() = default;
Model::~Model() = default;

Model* Model::instance() { return Instance().get(); }

// ---- creation ----

void Model::Awake() {
  Model* existing = instance();
  if (existing && existing != this) {
    // A reloaded login scene brings its own model; the first one keeps the app's state.
    _duplicate = true;
    engine::Destroy(gameObject());
    return;
  }
  Create();
}

void Model::Create() {
  Instance() = this;
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  _systemLan = LanguageCode(engine::Application::systemLanguage());
  InstallHooks();

  engine::GameObject* mobile = engine::GameObject::Create("MobileManager", gameObject());
  _mobileManager = mobile->AddComponent<MobileManager>();
  _mobileManager->OnDeepLink = [](std::string link) {
    if (Model* model = instance()) model->SetDeepLink(link);
  };
  AT::Bind(this, _mobileManager.get());

  _saveData = std::make_unique<SaveData>();
  // The push switch of the settings holds across starts.
  platform::PushService::Instance().SetTokenRegistrationOnInitEnabled(_saveData->isPushOn);

  engine::GameObject* conn = engine::GameObject::Create("GSConn", gameObject());
  _gsconn = conn->AddComponent<GSConn>();
  _gsconn->Init(_saveData.get());

  HBError::Init();
  Address::Init(_saveData->lastConnServer);

  if (!PrevLt::isLoaded()) PrevLt::Load();
  NotificationPopup::Create();
  engine::DontDestroyOnLoad(gameObject());
}

void Model::InstallHooks() {
  NetContext::SetState(this);
  NetContext::SetUi(this);
  SaveData::connLocaleSource = [] {
    Model* model = instance();
    return model ? model->_connLocale : std::string("EN");
  };
  Lt::languageSource = [] {
    Model* model = instance();
    return model ? model->_systemLan : std::string("ko");
  };
  AppHooks::getDeepLink = [] {
    Model* model = instance();
    return model ? model->_deepLink : std::string();
  };
  // The walker empties the link; it stores what it is given as it is.
  AppHooks::setDeepLink = [](const std::string& link) {
    if (Model* model = instance()) model->_deepLink = link;
  };
  AppHooks::enterScene = [](const SceneType& type) { AT::EnterScene(type); };
  NetHooks::setSpeechRecognize = &SpeechRecognize::Set;
  NetHooks::getDeviceInfo = [] {
    Model* model = instance();
    return model ? model->GetDeviceInfo() : JSONObject();
  };
  AppHooks::viemoToken = [] { return Settings::Get("secret.videoAccessToken"); };
  ImageCache::saveDataSource = [] {
    Model* model = instance();
    return model ? model->_saveData.get() : nullptr;
  };
  // The live record: the settings screen changes volumes before it saves.
  SoundManager::optionSource = [] {
    Model* model = instance();
    if (model && model->_saveData) return model->_saveData->option;
    return SaveData::GetClass<Option>(SaveDataKey::OPTION).value_or(Option());
  };
  SaveData::progressLoader = &QNProgress::Load;
  saveProgress = [] { QNProgress::Save(); };
}

void Model::RemoveHooks() {
  NetContext::SetState(nullptr);
  NetContext::SetUi(nullptr);
  SaveData::connLocaleSource = nullptr;
  Lt::languageSource = nullptr;
  AppHooks::getDeepLink = nullptr;
  AppHooks::setDeepLink = nullptr;
  AppHooks::enterScene = nullptr;
  NetHooks::getDeviceInfo = nullptr;
  NetHooks::setSpeechRecognize = nullptr;
  AppHooks::viemoToken = nullptr;
  ImageCache::saveDataSource = nullptr;
  SoundManager::optionSource = nullptr;
  SaveData::progressLoader = nullptr;
  saveProgress = nullptr;
  AT::Bind(nullptr, nullptr);
}

void Model::OnDestroy() {
  if (_duplicate || instance() != this) return;
  if (_mobileManager) _mobileManager->OnDeepLink = nullptr;
  RemoveHooks();
  HBError::Shutdown();
  Instance().Reset();
}

void Model::OnApplicationQuit() {
  if (_duplicate) return;
  if (saveProgress) engine::Guarded([] { saveProgress(); });
  if (_saveData) _saveData->Save();
}

// ---- properties ----

std::string Model::LanguageCode(engine::SystemLanguage language) {
  switch (language) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified: return "cn";
    case engine::SystemLanguage::Korean: return "ko";
    case engine::SystemLanguage::ChineseTraditional: return "tw";
    default: return "en";
  }
}

std::string Model::systemLanUpper() const {
  std::string upper = _systemLan;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string Model::RewriteDeepLink(std::string_view link) {
  std::string out(link.starts_with('/') ? link.substr(1) : link);
  for (const LinkRule& rule : kLinkRules) {
    if (!out.starts_with(rule.prefix)) continue;
    if (!rule.unless.empty() && out.starts_with(rule.unless)) continue;
    ReplaceAll(out, rule.from, rule.to);
    break;
  }
  return out;
}

bool Model::isKakaoEventPeriod() const {
  const std::string startText = GD::GetStrConst(ConstanceKey::KAKAO_EVENT_START_DATE);
  const std::string endText = GD::GetStrConst(ConstanceKey::KAKAO_EVENT_END_DATE);
  if (startText.empty() || endText.empty()) {
    engine::Debug::Log("check Event Date");
    return false;
  }
  std::optional<engine::DateTime> start = ParseEventDate(startText);
  std::optional<engine::DateTime> end = ParseEventDate(endText);
  if (!start || !end) {
    engine::Debug::LogWarning("The Kakao event dates do not read as dates: " + startText + ", " + endText);
    return false;
  }
  const engine::DateTime now = engine::DateTime::Now();
  const bool isPeriod = *start < now && now < *end;
  engine::Debug::Log("start : " + start->ToString() + "\nend : " + end->ToString() + "\ntoDay : " + now.ToString() +
                     "\nisPeriod : " + (isPeriod ? "True" : "False"));
  return isPeriod;
}

std::string Model::StorePageUrl() {
  if (engine::Application::platform() == engine::RuntimePlatform::Android)
    return "market://details?id=" + Settings::Get("app.packageId");
  return Settings::Get("page.store");
}

JSONObject Model::GetDeviceInfo() const {
  JSONObject info;
  info.SetStr("os_version", engine::SystemInfo::operatingSystem());
  info.SetStr("country_code", _connLocale);
  info.SetStr("language_code", _systemLan);
  info.SetStr("device_name", engine::SystemInfo::deviceName());
  info.SetStr("device_model", engine::SystemInfo::deviceModel());
  info.SetStr("platform", engine::RuntimePlatformName(engine::Application::platform()));
  std::optional<std::string> token = _mobileManager ? _mobileManager->firebaseToken() : std::nullopt;
  if (token)
    info.SetStr("gcm_id", *token);
  else
    info.SetValue("gcm_id", engine::json::Value::Null());
  // The backend tells this app's versions apart from its predecessor's by these offsets.
  info.SetStr("client_version", std::to_string(Version::major() + 3) + "." + std::to_string(Version::minor()) + "." +
                                    std::to_string(Version::build()));
  info.SetStr("build_version", std::to_string(Version::bundle() + 3000000));
  info.SetStr("device_token", engine::SystemInfo::deviceUniqueIdentifier());
  return info;
}

// ---- what the backend client reads ----

std::string Model::clientVersion() const { return std::string(Version::client); }
std::int64_t Model::bundleNumber() const { return Version::bundle(); }
const NetUser* Model::user() const {
  if (!_userInfo) return nullptr;
  _netUser = _userInfo->ToNetUser();
  return &_netUser;
}

std::optional<NetAvatar> Model::avatar() const {
  if (!_curAvatar) return std::nullopt;
  NetAvatar avatar;
  avatar.id = _curAvatar->id;
  avatar.isAcademy = _curAvatar->isAcademyUser();
  return avatar;
}

int Model::loginType() const { return _saveData ? static_cast<int>(_saveData->loginType) : 0; }

void Model::ShowAlert(NetAlert alert) {
  if (HBError::crashAlertShown()) {
    engine::Debug::Log("Alert held back behind the crash alert: " + alert.text);
    if (alert.onClose) StartRoutine(CoAnswerClosed(std::move(alert.onClose)));
    return;
  }
  const std::string title = alert.title.empty() ? Lt::text("NOTICE") : alert.title;
  const AlertType type = alert.noLabel.empty() ? AlertType::Yes : AlertType::YesNo;
  AlertAction action;
  if (alert.onClose) action = [onClose = std::move(alert.onClose)](bool yes) { onClose(yes); };
  Alert::Show(title, alert.text, alert.yesLabel, alert.noLabel, std::move(action), type);
}

engine::Routine Model::CoAnswerClosed(std::function<void(bool)> onClose) {
  // Not inside the caller's own step: it may be in the middle of its send routine.
  co_await engine::NextFrame();
  onClose(false);
}

void Model::SignOut() {
  if (HBError::crashAlertShown()) return;  // the app is closing; the crash alert stays
  Logout();
  SceneLoader::Switch(SceneType::Login, false);
}

void Model::SetUser(const SC_Login& packet) {
  auto user = std::make_shared<UserInfo>();
  user->OnSC_Login(packet);
  _userInfo = std::move(user);
}

engine::Routine Model::SetAvatar(Avatar avatar) {
  _curAvatar = std::make_shared<Avatar>(std::move(avatar));
  if (_gsconn) _gsconn->MakeAccessToken();
  if (_saveData) _saveData->Save();
  co_return;
}

void Model::Logout() {
  if (_saveData) _saveData->SignOut();
  if (_gsconn) _gsconn->auth.Clear();  // the signed-out session must not go out again
  // Else the next save would write the previous learner's progress back.
  QNProgress::Clear();
  _userInfo.reset();
  _curAvatar.reset();
}

// ---- start-up ----

engine::Routine Model::RunBounded(engine::Routine routine, double limit, bool* finished) {
  engine::RoutineHandle handle = StartRoutine(std::move(routine));
  const double deadline = RealNow() + limit;
  auto over = engine::Until([handle, deadline] { return !handle.IsRunning() || RealNow() >= deadline; });
  co_await over;
  const bool running = handle.IsRunning();
  if (running) StopRoutine(handle);
  if (finished) *finished = !running;
}

engine::Routine Model::LoadGame() {
  if (_isInit) {
    CountryObject::RefreshAll();
    co_return;
  }
  engine::Ref<Model> self = this;

  bool finished = false;
  co_await RunBounded(AssetManager::Instance()->LoadConstance(), HardCode::STARTUP_DOWNLOAD_TIMEOUT, &finished);
  if (!self) co_return;
  if (!finished) engine::Debug::LogWarning("The constants table did not arrive in time; starting without it");

  co_await CheckVersion();
  if (!self || engine::Application::isQuitRequested()) co_return;

  // The push service may never start on a device; start-up goes on without it after a while.
  engine::Ref<MobileManager> mobile = _mobileManager;
  const double pushDeadline = RealNow() + HardCode::PUSH_READY_TIMEOUT;
  auto pushReady = engine::Until([mobile, pushDeadline] {
    return !mobile || mobile->firebaseApp() != nullptr || RealNow() >= pushDeadline;
  });
  co_await pushReady;
  if (!self) co_return;
  if (!mobile || !mobile->firebaseApp())
    engine::Debug::LogWarning("The push service is not ready; starting without it");

  bool passed = false;
  co_await ServerCheck(&passed);
  if (!self || !passed) co_return;

  CountryObject::RefreshAll();
}

engine::Routine Model::CheckVersion() {
  const std::string versionInfo = GD::GetStrConst(ConstanceKey::QN_VERSION_INFO);
  bool listOk = false;
  std::optional<VersionData> update = Version::FindUpdate(versionInfo, &listOk);
  if (!listOk) {
    // No constants table, or one without the list: nothing to compare with. The server check
    // that follows tells whether the backend is there at all.
    engine::Debug::LogWarning("The constants hold no version list; the version check is skipped");
    co_return;
  }
  if (!update || HBError::crashAlertShown()) co_return;
  ShowUpdateAlert(*update);
  co_await Alert::WaitForAlert();
  // A required update ends the app whichever way it is answered; pushed aside, it is asked
  // again and start-up waits for that.
  if (update->type != UpdateType::A) co_await engine::Until([] { return engine::Application::isQuitRequested(); });
}

void Model::ShowUpdateAlert(const VersionData& entry) {
  const UpdateType type = entry.type;
  AlertAction action = [type, entry](bool yes) {
    if (Alert::isReplacing()) {
      // Not answered: a required update is asked again once the alert that pushed it aside has
      // gone, rather than quitting under it.
      if (Model* model = instance(); model && type != UpdateType::A) model->StartRoutine(model->AskUpdateAgain(entry));
      return;
    }
    if (yes) engine::Application::OpenURL(StorePageUrl());
    if (type == UpdateType::B) engine::Application::Quit();
  };
  if (type == UpdateType::A)
    Alert::Show(Lt::text("NOTICE"), Lt::text("ASK_UPDATE"), std::move(action), AlertType::YesNo, "im_alert");
  else
    Alert::Show(Lt::text("NOTICE"), Lt::text("APP_UPDATE_MSG"), std::move(action), AlertType::Yes, "im_alert");
}

engine::Routine Model::AskUpdateAgain(VersionData entry) {
  co_await engine::NextFrame();
  co_await Alert::WaitForAlert();
  ShowUpdateAlert(entry);
}

engine::Routine Model::ServerCheck(bool* passed) {
  engine::Ref<Model> self = this;
  engine::Ref<PacketWaiter> waiter = _gsconn->Send(std::make_shared<CS_ServerCheck>());
  co_await waiter->WaitForPacket();
  // A failed check has shown the transport's own alert; the login scene goes on from there.
  if (!self || !waiter || waiter->isError()) co_return;
  std::shared_ptr<SC_ServerCheck> reply = waiter->GetPacket<SC_ServerCheck>();
  if (!reply) co_return;

  _connLocale = reply->connCountry;
  if (_saveData->lastLang != _systemLan) {
    _saveData->lastLang = _systemLan;
    _saveData->Save();
  }
  AssetManager* assets = AssetManager::Instance();
  assets->SetVersion(*reply);

  bool finished = false;
  co_await RunBounded(Lt::Load(LtSource{Address::gameDataPath, assets->langVer(), Address::cdnURI}),
                      HardCode::STARTUP_DOWNLOAD_TIMEOUT, &finished);
  if (!self) co_return;
  if (!finished) engine::Debug::LogWarning("The language table did not arrive in time; the built-in texts answer");

  switch (reply->status) {
    case ServerStatus::DB_ERROR:
    case ServerStatus::CLOSE:
    case ServerStatus::READY:
      // The service is closed: there is nothing to start, whichever way the alert is closed.
      if (!HBError::crashAlertShown())
        Alert::Show(Lt::text("NOTICE"), reply->message, [](bool) { engine::Application::Quit(); }, AlertType::Yes,
                    "im_alert");
      co_return;
    case ServerStatus::NOTICE:
      if (!HBError::crashAlertShown()) Alert::Show(Lt::text("NOTICE"), reply->message, AlertType::Yes, "im_alert");
      break;
    default: break;
  }
  _isInit = true;
  *passed = true;
}

void Model::SendErrorLog(std::string msg, std::string stackTrace) {
  if (!_gsconn) return;
  StartRoutine(CoSendErrorLog(std::move(msg), std::move(stackTrace)));
}

engine::Routine Model::CoSendErrorLog(std::string msg, std::string stackTrace) {
  // Counted for as long as this frame lives, however the routine ends.
  struct InFlight {
    engine::Ref<Model> model;
    explicit InFlight(Model* m) : model(m) { ++m->_errorLogsInFlight; }
    ~InFlight() {
      if (Model* m = model.get()) --m->_errorLogsInFlight;
    }
  } inFlight(this);

  auto request = std::make_shared<CS_AddErrorLog>();
  request->msg = std::move(msg);
  request->description = std::move(stackTrace);
  engine::Ref<PacketWaiter> waiter = _gsconn->Send(request);
  co_await waiter->WaitForPacket();
  // Nothing of the reply is used; taking it hands the waiter back at once.
  if (waiter && !waiter->isError()) waiter->GetPacket<ResPacket>();
}

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/HBBehaviour.h"
#include "engine/device/SystemLanguage.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "net/NetContext.h"
#include "ui/JSONObject.h"

class Avatar;
class GSConn;
class MobileManager;
class SaveData;
class SC_Login;
class UserInfo;
struct VersionData;

// The root object of the app, placed in the login scene: it sets up the long-lived services
// (platform bridge, save record, backend connection, error hook, server addresses) when it is
// made and survives every scene switch. It holds the signed-in user, the current character,
// the connection country and the device's text language, and runs the start-up sequence.
//
// It is also what the backend client reads of the signed-in state and the way it reaches the
// screens (alerts, signing out).
class Model : public HBBehaviour, public INetState, public INetUi {
  ENGINE_COMPONENT(Model)

 public:
  Model();
  ~Model() override;

  // The single model; null before it is made and after it is gone.
  static Model* instance();

  // The signed-in user; null before sign-in and after Logout.
  const std::shared_ptr<UserInfo>& userInfo() const { return _userInfo; }
  // The current character; null until one is chosen and after Logout.
  const std::shared_ptr<Avatar>& curAvatar() const { return _curAvatar; }
  // Start-up has completed (server check passed, service open); once true it stays true.
  bool isInit() const { return _isInit; }
  SaveData* saveData() const { return _saveData.get(); }
  GSConn* gsconn() const { return _gsconn.get(); }
  MobileManager* mobileManager() const { return _mobileManager.get(); }
  // "ko", "en", "cn" or "tw", from the device language; its upper-case form is the language
  // column of the text table.
  std::string systemLanUpper() const;
  // The last deep link received, after the rewrite.
  const std::string& deepLink() const { return _deepLink; }
  void SetDeepLink(std::string_view link) { _deepLink = RewriteDeepLink(link); }
  // Whether now lies strictly between the Kakao event's start and end constants.
  bool isKakaoEventPeriod() const;

  // The start-up sequence; does its work once per app life, and on later runs only re-applies
  // the country-dependent objects. The caller waits for its end, whatever the outcome.
  engine::Routine LoadGame();
  // A new user record from a successful sign-in reply.
  void SetUser(const SC_Login& packet);
  // Makes the character current, renews the access token and saves the record; ends in the
  // frame it starts.
  engine::Routine SetAvatar(Avatar avatar);
  // The device information sent with sign-in, registration and the character list.
  JSONObject GetDeviceInfo() const;
  // Signs out of the save record and forgets the user and the character; start-up stays done.
  void Logout();
  // Sends the error-log request in a routine of its own and waits for its reply.
  void SendErrorLog(std::string msg, std::string stackTrace);
  // An error-log request is under way.
  bool isSendingErrorLog() const { return _errorLogsInFlight > 0; }

  // Saves the learners' local progress when the app quits, before the save record; set by the
  // progress store.
  static inline std::function<void()> saveProgress;

  // The language code of a device language.
  static std::string LanguageCode(engine::SystemLanguage language);
  // The stored form of a deep link: a leading "/" dropped, old prefixes rewritten.
  static std::string RewriteDeepLink(std::string_view link);
  // The store page of the app: the store's own address on Android, the web page elsewhere.
  static std::string StorePageUrl();

  // INetState.
  const NetUser* user() const override;
  std::optional<NetAvatar> avatar() const override;
  int loginType() const override;
  std::string connLocale() const override { return _connLocale; }
  std::string systemLan() const override { return _systemLan; }
  std::string clientVersion() const override;
  std::int64_t bundleNumber() const override;

  // INetUi. While the crash alert is up no other alert may replace it (replacing it would quit
  // at once and hide the report): such an alert is answered as closed on the next frame.
  void ShowAlert(NetAlert alert) override;
  void SignOut() override;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  bool WantsUpdate() const override { return false; }

 private:
  void Create();
  void InstallHooks();
  void RemoveHooks();
  // Runs a routine on this object and waits until it ends or `limit` unscaled seconds pass; a
  // routine still running then is stopped. *finished tells which.
  engine::Routine RunBounded(engine::Routine routine, double limit, bool* finished);
  engine::Routine CheckVersion();
  engine::Routine ServerCheck(bool* passed);
  engine::Routine CoSendErrorLog(std::string msg, std::string stackTrace);
  engine::Routine CoAnswerClosed(std::function<void(bool)> onClose);
  void ShowUpdateAlert(const VersionData& entry);
  engine::Routine AskUpdateAgain(VersionData entry);

  bool _duplicate = false;
  std::shared_ptr<UserInfo> _userInfo;
  std::shared_ptr<Avatar> _curAvatar;
  bool _isInit = false;
  std::unique_ptr<SaveData> _saveData;
  engine::Ref<GSConn> _gsconn;
  std::string _connLocale = "EN";
  std::string _systemLan = "ko";
  std::string _deepLink;
  engine::Ref<MobileManager> _mobileManager;
  int _errorLogsInFlight = 0;
  mutable NetUser _netUser;  // what user() hands out, refreshed from the user record
};

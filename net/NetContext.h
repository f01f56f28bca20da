#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the backend client reads of the signed-in state. The app model provides it; until it
// does, a NetStateRecord (no user, no character) stands in.
struct NetUser {
  std::string uid;
  std::optional<std::string> ssid;  // never filled by the backend; travels as null
  std::optional<std::string> suid;
  std::int64_t instituteCode = 0;
};

struct NetAvatar {
  std::int64_t id = 0;
  bool isAcademy = false;
};

class INetState {
 public:
  virtual ~INetState() = default;
  // The signed-in user, or null before sign-in.
  virtual const NetUser* user() const = 0;
  // The current character, if any.
  virtual std::optional<NetAvatar> avatar() const = 0;
  // The saved sign-in kind as its number.
  virtual int loginType() const = 0;
  // The country the server reported for this connection, and the text language.
  virtual std::string connLocale() const = 0;
  virtual std::string systemLan() const = 0;
  virtual std::string clientVersion() const = 0;
  virtual std::int64_t bundleNumber() const = 0;
};

// A plain record of that state, for tests and for the time before the model is wired.
class NetStateRecord : public INetState {
 public:
  std::optional<NetUser> userInfo;
  std::optional<NetAvatar> curAvatar;
  int loginTypeNumber = 0;
  std::string locale = "EN";
  std::string language = "en";
  std::string version = "1.0.0";
  std::int64_t bundle = 1;

  const NetUser* user() const override { return userInfo ? &*userInfo : nullptr; }
  std::optional<NetAvatar> avatar() const override { return curAvatar; }
  int loginType() const override { return loginTypeNumber; }
  std::string connLocale() const override { return locale; }
  std::string systemLan() const override { return language; }
  std::string clientVersion() const override { return version; }
  std::int64_t bundleNumber() const override { return bundle; }
};

// An alert the backend client asks for. An empty title shows the localised "NOTICE"; an empty
// noLabel makes a one-button alert. onClose gets true for the yes button and false for any other
// way of closing (the no button, the back key).
struct NetAlert {
  std::string title;
  std::string text;
  std::string imageName;
  std::string yesLabel;
  std::string noLabel;
  std::function<void(bool yes)> onClose;
};

// What the backend client needs of the screens: alerts and signing out.
class INetUi {
 public:
  virtual ~INetUi() = default;
  virtual void ShowAlert(NetAlert alert) = 0;
  // Signs out and returns to the login scene.
  virtual void SignOut() = 0;
};

// Where the backend client finds the state and the screens. Main thread only.
class NetContext {
 public:
  static INetState& State();
  static INetUi& Ui();
  // The objects stay owned by the caller and must outlive their use; null restores the
  // stand-ins (a NetStateRecord, and a UI that logs each alert as a warning).
  static void SetState(INetState* state);
  static void SetUi(INetUi* ui);
  // The stand-in record, which tests may fill.
  static NetStateRecord& DefaultState();
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/Avatar.h"
#include "app/LoginType.h"
#include "core/EnumText.h"
#include "engine/runtime/DateTime.h"
#include "lobby/LobbyMenu.h"
#include "net/Address.h"
#include "net/Protocol.h"
#include "net/ReqPacket.h"
#include "net/ResPacket.h"
#include "ui/JSONObject.h"

// The start-up check, the error and usage logs, and the account: sign-in, registration, account
// update, characters, logout, withdrawal and the Kakao link checks.

// The kinds of usage log; the number is sent.
enum class SendLogType {
  LOGIN = 1,
  RENEW = 2,
  VIEWCONTENT = 3,
  ENTERSCENE = 4,
  GETCARD = 5,
  WORDMATCH = 6,
  SPEAKCARD = 7,
  STUDYEXPCARD = 8,
  VIEWCONREAL = 9,
  HELP = 10,
  DECO = 11,
  AIPIPKIN_LNR_RESULT = 59,
};

NCORE_ENUM_NAMES(SendLogType, LOGIN, RENEW, VIEWCONTENT, ENTERSCENE, GETCARD, WORDMATCH, SPEAKCARD, STUDYEXPCARD,
                 VIEWCONREAL, HELP, DECO, AIPIPKIN_LNR_RESULT);

// ---------------------------------------------------------------------------------------------
// Requests.

class CS_ServerCheck : public ReqPacket {
 public:
  CS_ServerCheck() : ReqPacket(Protocol::SERVER_CHECK) {}
};

class CS_AddErrorLog : public ReqPacket {
 public:
  CS_AddErrorLog() : ReqPacket(Protocol::ASP_ADD_ERROR_LOG) {}
  std::string msg;
  std::string description;
  // The prefix, the current scene's type name, the message and the description.
  std::string Serialize() override;

  // The second API takes a form text of about 8 KB (it travels in the address and in the body),
  // so a long report is cut to fit, the cut marked.
  static constexpr std::size_t kMaxFormText = 7168;
  static constexpr std::size_t kMaxMessageText = 1024;
  // The text, cut so that its form-encoded length with the mark fits the budget, and the mark
  // "\n[cut: N more characters]"; the text itself when it fits.
  static std::string CutToFit(std::string_view text, std::size_t encodedBudget);
};

class CS_SendLog : public ReqPacket {
 public:
  CS_SendLog() : ReqPacket(Protocol::SEND_LOG) {}
  SendLogType type = SendLogType::LOGIN;
  std::string value01;
  std::string value02;
  std::string value03;
  std::string value04;
  std::string Serialize() override;
};

class CS_Login : public ReqPacket {
 public:
  CS_Login() : ReqPacket(Protocol::LOGIN) {}
  LoginType type = LoginType::None;
  std::string userId;
  std::string udid;
  std::string pwd;
  std::string email;
  std::string phoneNum;
  JSONObject deviceInfo;
  std::string user_name;
  std::string profile_image;
  std::string channel_yn;
  std::string opt_term_yn;
  std::string auid;
  std::string Serialize() override;
};

class CS_GuestLogin : public ReqPacket {
 public:
  CS_GuestLogin() : ReqPacket(Protocol::GUEST_LOGIN) {}
  // The device's unique identifier, sent as "udid".
  std::string uid;
  SexType sex = SexType::M;
  JSONObject deviceInfo;
  std::string Serialize() override;
};

class CS_SessionLogin : public ReqPacket {
 public:
  CS_SessionLogin() : ReqPacket(Protocol::SESSION_LOGIN) {}
  // The saved session's login value (SessionCookie::LoginValue).
  std::string session;
  JSONObject deviceInfo;
  std::string Serialize() override;
};

class CS_Register : public ReqPacket {
 public:
  CS_Register() : ReqPacket(Protocol::REGISTER) {}
  LoginType type = LoginType::None;
  std::string uid;
  std::string udid;
  std::string pw;
  std::string email;
  std::string phoneNum;
  std::string eventCode;
  JSONObject termsJson;
  std::string auid;
  std::string name;
  std::string nickname;  // not sent
  std::string profile_image;
  std::string channel_yn;
  std::string opt_term_yn;
  // For an e-mail account the e-mail is the device id. The device information is made afresh.
  std::string Serialize() override;
};

class CS_UpdateAccount : public ReqPacket {
 public:
  CS_UpdateAccount() : ReqPacket(Protocol::UPDATE_ACCOUNT) {}
  LoginType type = LoginType::None;
  std::string userId;
  std::string udid;
  std::string pwd;
  std::string email;
  std::string phoneNum;
  JSONObject deviceInfo;  // not sent: the device information is made afresh
  JSONObject termsJson;   // not sent
  std::string auid;
  std::string name;
  std::string nickname;  // not sent
  std::string profile_image;
  std::string channel_yn;
  std::string opt_term_yn;
  // For an e-mail account the e-mail is the user id and the device id is empty.
  std::string Serialize() override;
};

class CS_GetCharList : public ReqPacket {
 public:
  CS_GetCharList() : ReqPacket(Protocol::GET_CHAR_LIST) {}
  JSONObject deviceInfo;
  std::string language;
  std::string Serialize() override;
};

class CS_CreateCharacter : public ReqPacket {
 public:
  CS_CreateCharacter() : ReqPacket(Protocol::CREATE_CHARACTER) {}
  std::string sex;
  std::string Serialize() override;
};

class CS_Logout : public ReqPacket {
 public:
  CS_Logout() : ReqPacket(Protocol::LOGOUT) {}
};

class CS_GetRoomInfo : public ReqPacket {
 public:
  CS_GetRoomInfo() : ReqPacket(Protocol::GET_ROOM_INFO) {}
};

class CS_GetUserRegistType : public ReqPacket {
 public:
  CS_GetUserRegistType() : ReqPacket(Protocol::GET_USER_REG_TYPE) {}
  std::string udid;
  std::string auid;
  std::string Serialize() override;
};

class CS_GetUserFirstLogin : public ReqPacket {
 public:
  CS_GetUserFirstLogin() : ReqPacket(Protocol::GET_USER_FIRST_LOGIN) {}
  // "userNo=" with the user's number when signed in; empty before.
  std::string Serialize() override;
};

class CS_KakaoUnLink : public ReqPacket {
 public:
  CS_KakaoUnLink() : ReqPacket(Protocol::ASP_KAKAO_UNLINK) {}
  std::string auid;
  std::string Serialize() override;
};

class CS_KakaoRollback : public ReqPacket {
 public:
  CS_KakaoRollback() : ReqPacket(Protocol::ASP_KAKAO_ROLLBACK) {}
  std::string auid;
  std::string Serialize() override;
};

class CS_WithdrawUser : public ReqPacket {
 public:
  CS_WithdrawUser() : ReqPacket(Protocol::USER_WITHDRAWAL) {}
  std::string Serialize() override;
};

// ---------------------------------------------------------------------------------------------
// Replies.

class SC_ServerCheck : public ResPacket {
 public:
  SC_ServerCheck() : ResPacket(Protocol::SERVER_CHECK) {}
  std::string connCountry;
  ServerStatus status = ServerStatus::None;
  std::string message;
  std::string langVer;
  // Also sets the terms page addresses and the speech-match thresholds.
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

// The user fields of the sign-in and account-update replies, read from "result"."data"."user".
class SignInUser {
 public:
  std::string uid;
  std::string udid;
  std::int32_t instituteCode = 0;
  std::string email;
  std::string serverTime;
  std::string last_login;
  std::int32_t p_type = 0;
  std::string phone;
  std::string kakao_auid;
  std::string kakao_sync;

 protected:
  void ReadUser(const JSONObject& user);
};

// The sign-in reply, and the base of the registration, guest and saved-session replies: the
// transport renews the access token when one arrives.
class SC_Login : public ResPacket, public SignInUser {
 public:
  SC_Login() : ResPacket(Protocol::LOGIN) {}
  explicit SC_Login(const Protocol& row) : ResPacket(row) {}
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

class SC_Register : public SC_Login {
 public:
  SC_Register() : SC_Login(Protocol::REGISTER) {}
  static void OnSC_Register(const std::string& text);
};

class SC_GuestLogin : public SC_Login {
 public:
  SC_GuestLogin() : SC_Login(Protocol::GUEST_LOGIN) {}
  bool newUser = false;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GuestLogin(const std::string& text);
};

class SC_SessionLogin : public SC_Login {
 public:
  SC_SessionLogin() : SC_Login(Protocol::SESSION_LOGIN) {}
  static void OnSC_SessionLogin(const std::string& text);
};

// Not of the sign-in family: the token stays. Codes 105 (EXIST_UDID) and 107 (EXIST_AUID) show
// nothing and leave isError false for the caller to handle.
class SC_UpdateAccount : public ResPacket, public SignInUser {
 public:
  SC_UpdateAccount() : ResPacket(Protocol::UPDATE_ACCOUNT) {}
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_UpdateAccount(const std::string& text);
};

class SC_GetCharList : public ResPacket {
 public:
  SC_GetCharList() : ResPacket(Protocol::GET_CHAR_LIST) {}
  std::int32_t charCount = 0;
  std::string nation;
  std::int32_t maxCharCount = 0;
  engine::DateTime serverTime;
  std::vector<Avatar> avataList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
};

class SC_CreateCharacter : public ResPacket {
 public:
  SC_CreateCharacter() : ResPacket(Protocol::CREATE_CHARACTER) {}
  std::optional<Avatar> newAvatar;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_CreateCharacter(const std::string& text);
};

class SC_GetRoomInfo : public ResPacket {
 public:
  SC_GetRoomInfo() : ResPacket(Protocol::GET_ROOM_INFO) {}
  std::vector<LobbyMenu> lobbyMenuList;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetRoomInfo(const std::string& text);
};

class SC_GetUserRegistType : public ResPacket {
 public:
  SC_GetUserRegistType() : ResPacket(Protocol::GET_USER_REG_TYPE) {}
  bool alreadyRegist = false;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetUserRegistType(const std::string& text);
};

class SC_GetUserFirstLogin : public ResPacket {
 public:
  SC_GetUserFirstLogin() : ResPacket(Protocol::GET_USER_FIRST_LOGIN) {}
  bool isFirst = false;
  bool isKakao = false;
  std::optional<JSONObject> Deserialize(std::string_view text) override;
  static void OnSC_GetUserFirstLogin(const std::string& text);
};

// Replies that carry only the envelope.
class SC_AddErrorLog : public ResPacket {
 public:
  SC_AddErrorLog() : ResPacket(Protocol::ASP_ADD_ERROR_LOG) {}
  static void OnSC_AddErrorLog(const std::string& text);
};

class SC_SendLog : public ResPacket {
 public:
  SC_SendLog() : ResPacket(Protocol::SEND_LOG) {}
  static void OnSC_SendLog(const std::string& text);
};

class SC_Logout : public ResPacket {
 public:
  SC_Logout() : ResPacket(Protocol::LOGOUT) {}
};

class SC_KakaoUnLink : public ResPacket {
 public:
  SC_KakaoUnLink() : ResPacket(Protocol::ASP_KAKAO_UNLINK) {}
  static void OnSC_KakaoUnLink(const std::string& text);
};

class SC_KakaoRollback : public ResPacket {
 public:
  SC_KakaoRollback() : ResPacket(Protocol::ASP_KAKAO_ROLLBACK) {}
  static void OnSC_KakaoRollback(const std::string& text);
};

class SC_WithdrawUser : public ResPacket {
 public:
  SC_WithdrawUser() : ResPacket(Protocol::USER_WITHDRAWAL) {}
  static void OnSC_WithdrawUser(const std::string& text);
};

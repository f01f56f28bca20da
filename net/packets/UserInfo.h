#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/Avatar.h"
#include "engine/runtime/DateTime.h"
#include "net/NetContext.h"

class ClassData;
class HomeWork;
class SC_GetCharList;
class SC_Login;
class SC_UpdateAccount;
class SignInUser;

// The signed-in user's record, filled from the sign-in, account-update and character-list
// replies.
class UserInfo {
 public:
  // From the character list. The character list's date and time is _serverTime; serverTime is
  // the sign-in reply's server time text.
  std::int32_t _charCount = 0;
  std::string nation;
  engine::DateTime _serverTime;
  std::vector<Avatar> _avataList;

  AcademyType academyType = AcademyType::NONE;
  std::string uid;  // the user number
  std::string udid;
  std::string email;
  std::string serverTime;
  std::optional<std::string> ssid;  // never filled
  std::optional<std::string> suid;  // never filled
  std::int32_t instituteCode = 0;
  std::string last_login;
  std::int32_t p_type = 0;
  std::string phone;
  std::string kakao_auid;
  std::string kakao_sync;

  // Replaced by the homework reply.
  std::vector<std::shared_ptr<HomeWork>> homeWorkList;
  // None until the lobby sets it from the student-info reply.
  std::optional<std::vector<std::shared_ptr<ClassData>>> classDatas;

  std::int32_t charCount() const { return _charCount; }
  const std::vector<Avatar>& avataList() const { return _avataList; }

  void OnSC_Login(const SC_Login& reply);
  void OnSC_UpdateAccount(const SC_UpdateAccount& reply);
  void OnSC_GetCharList(const SC_GetCharList& reply);

  // Adds the class unless the list holds that same object already.
  void AddClass(const std::shared_ptr<ClassData>& classData);
  void RemoveClass(const std::shared_ptr<ClassData>& classData);

  // What the backend client reads of this user (NetContext).
  NetUser ToNetUser() const;

 private:
  void CopyUser(const SignInUser& user);
};

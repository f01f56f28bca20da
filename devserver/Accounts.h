#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/CallReply.h"

namespace devserver {

// The sign-in kinds as the app numbers them ("p_type").
enum class LoginKind { None = 0, Guest = 1, Email = 2, FaceBook = 3, Google = 4, Naver = 5, Corvane = 6, Apple = 7, Kakao = 8 };

// A learner's character as the backend keeps it.
struct Character {
  int no = 0;
  std::string nickname;
  std::string sex = "M";  // "M", "F" or "A"
  int birthYear = 0;
  int gold = 0;
  int wordLevel = 1;
  int attendCount = 1;
};

// An account of this run. Passwords are kept only as salted hashes.
struct Account {
  std::string userNo;  // decimal, the app's "uid"
  LoginKind kind = LoginKind::None;
  std::string email;
  std::string udid;  // the device id (guests) or the provider's account id
  std::string auid;  // the Kakao account id
  std::string phone;
  std::string userName;
  std::string profileImage;
  std::string channelYn;
  std::string optTermYn;
  std::string agreeInfo;   // the terms agreement JSON as sent
  std::string deviceInfo;  // the last device information JSON as sent
  std::string eventCode;
  std::string passwordSalt;
  std::string passwordHash;
  std::string created;    // "yyyy-MM-dd HH:mm:ss", local time
  std::string lastLogin;  // the sign-in before the current one; empty at the first
  std::vector<Character> characters;
};

// The accounts, sessions and characters of one run of the backend, kept in memory, and the
// account calls that use them. Safe to use from several threads.
class Accounts {
 public:
  static constexpr std::size_t kMaxCharacters = 3;

  // --- The calls (main API unless said otherwise).
  CallReply Login(const CallRequest& request);
  CallReply GuestLogin(const CallRequest& request);
  CallReply SessionLogin(const CallRequest& request);
  CallReply Register(const CallRequest& request);
  CallReply UpdateAccount(const CallRequest& request);
  CallReply GetCharList(const CallRequest& request);
  CallReply CreateCharacter(const CallRequest& request);
  CallReply Logout(const CallRequest& request);
  CallReply Withdraw(const CallRequest& request);        // second API
  CallReply GetUserRegType(const CallRequest& request);  // second API

  // --- For tests and the control endpoints.
  // Makes an e-mail account with the given number of characters; gives its user number.
  // Throws std::invalid_argument when the e-mail is taken or either text is empty.
  std::string AddEmailAccount(const std::string& email, const std::string& password, int characters = 1);
  std::optional<Account> FindByUserNo(std::string_view userNo) const;
  std::optional<Account> FindByEmail(std::string_view email) const;
  std::vector<Account> List() const;
  // The user number a session belongs to; none for an unknown or ended session.
  std::optional<std::string> SessionUser(std::string_view session) const;
  std::size_t count() const;
  void Clear();

  // The Set-Cookie value that hands out a session.
  static std::string SessionCookie(std::string_view session);

 private:
  Account* FindLocked(std::string_view userNo);
  Account* FindEmailLocked(std::string_view email);
  Account* FindProviderLocked(LoginKind kind, std::string_view udid, std::string_view auid);
  // The calling account: the form's user id, else the token's "no" claim, else the session.
  Account* CallerLocked(const CallRequest& request, std::string_view userId);
  Account& CreateLocked(LoginKind kind);
  Character& AddCharacterLocked(Account& account, std::string sex);
  // Records the sign-in, opens a session and builds the reply every sign-in call gives.
  CallReply SignedInLocked(Account& account, const CallRequest& request, bool createCharacter, bool guestReply);

  mutable std::mutex mutex_;
  std::map<std::string, Account, std::less<>> accounts_;    // by user number
  std::map<std::string, std::string, std::less<>> sessions_;  // session id -> user number
  long long nextUserNo_ = 100001;
  int nextCharacterNo_ = 5001;
};

}  // namespace devserver

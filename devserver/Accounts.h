#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "devserver/CallReply.h"
#include "devserver/Secrets.h"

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

// An account as the store keeps it. Passwords are kept only as salted hashes.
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
  PasswordHash password;  // empty for accounts that sign in through a provider
  std::string created;    // "yyyy-MM-dd HH:mm:ss", local time
  std::string lastLogin;  // the sign-in before the current one; empty at the first
  // Set when the account update added a Kakao id: the kind before it, restored by the rollback.
  LoginKind kindBeforeKakao = LoginKind::None;
  std::string kakaoSync = "N";  // what the book list reports: "N", "Y", "O" (synced) or "F"
  bool kakaoUnlinked = false;   // the Kakao side let go of the id; Kakao sign-in no longer finds it
  std::vector<Character> characters;
};

class Store;

// The accounts, provider links, sessions and characters, kept in the backend's store, and the
// account calls that use them. Safe to use from several threads once attached to a store.
class Accounts {
 public:
  static constexpr std::size_t kMaxCharacters = 3;

  // Until then every call throws std::logic_error. New passwords are hashed with the given
  // number of PBKDF2 iterations.
  void Attach(Store& store, int passwordIterations = kDefaultPasswordIterations);
  void Detach() { store_ = nullptr; }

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
  // Whether the caller's sign-in was its first, and whether it is a Kakao account.
  CallReply FirstLoginInfo(const CallRequest& request);  // second API
  CallReply GetUserRegType(const CallRequest& request);  // second API
  // Only for the caller's own Kakao id: unlink lets the Kakao side go, rollback gives the account
  // back its kind from before the Kakao id and ends its sessions.
  CallReply KakaoUnlink(const CallRequest& request);     // second API
  CallReply KakaoRollback(const CallRequest& request);   // second API

  // --- For tests and the control endpoints.
  // Makes an e-mail account with the given number of characters; gives its user number.
  // Throws std::invalid_argument when the e-mail is taken or either text is empty.
  std::string AddEmailAccount(const std::string& email, const std::string& password, int characters = 1);
  // Makes an account of a provider kind (not e-mail, not guest) known by key: the Kakao id for
  // Kakao, the provider's user id otherwise; gives its user number. Throws std::invalid_argument
  // for a taken key or a kind that is not a provider.
  std::string AddProviderAccount(LoginKind kind, const std::string& key, const std::string& email,
                                 int characters = 1);
  // What the book list reports as the account's Kakao sync state ("N", "Y", "O" or "F"); false
  // when there is no such account or the type is none of those.
  bool SetKakaoSync(std::string_view userNo, std::string_view type);
  std::optional<Account> FindByUserNo(std::string_view userNo) const;
  std::optional<Account> FindByEmail(std::string_view email) const;
  std::vector<Account> List() const;
  // The user number a session belongs to; none for an unknown or ended session.
  std::optional<std::string> SessionUser(std::string_view session) const;
  std::size_t count() const;

  // The Set-Cookie value that hands out a session.
  static std::string SessionCookie(std::string_view session);

 private:
  Store& store() const;
  // The look-ups and changes below run inside a store transaction.
  std::optional<Account> LoadLocked(std::string_view userNo) const;
  std::optional<Account> FindEmailLocked(std::string_view email) const;
  std::optional<Account> FindProviderLocked(LoginKind kind, std::string_view key) const;
  std::optional<Account> FindSessionLocked(std::string_view session) const;
  // The calling account: the form's user id, else the token's "no" claim, else the session.
  std::optional<Account> CallerLocked(const CallRequest& request, std::string_view userId) const;
  Account CreateLocked(LoginKind kind);
  void SaveLocked(const Account& account);
  Character& AddCharacterLocked(Account& account, std::string sex);
  // Records the sign-in, opens a session and builds the reply every sign-in call gives.
  CallReply SignedInLocked(Account& account, const CallRequest& request, bool createCharacter, bool guestReply);
  // The caller (token or session, never the form) when the Kakao id is its own; else the reply.
  std::variant<Account, CallReply> OwnKakaoLocked(const CallRequest& request) const;

  Store* store_ = nullptr;
  int passwordIterations_ = kDefaultPasswordIterations;
};

}  // namespace devserver

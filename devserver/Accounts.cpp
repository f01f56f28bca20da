#include "devserver/Accounts.h"

#include <openssl/rand.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devserver/ResultCodes.h"
#include "engine/codec/Sha256.h"
#include "engine/json/Json.h"
#include "engine/runtime/Clock.h"

namespace devserver {
namespace {

using engine::json::Value;

std::string Hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xF];
  }
  return out;
}

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
    throw std::runtime_error("the random number generator failed");
  return Hex(buf.data(), buf.size());
}

std::string PasswordHash(std::string_view salt, std::string_view password) {
  const engine::Sha256::Digest d = engine::Sha256::Hmac(salt, password);
  return Hex(d.data(), d.size());
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string NowText() { return engine::Clock::Now().ToString("yyyy-MM-dd HH:mm:ss"); }

CallReply Error(int code, std::string_view message) { return Envelope(code, message).Reply(); }

bool KnownKind(int n) { return n >= static_cast<int>(LoginKind::Guest) && n <= static_cast<int>(LoginKind::Kakao); }

// "p_type" as a sign-in kind; none when it is not one.
std::optional<LoginKind> KindOf(const FormFields& fields) {
  const std::string text = fields.Get("p_type");
  if (text.empty() || text.size() > 2) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (!KnownKind(n)) return std::nullopt;
  return static_cast<LoginKind>(n);
}

bool LooksLikeEmail(std::string_view email) {
  const std::size_t at = email.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
         email.find('@', at + 1) == std::string_view::npos && email.find(' ') == std::string_view::npos;
}

// The device information must be a JSON object when it is sent; a broken one means the form
// text was cut apart on the way.
bool DeviceInfoReads(const FormFields& fields) {
  const std::string info = fields.Get("device_info");
  if (info.empty()) return true;
  auto parsed = engine::json::Parse(info);
  return parsed && parsed.value.IsObject();
}

Value UserJson(const Account& a) {
  Value u = Value::NewObject();
  u.Set("user_no", Value::Text(a.userNo));
  u.Set("udid", Value::Text(a.udid));
  u.Set("sns_institute_pid", Value::Number(0));
  u.Set("EMAIL", Value::Text(a.email));
  u.Set("server_time", Value::Text(NowText()));
  u.Set("last_login", Value::Text(a.lastLogin));
  u.Set("platform_type", Value::Number(static_cast<int>(a.kind)));
  u.Set("PHONE", Value::Text(a.phone));
  u.Set("kakao_auid", Value::Text(a.auid));
  u.Set("kakao_sync", Value::Text(a.kind == LoginKind::Kakao ? "Y" : "N"));
  return u;
}

Value CharacterJson(const Account& owner, const Character& c) {
  Value v = Value::NewObject();
  v.Set("no", Value::Text(std::to_string(c.no)));
  v.Set("p_id", Value::Number(std::stod(owner.userNo)));
  v.Set("item_money", Value::Number(c.gold));
  v.Set("level_by_word", Value::Number(c.wordLevel));
  v.Set("level_by_cog", Value::Number(1));
  v.Set("stage_level", Value::Number(1));
  v.Set("book_level", Value::Number(1));
  v.Set("level_up_exp", Value::Number(0));
  v.Set("level_up_exp_max", Value::Number(100));
  v.Set("birth_year", Value::Text(std::to_string(c.birthYear)));
  v.Set("nickname", Value::Text(c.nickname));
  v.Set("TODAY_ATTEND", Value::Text("Y"));
  v.Set("ATTEND_COUNT", Value::Number(c.attendCount));
  v.Set("sns_institute_pid", Value::Number(0));
  v.Set("sns_id", Value::Text(""));
  v.Set("sns_user_id", Value::Text(""));
  v.Set("inventory", Value::NewArray());
  v.Set("item_bg", Value::Number(0));
  v.Set("item_hair_current", Value::Number(0));
  v.Set("item_shirts_current", Value::Number(0));
  v.Set("item_accessory_current", Value::Number(0));
  v.Set("sex_type", Value::Number(c.sex == "F" ? 1 : 0));
  v.Set("sex", Value::Text(c.sex));
  return v;
}

// What a provider account is known by: the Kakao account id for Kakao, the udid otherwise.
std::string ProviderKey(LoginKind kind, const FormFields& fields) {
  return fields.Get(kind == LoginKind::Kakao ? "auid" : "udid");
}

}  // namespace

std::string Accounts::SessionCookie(std::string_view session) {
  return "XRSESSION=" + std::string(session) + "; path=/";
}

// --- Look-ups (mutex held).

Account* Accounts::FindLocked(std::string_view userNo) {
  auto it = accounts_.find(userNo);
  return it == accounts_.end() ? nullptr : &it->second;
}

Account* Accounts::FindEmailLocked(std::string_view email) {
  if (email.empty()) return nullptr;
  for (auto& [no, a] : accounts_)
    if (a.email == email) return &a;
  return nullptr;
}

Account* Accounts::FindProviderLocked(LoginKind kind, std::string_view udid, std::string_view auid) {
  for (auto& [no, a] : accounts_) {
    if (a.kind != kind) continue;
    if (kind == LoginKind::Kakao ? (!auid.empty() && a.auid == auid) : (!udid.empty() && a.udid == udid)) return &a;
  }
  return nullptr;
}

Account* Accounts::CallerLocked(const CallRequest& request, std::string_view userId) {
  if (!userId.empty()) return FindLocked(userId);
  if (const Value* no = request.claims.Find("no"); no && no->IsString()) return FindLocked(no->StoredText());
  if (!request.session.empty()) {
    auto it = sessions_.find(request.session);
    if (it != sessions_.end()) return FindLocked(it->second);
  }
  return nullptr;
}

Account& Accounts::CreateLocked(LoginKind kind) {
  const std::string no = std::to_string(nextUserNo_++);
  Account& a = accounts_[no];
  a.userNo = no;
  a.kind = kind;
  a.created = NowText();
  return a;
}

Character& Accounts::AddCharacterLocked(Account& account, std::string sex) {
  Character c;
  c.no = nextCharacterNo_++;
  c.sex = std::move(sex);
  c.nickname = "Learner" + std::to_string(c.no);
  c.birthYear = engine::Clock::Now().Year() - 8;
  account.characters.push_back(std::move(c));
  return account.characters.back();
}

CallReply Accounts::SignedInLocked(Account& account, const CallRequest& request, bool createCharacter, bool guestReply) {
  if (const std::string info = request.fields.Get("device_info"); !info.empty()) account.deviceInfo = info;
  Value data = Value::NewObject();
  data.Set("user", UserJson(account));
  if (guestReply) data.Set("create_character", Value::Bool(createCharacter));
  account.lastLogin = NowText();

  const std::string session = RandomHex(16);
  sessions_[session] = account.userNo;
  CallReply reply = Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
  reply.setCookies.push_back(SessionCookie(session));
  return reply;
}

// --- Calls.

CallReply Accounts::Login(const CallRequest& request) {
  const FormFields& f = request.fields;
  auto kind = KindOf(f);
  if (!kind) return Error(codes::PARAM_ERROR, "p_type is not a sign-in kind");
  if (!DeviceInfoReads(f)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");

  std::lock_guard<std::mutex> lock(mutex_);
  Account* account = nullptr;
  if (*kind == LoginKind::Email) {
    std::string email = f.Get("email");
    if (email.empty()) email = f.Get("user_id");
    if (email.empty()) return Error(codes::PARAM_ERROR, "no e-mail");
    account = FindEmailLocked(email);
    if (account && account->kind != LoginKind::Email) account = nullptr;
    if (!account) return Error(codes::NOT_EXIST_USER_MESSAGE, "no account with this e-mail");
    if (!SameText(PasswordHash(account->passwordSalt, f.Get("pwd")), account->passwordHash))
      return Error(codes::SYSTEM_MESSAGE_ERROR, "The e-mail or the password is wrong.");
  } else {
    const std::string key = ProviderKey(*kind, f);
    if (key.empty()) return Error(codes::PARAM_ERROR, *kind == LoginKind::Kakao ? "no auid" : "no udid");
    account = *kind == LoginKind::Kakao ? FindProviderLocked(*kind, "", key) : FindProviderLocked(*kind, key, "");
    if (!account) return Error(codes::NOT_EXIST_USER_MESSAGE, "no account for this sign-in");
  }
  return SignedInLocked(*account, request, false, false);
}

CallReply Accounts::GuestLogin(const CallRequest& request) {
  const FormFields& f = request.fields;
  const std::string udid = f.Get("udid");
  if (udid.empty()) return Error(codes::PARAM_ERROR, "no udid");
  const std::string sex = f.Has("sex") ? f.Get("sex") : "M";
  if (sex != "M" && sex != "F" && sex != "A") return Error(codes::PARAM_ERROR, "sex is not M, F or A");
  if (!DeviceInfoReads(f)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");

  std::lock_guard<std::mutex> lock(mutex_);
  Account* account = FindProviderLocked(LoginKind::Guest, udid, "");
  if (!account) {
    account = &CreateLocked(LoginKind::Guest);
    account->udid = udid;
  }
  return SignedInLocked(*account, request, account->characters.empty(), true);
}

CallReply Accounts::SessionLogin(const CallRequest& request) {
  std::string session = request.fields.Get("XRSESSION");
  if (session.empty()) session = request.session;
  if (!DeviceInfoReads(request.fields)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");

  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sessions_.find(session);
  Account* account = it == sessions_.end() ? nullptr : FindLocked(it->second);
  if (!account) return Error(codes::UNREGISTERED_USER, "the session is not known");
  // The old session gives way to the new one the reply hands out.
  sessions_.erase(it);
  return SignedInLocked(*account, request, false, false);
}

CallReply Accounts::Register(const CallRequest& request) {
  const FormFields& f = request.fields;
  auto kind = KindOf(f);
  if (!kind || *kind == LoginKind::Guest) return Error(codes::PARAM_ERROR, "p_type is not a member sign-in kind");
  if (!DeviceInfoReads(f)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");
  const std::string email = f.Get("email");
  const std::string password = f.Get("pwd");
  if (!email.empty() && !LooksLikeEmail(email)) return Error(codes::PARAM_ERROR, "the e-mail address is not usable");
  if (const std::string agree = f.Get("agree_info"); !agree.empty()) {
    auto parsed = engine::json::Parse(agree);
    if (!parsed || !parsed.value.IsObject()) return Error(codes::PARAM_ERROR, "agree_info is not a JSON object");
  }

  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = ProviderKey(*kind, f);
  if (*kind == LoginKind::Email) {
    if (email.empty()) return Error(codes::PARAM_ERROR, "no e-mail");
    if (password.empty()) return Error(codes::PARAM_ERROR, "no password");
  } else {
    if (key.empty()) return Error(codes::PARAM_ERROR, *kind == LoginKind::Kakao ? "no auid" : "no udid");
    if (*kind == LoginKind::Kakao ? FindProviderLocked(*kind, "", key) : FindProviderLocked(*kind, key, ""))
      return Error(*kind == LoginKind::Kakao ? codes::EXIST_AUID : codes::EXIST_UDID, "already registered");
  }
  if (FindEmailLocked(email)) return Error(codes::EXIST_EMAIL, "the e-mail is already registered");

  Account& a = CreateLocked(*kind);
  a.email = email;
  a.udid = *kind == LoginKind::Email ? email : f.Get("udid");
  a.auid = f.Get("auid");
  a.phone = f.Get("phone_num");
  a.userName = f.Get("user_name");
  a.profileImage = f.Get("profile_image");
  a.channelYn = f.Get("channel_yn");
  a.optTermYn = f.Get("opt_term_yn");
  a.agreeInfo = f.Get("agree_info");
  a.eventCode = f.Get("event_code");
  if (!password.empty()) {
    a.passwordSalt = RandomHex(16);
    a.passwordHash = PasswordHash(a.passwordSalt, password);
  }
  return SignedInLocked(a, request, false, false);
}

CallReply Accounts::UpdateAccount(const CallRequest& request) {
  const FormFields& f = request.fields;
  auto kind = KindOf(f);
  if (!kind || *kind == LoginKind::Guest) return Error(codes::PARAM_ERROR, "p_type is not a member sign-in kind");
  if (!DeviceInfoReads(f)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");
  // Signed in, the form starts with the caller's user id and carries the new one later.
  const std::vector<std::string> ids = f.GetAll("user_id");
  const std::string email = f.Get("email");
  const std::string password = f.Get("pwd");

  std::lock_guard<std::mutex> lock(mutex_);
  Account* caller = CallerLocked(request, ids.size() >= 2 ? ids.front() : std::string());
  if (!caller) return Error(codes::UNREGISTERED_USER, "not signed in");
  if (caller->kind != LoginKind::Guest) return Error(codes::PARAM_ERROR, "only a guest account can be linked");

  const std::string key = ProviderKey(*kind, f);
  if (*kind == LoginKind::Email) {
    if (email.empty() || !LooksLikeEmail(email)) return Error(codes::PARAM_ERROR, "the e-mail address is not usable");
    if (password.empty()) return Error(codes::PARAM_ERROR, "no password");
  } else {
    if (key.empty()) return Error(codes::PARAM_ERROR, *kind == LoginKind::Kakao ? "no auid" : "no udid");
    if (*kind == LoginKind::Kakao ? FindProviderLocked(*kind, "", key) : FindProviderLocked(*kind, key, ""))
      return Error(*kind == LoginKind::Kakao ? codes::EXIST_AUID : codes::EXIST_UDID, "already registered");
  }
  if (Account* other = FindEmailLocked(email); other && other != caller)
    return Error(codes::EXIST_EMAIL, "the e-mail is already registered");

  caller->kind = *kind;
  caller->email = email;
  caller->udid = *kind == LoginKind::Email ? std::string() : f.Get("udid");
  caller->auid = f.Get("auid");
  caller->phone = f.Get("phone_num");
  caller->userName = f.Get("user_name");
  caller->profileImage = f.Get("profile_image");
  caller->channelYn = f.Get("channel_yn");
  caller->optTermYn = f.Get("opt_term_yn");
  if (!password.empty()) {
    caller->passwordSalt = RandomHex(16);
    caller->passwordHash = PasswordHash(caller->passwordSalt, password);
  }
  Value data = Value::NewObject();
  data.Set("user", UserJson(*caller));
  return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
}

CallReply Accounts::GetCharList(const CallRequest& request) {
  if (!DeviceInfoReads(request.fields)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");
  std::lock_guard<std::mutex> lock(mutex_);
  Account* caller = CallerLocked(request, request.fields.Get("user_id"));
  if (!caller) return Error(codes::UNREGISTERED_USER, "not signed in");
  Value list = Value::NewArray();
  for (const Character& c : caller->characters) list.Add(CharacterJson(*caller, c));
  return Envelope(codes::SUCCESS)
      .Data(std::move(list))
      .Member("char_count", Value::Number(static_cast<double>(caller->characters.size())))
      .Member("nation", Value::Text(request.country))
      .Member("char_max_count", Value::Number(kMaxCharacters))
      .Integer("server_now", engine::Clock::Now().Ticks())
      .Reply();
}

CallReply Accounts::CreateCharacter(const CallRequest& request) {
  const std::string sex = request.fields.Get("sex");
  if (sex != "M" && sex != "F" && sex != "A") return Error(codes::PARAM_ERROR, "sex is not M, F or A");
  std::lock_guard<std::mutex> lock(mutex_);
  Account* caller = CallerLocked(request, request.fields.Get("user_id"));
  if (!caller) return Error(codes::UNREGISTERED_USER, "not signed in");
  if (caller->characters.size() >= kMaxCharacters) return Error(codes::CHARACTER_FULL, "no room for another character");
  const Character& c = AddCharacterLocked(*caller, sex);
  return Envelope(codes::SUCCESS).Data(CharacterJson(*caller, c)).Reply();
}

CallReply Accounts::Logout(const CallRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!request.session.empty() && sessions_.erase(request.session) > 0) return Envelope(codes::SUCCESS).Reply();
  Account* caller = CallerLocked(request, request.fields.Get("user_id"));
  if (!caller) return Error(codes::UNREGISTERED_USER, "not signed in");
  std::erase_if(sessions_, [&](const auto& s) { return s.second == caller->userNo; });
  return Envelope(codes::SUCCESS).Reply();
}

CallReply Accounts::Withdraw(const CallRequest& request) {
  const std::string userId = request.fields.Get("user_id");
  if (userId.empty()) return Error(codes::V2_PARAMETERERROR, "no user_id");
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = accounts_.find(userId);
  if (it == accounts_.end()) return Error(codes::V2_USER_NOT_FOUND, "no such user");
  std::erase_if(sessions_, [&](const auto& s) { return s.second == userId; });
  accounts_.erase(it);
  return Envelope(codes::V2_SUCCESS).Data(Value::NewObject()).Reply();
}

CallReply Accounts::GetUserRegType(const CallRequest& request) {
  const std::string udid = request.fields.Get("udid");
  const std::string auid = request.fields.Get("auid");
  if (udid.empty() && auid.empty()) return Error(codes::V2_PARAMETERERROR, "no udid or auid");
  std::lock_guard<std::mutex> lock(mutex_);
  bool registered = false;
  for (const auto& [no, a] : accounts_) {
    if (a.kind == LoginKind::Guest) continue;
    registered = registered || (!udid.empty() && a.udid == udid) || (!auid.empty() && a.auid == auid);
  }
  Value data = Value::NewObject();
  data.Set("result", Value::Text(registered ? "Y" : "N"));
  return Envelope(codes::V2_SUCCESS).Data(std::move(data)).Reply();
}

// --- Inspection.

std::string Accounts::AddEmailAccount(const std::string& email, const std::string& password, int characters) {
  if (email.empty() || password.empty()) throw std::invalid_argument("an e-mail account needs an e-mail and a password");
  std::lock_guard<std::mutex> lock(mutex_);
  if (FindEmailLocked(email)) throw std::invalid_argument("the e-mail is already registered");
  Account& a = CreateLocked(LoginKind::Email);
  a.email = email;
  a.udid = email;
  a.passwordSalt = RandomHex(16);
  a.passwordHash = PasswordHash(a.passwordSalt, password);
  for (int i = 0; i < characters && a.characters.size() < kMaxCharacters; ++i) AddCharacterLocked(a, "M");
  return a.userNo;
}

std::optional<Account> Accounts::FindByUserNo(std::string_view userNo) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = accounts_.find(userNo);
  if (it == accounts_.end()) return std::nullopt;
  return it->second;
}

std::optional<Account> Accounts::FindByEmail(std::string_view email) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [no, a] : accounts_)
    if (!email.empty() && a.email == email) return a;
  return std::nullopt;
}

std::vector<Account> Accounts::List() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Account> out;
  for (const auto& [no, a] : accounts_) out.push_back(a);
  return out;
}

std::optional<std::string> Accounts::SessionUser(std::string_view session) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sessions_.find(session);
  if (it == sessions_.end()) return std::nullopt;
  return it->second;
}

std::size_t Accounts::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accounts_.size();
}

void Accounts::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  accounts_.clear();
  sessions_.clear();
}

}  // namespace devserver

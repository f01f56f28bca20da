/*
 * Serves the account calls of the backend: signing in and out, registering, linking a guest or a
 * Kakao id, characters and withdrawal, with a few inspection methods at the end. A call checks its
 * form fields first, then opens a Read or Write on the store and works through the helpers whose
 * names end in Locked, which expect that transaction to be open. The calls that sign a user in end
 * in SignedInLocked, which saves the account and opens a session. Accounts are loaded as copies,
 * so a change lasts only once SaveLocked has written it. Attach has to run before any call that
 * reaches the store.
 */
#include "devserver/Accounts.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "devserver/ResultCodes.h"
#include "devserver/Store.h"
#include "engine/json/Json.h"
#include "engine/runtime/Clock.h"

namespace devserver {
namespace {

using engine::json::Value;

// One text form for the times written to the accounts and sessions tables and for server_time in
// replies.
std::string NowText() { return engine::Clock::Now().ToString("yyyy-MM-dd HH:mm:ss"); }

CallReply Error(int code, std::string_view message) { return Envelope(code, message).Reply(); }

// A range test, so it relies on the kinds from Guest to Kakao having consecutive values; a kind
// added outside that range is refused until this changes.
bool KnownKind(int n) { return n >= static_cast<int>(LoginKind::Guest) && n <= static_cast<int>(LoginKind::Kakao); }

// "p_type" as a sign-in kind; none when it is not one.
std::optional<LoginKind> KindOf(const FormFields& fields) {
  const std::string text = fields.Get("p_type");
  // Two digits at most keep n at 99 or below, so the sum cannot overflow.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Builds the number digit by digit: "12" gives 1, then 1 * 10 + 2 = 12. A sign or a space has
    // already been refused above.
    n = n * 10 + (c - '0');
  }
  if (!KnownKind(n)) return std::nullopt;
  return static_cast<LoginKind>(n);
}

// A rough shape test, not a full address check: one "@" with something on both sides and no space.
// "a@b" passes with at = 1 and 2 < 3; "@b" fails on at > 0, and "a@" because 2 < 2 is false.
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

// The user object of the sign-in and linking replies. It shows the account as it is in memory, so
// fields changed before this call appear in the reply and later ones do not.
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
  // Follows the sign-in kind, not the stored kakaoSync letter, so an unlinked account, whose kind
  // is still Kakao, reports "Y" here.
  u.Set("kakao_sync", Value::Text(a.kind == LoginKind::Kakao ? "Y" : "N"));
  return u;
}

// The stored values are the number, gold, word level, birth year, nickname, attendance count and
// sex; the other members are constants that give the reply its full shape.
Value CharacterJson(const Account& owner, const Character& c) {
  Value v = Value::NewObject();
  v.Set("no", Value::Text(std::to_string(c.no)));
  // stod throws on text that is not a number, so the owner must be an account whose userNo came
  // from the store.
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
  // Only "F" maps to 1; "M" and "A" both give 0, and the "sex" member below keeps them apart.
  v.Set("sex_type", Value::Number(c.sex == "F" ? 1 : 0));
  v.Set("sex", Value::Text(c.sex));
  return v;
}

// What a provider account is known by: the Kakao account id for Kakao, the udid otherwise.
std::string ProviderKey(LoginKind kind, const FormFields& fields) {
  return fields.Get(kind == LoginKind::Kakao ? "auid" : "udid");
}

}  // namespace


namespace {

// The key an account's provider link is found by (see the provider_links table).
std::string LinkKey(const Account& a) {
  switch (a.kind) {
    case LoginKind::Kakao: return a.kakaoUnlinked ? std::string() : a.auid;
    case LoginKind::Email: return a.email;
    default: return a.udid;
  }
}

// Accepts a positive decimal number that fills the whole text. "12" gives 12, while "", "12a",
// "0", "-3" and a number too large for 64 bits give none.
std::optional<std::int64_t> UserNumber(std::string_view text) {
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars stops at the first character it cannot use, so the end pointer has to be compared
  // as well, or "12a" would be read as 12.
  if (ec != std::errc() || end != text.data() + text.size() || n <= 0) return std::nullopt;
  return n;
}

// AccountFrom reads these columns by position, so a new one goes at the end and is added there,
// and in SaveLocked if it can change. sign_ins is left out on purpose of the copy: it is counted
// in the table itself.
constexpr std::string_view kAccountColumns =
    "user_no, kind, email, udid, auid, phone, user_name, profile_image, channel_yn, opt_term_yn, agree_info, "
    "device_info, event_code, password_salt, password_hash, password_iterations, created, last_login, kind_before_kakao, "
    "kakao_sync, kakao_unlinked";

// The indexes follow kAccountColumns, from 0 for user_no to 20 for kakao_unlinked. The characters
// are not part of this row; LoadLocked adds them.
Account AccountFrom(const Statement& q) {
  Account a;
  a.userNo = std::to_string(q.Int(0));
  a.kind = static_cast<LoginKind>(q.Int(1));
  a.email = q.Text(2);
  a.udid = q.Text(3);
  a.auid = q.Text(4);
  a.phone = q.Text(5);
  a.userName = q.Text(6);
  a.profileImage = q.Text(7);
  a.channelYn = q.Text(8);
  a.optTermYn = q.Text(9);
  a.agreeInfo = q.Text(10);
  a.deviceInfo = q.Text(11);
  a.eventCode = q.Text(12);
  a.password.salt = q.Text(13);
  a.password.hash = q.Text(14);
  a.password.iterations = static_cast<int>(q.Int(15));
  a.created = q.Text(16);
  a.lastLogin = q.Text(17);
  a.kindBeforeKakao = static_cast<LoginKind>(q.Int(18));
  a.kakaoSync = q.Text(19);
  a.kakaoUnlinked = q.Int(20) != 0;
  return a;
}

}  // namespace

// The cookie carries the session text itself, while the sessions table holds just its digest.
// SessionLogin also accepts the text in a form field of the same name.
std::string Accounts::SessionCookie(std::string_view session) {
  return "XRSESSION=" + std::string(session) + "; path=/";
}

// Keeps a pointer to the store without owning it, so the store must outlive its use here. The
// iteration count goes into hashes made from now on; each account stores the count of its own
// hash.
void Accounts::Attach(Store& store, int passwordIterations) {
  if (passwordIterations < 1) throw std::invalid_argument("passwords need at least one hash iteration");
  store_ = &store;
  passwordIterations_ = passwordIterations;
}

// Turns a call made before Attach into a clear exception instead of a null dereference.
Store& Accounts::store() const {
  if (!store_) throw std::logic_error("the accounts have no store: the backend is not started");
  return *store_;
}

// --- Look-ups and changes (inside a store transaction).

std::optional<Account> Accounts::LoadLocked(std::string_view userNo) const {
  // Text that is not a user number counts as an unknown account, so ids taken from a form can be
  // passed in as they are.
  auto no = UserNumber(userNo);
  if (!no) return std::nullopt;
  Store& db = store();
  std::optional<Account> a;
  {
    // The block ends this statement before the characters are queried.
    auto q = db.Query("SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE user_no = ?1", *no);
    if (!q.Next()) return std::nullopt;
    a = AccountFrom(q);
  }
  // Ordered by number, so the list keeps the order in which the characters were numbered, whatever
  // order the table returns.
  auto q = db.Query(
      "SELECT no, nickname, sex, birth_year, gold, word_level, attend_count FROM characters WHERE user_no = ?1 ORDER BY no",
      *no);
  while (q.Next()) {
    Character c;
    c.no = static_cast<int>(q.Int(0));
    c.nickname = q.Text(1);
    c.sex = q.Text(2);
    c.birthYear = static_cast<int>(q.Int(3));
    c.gold = static_cast<int>(q.Int(4));
    c.wordLevel = static_cast<int>(q.Int(5));
    c.attendCount = static_cast<int>(q.Int(6));
    a->characters.push_back(std::move(c));
  }
  return a;
}

std::optional<Account> Accounts::FindEmailLocked(std::string_view email) const {
  // An account may have no e-mail. Without this test an empty search would match such an account,
  // and Register would report a clash for a provider account that sends none.
  if (email.empty()) return std::nullopt;
  std::string no;
  {
    // Should several rows hold the same e-mail, the lowest user number wins, which keeps the
    // answer the same from call to call.
    auto q = store().Query("SELECT user_no FROM accounts WHERE email = ?1 ORDER BY user_no LIMIT 1", email);
    if (!q.Next()) return std::nullopt;
    no = q.Text(0);
  }
  return LoadLocked(no);
}

// Looks in provider_links, which SaveLocked fills, and not in the accounts' own udid and auid
// columns. An account that has been created but not yet saved is therefore not found.
std::optional<Account> Accounts::FindProviderLocked(LoginKind kind, std::string_view key) const {
  if (key.empty()) return std::nullopt;
  std::string no;
  {
    auto q = store().Query("SELECT user_no FROM provider_links WHERE kind = ?1 AND provider_key = ?2",
                           static_cast<int>(kind), key);
    if (!q.Next()) return std::nullopt;
    no = q.Text(0);
  }
  return LoadLocked(no);
}

// The table is keyed by digest, so the session text is digested in the same way as when
// SignedInLocked stored it.
std::optional<Account> Accounts::FindSessionLocked(std::string_view session) const {
  if (session.empty()) return std::nullopt;
  std::string no;
  {
    auto q = store().Query("SELECT user_no FROM sessions WHERE digest = ?1", SessionDigest(session));
    if (!q.Next()) return std::nullopt;
    no = q.Text(0);
  }
  return LoadLocked(no);
}

// The first source that is present decides: the given user id, then the "no" claim, then the
// session. If that source names no account the result is none, and the later ones are not tried.
// Callers that must ignore the form pass an empty userId.
std::optional<Account> Accounts::CallerLocked(const CallRequest& request, std::string_view userId) const {
  if (!userId.empty()) return LoadLocked(userId);
  if (const Value* no = request.claims.Find("no"); no && no->IsString()) return LoadLocked(no->StoredText());
  return FindSessionLocked(request.session);
}

// Inserts a bare row to obtain the user number. The caller fills in the rest and must then save,
// directly or through SignedInLocked, as the other columns and the provider link are written
// there.
Account Accounts::CreateLocked(LoginKind kind) {
  Store& db = store();
  Account a;
  a.kind = kind;
  a.created = NowText();
  db.Run("INSERT INTO accounts(kind, created) VALUES (?1, ?2)", static_cast<int>(kind), a.created);
  // Read straight after the insert, since another insert would replace the value.
  a.userNo = std::to_string(db.LastInsertId());
  return a;
}

// Writes the account row and rebuilds its provider link. Characters, the creation time and
// sign_ins are not written here, so changing them in the copy has no effect on the store.
void Accounts::SaveLocked(const Account& a) {
  Store& db = store();
  // A user number that does not read becomes 0, a value UserNumber itself never returns.
  const std::int64_t no = UserNumber(a.userNo).value_or(0);
  db.Run(
      "UPDATE accounts SET kind = ?2, email = ?3, udid = ?4, auid = ?5, phone = ?6, user_name = ?7, profile_image = ?8, "
      "channel_yn = ?9, opt_term_yn = ?10, agree_info = ?11, device_info = ?12, event_code = ?13, password_salt = ?14, "
      "password_hash = ?15, password_iterations = ?16, last_login = ?17, kind_before_kakao = ?18, kakao_sync = ?19, "
      "kakao_unlinked = ?20 WHERE user_no = ?1",
      no, static_cast<int>(a.kind), a.email, a.udid, a.auid, a.phone, a.userName, a.profileImage, a.channelYn,
      a.optTermYn, a.agreeInfo, a.deviceInfo, a.eventCode, a.password.salt, a.password.hash, a.password.iterations,
      a.lastLogin, static_cast<int>(a.kindBeforeKakao), a.kakaoSync, a.kakaoUnlinked ? 1 : 0);
  // The old link is dropped first because the kind or key may have changed. A guest with a udid
  // who becomes a Kakao member loses the guest link here and gets one for Kakao and the auid.
  db.Run("DELETE FROM provider_links WHERE user_no = ?1", no);
  if (const std::string key = LinkKey(a); !key.empty())
    db.Run("INSERT INTO provider_links(kind, provider_key, user_no) VALUES (?1, ?2, ?3)", static_cast<int>(a.kind), key,
           no);
}

// Adds the row and the matching entry in the account's list. It does not check kMaxCharacters;
// callers do that first. The returned reference points into the list, so the next character added
// may invalidate it.
Character& Accounts::AddCharacterLocked(Account& account, std::string sex) {
  Store& db = store();
  Character c;
  c.sex = std::move(sex);
  // A new character starts as an eight-year-old: in 2024 the birth year is 2016.
  c.birthYear = engine::Clock::Now().Year() - 8;
  db.Run("INSERT INTO characters(user_no, nickname, sex, birth_year, gold, word_level, attend_count) "
         "VALUES (?1, '', ?2, ?3, ?4, ?5, ?6)",
         UserNumber(account.userNo).value_or(0), c.sex, c.birthYear, c.gold, c.wordLevel, c.attendCount);
  c.no = static_cast<int>(db.LastInsertId());
  // The nickname contains the number the insert has just given out, so the row goes in with an
  // empty name and is updated after: number 7 becomes "Learner7".
  c.nickname = "Learner" + std::to_string(c.no);
  db.Run("UPDATE characters SET nickname = ?2 WHERE no = ?1", c.no, c.nickname);
  account.characters.push_back(std::move(c));
  return account.characters.back();
}

// The common end of a sign-in: builds the user data, saves the account, counts the sign-in and
// opens a session. It runs inside the caller's Write, and it also stores whatever the caller
// changed in the account, which is how GuestLogin and Register save theirs.
CallReply Accounts::SignedInLocked(Account& account, const CallRequest& request, bool createCharacter, bool guestReply) {
  if (const std::string info = request.fields.Get("device_info"); !info.empty()) account.deviceInfo = info;
  Value data = Value::NewObject();
  // Built before lastLogin is set below, so the reply shows the time of the previous sign-in,
  // while server_time shows the present one.
  data.Set("user", UserJson(account));
  if (guestReply) data.Set("create_character", Value::Bool(createCharacter));
  account.lastLogin = NowText();
  SaveLocked(account);
  // Counted in SQL, apart from SaveLocked, which does not touch this column. FirstLoginInfo reads
  // it back.
  store().Run("UPDATE accounts SET sign_ins = sign_ins + 1 WHERE user_no = ?1", UserNumber(account.userNo).value_or(0));

  const std::string session = RandomHex(16);
  // Only the digest is stored; the text goes out once, in the cookie of this reply.
  store().Run("INSERT INTO sessions(digest, user_no, created) VALUES (?1, ?2, ?3)", SessionDigest(session),
              UserNumber(account.userNo).value_or(0), NowText());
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

  Store& db = store();
  std::optional<Account> account;
  if (*kind == LoginKind::Email) {
    std::string email = f.Get("email");
    if (email.empty()) email = f.Get("user_id");
    if (email.empty()) return Error(codes::PARAM_ERROR, "no e-mail");
    account = db.Read([&] { return FindEmailLocked(email); });
    // The e-mail can belong to an account of another kind. A member who has since added a Kakao id
    // is not let in by e-mail until KakaoRollback restores the earlier kind.
    if (account && account->kind != LoginKind::Email) account.reset();
    if (!account) return Error(codes::NOT_EXIST_USER_MESSAGE, "no account with this e-mail");
    // The hash is the slow part: it runs without holding the store.
    if (!account->password.Matches(f.Get("pwd")))
      return Error(codes::SYSTEM_MESSAGE_ERROR, "The e-mail or the password is wrong.");
  } else {
    const std::string key = ProviderKey(*kind, f);
    if (key.empty()) return Error(codes::PARAM_ERROR, *kind == LoginKind::Kakao ? "no auid" : "no udid");
    // An unlinked Kakao id has no link row, so it ends in the error below like an id that was
    // never registered.
    account = db.Read([&] { return FindProviderLocked(*kind, key); });
    if (!account) return Error(codes::NOT_EXIST_USER_MESSAGE, "no account for this sign-in");
  }
  return db.Write([&] {
    // Read again: the account may have changed or gone while the password was checked.
    std::optional<Account> current = LoadLocked(account->userNo);
    if (!current) return Error(codes::NOT_EXIST_USER_MESSAGE, "no account for this sign-in");
    return SignedInLocked(*current, request, false, false);
  });
}

// Signs in the guest account of this udid and creates it on the first call. Later calls find the
// same account through the link that SignedInLocked saves.
CallReply Accounts::GuestLogin(const CallRequest& request) {
  const FormFields& f = request.fields;
  const std::string udid = f.Get("udid");
  if (udid.empty()) return Error(codes::PARAM_ERROR, "no udid");
  // A missing sex counts as "M", but one that is sent empty is refused.
  const std::string sex = f.Has("sex") ? f.Get("sex") : "M";
  if (sex != "M" && sex != "F" && sex != "A") return Error(codes::PARAM_ERROR, "sex is not M, F or A");
  if (!DeviceInfoReads(f)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");

  // Search and creation share one Write, so the account found missing is created in the same
  // transaction.
  return store().Write([&] {
    std::optional<Account> account = FindProviderLocked(LoginKind::Guest, udid);
    if (!account) {
      account = CreateLocked(LoginKind::Guest);
      account->udid = udid;
    }
    // The flag is true while the account has no character, so it is also true for a returning
    // guest who has not made one yet.
    return SignedInLocked(*account, request, account->characters.empty(), true);
  });
}

CallReply Accounts::SessionLogin(const CallRequest& request) {
  std::string session = request.fields.Get("XRSESSION");
  // The form field goes before the session that came with the request. If both are empty,
  // FindSessionLocked finds nothing and the reply is UNREGISTERED_USER.
  if (session.empty()) session = request.session;
  if (!DeviceInfoReads(request.fields)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");

  return store().Write([&] {
    std::optional<Account> account = FindSessionLocked(session);
    if (!account) return Error(codes::UNREGISTERED_USER, "the session is not known");
    // The old session gives way to the new one the reply hands out.
    store().Run("DELETE FROM sessions WHERE digest = ?1", SessionDigest(session));
    return SignedInLocked(*account, request, false, false);
  });
}

// Creates a member account and signs it in at once. An e-mail account needs an e-mail and a
// password; a provider account needs its key, and its e-mail may be absent. Guests are refused, as
// GuestLogin creates those.
CallReply Accounts::Register(const CallRequest& request) {
  const FormFields& f = request.fields;
  auto kind = KindOf(f);
  if (!kind || *kind == LoginKind::Guest) return Error(codes::PARAM_ERROR, "p_type is not a member sign-in kind");
  if (!DeviceInfoReads(f)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");
  const std::string email = f.Get("email");
  const std::string password = f.Get("pwd");
  if (!email.empty() && !LooksLikeEmail(email)) return Error(codes::PARAM_ERROR, "the e-mail address is not usable");
  // As with device_info, agree_info may be absent, but when sent it must be a JSON object; the
  // text is then stored as it came.
  if (const std::string agree = f.Get("agree_info"); !agree.empty()) {
    auto parsed = engine::json::Parse(agree);
    if (!parsed || !parsed.value.IsObject()) return Error(codes::PARAM_ERROR, "agree_info is not a JSON object");
  }
  const std::string key = ProviderKey(*kind, f);
  if (*kind == LoginKind::Email) {
    if (email.empty()) return Error(codes::PARAM_ERROR, "no e-mail");
    if (password.empty()) return Error(codes::PARAM_ERROR, "no password");
  } else if (key.empty()) {
    return Error(codes::PARAM_ERROR, *kind == LoginKind::Kakao ? "no auid" : "no udid");
  }
  // Hashed before the store is held: the hash is the slow part.
  const PasswordHash hash = password.empty() ? PasswordHash{} : PasswordHash::Make(password, passwordIterations_);

  // The duplicate checks belong in the same transaction as the insert; done earlier, another
  // registration could take the key or the e-mail in between.
  return store().Write([&] {
    if (*kind != LoginKind::Email && FindProviderLocked(*kind, key))
      return Error(*kind == LoginKind::Kakao ? codes::EXIST_AUID : codes::EXIST_UDID, "already registered");
    if (FindEmailLocked(email)) return Error(codes::EXIST_EMAIL, "the e-mail is already registered");

    Account a = CreateLocked(*kind);
    a.email = email;
    // An e-mail account gets its e-mail as udid, whatever udid the form holds; AddEmailAccount
    // does the same.
    a.udid = *kind == LoginKind::Email ? email : f.Get("udid");
    a.auid = f.Get("auid");
    a.phone = f.Get("phone_num");
    a.userName = f.Get("user_name");
    a.profileImage = f.Get("profile_image");
    a.channelYn = f.Get("channel_yn");
    a.optTermYn = f.Get("opt_term_yn");
    a.agreeInfo = f.Get("agree_info");
    a.eventCode = f.Get("event_code");
    a.password = hash;
    return SignedInLocked(a, request, false, false);
  });
}

// Turns a guest into a member, or adds a Kakao id to a member, keeping the user number and the
// characters. No new session is opened, so the reply sets no cookie.
CallReply Accounts::UpdateAccount(const CallRequest& request) {
  const FormFields& f = request.fields;
  auto kind = KindOf(f);
  if (!kind || *kind == LoginKind::Guest) return Error(codes::PARAM_ERROR, "p_type is not a member sign-in kind");
  if (!DeviceInfoReads(f)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");
  // Signed in, the form starts with the caller's user id and carries the new one later.
  const std::vector<std::string> ids = f.GetAll("user_id");
  const std::string email = f.Get("email");
  const std::string password = f.Get("pwd");
  const std::string key = ProviderKey(*kind, f);
  const PasswordHash hash = password.empty() ? PasswordHash{} : PasswordHash::Make(password, passwordIterations_);

  return store().Write([&] {
    std::optional<Account> caller = CallerLocked(request, ids.size() >= 2 ? ids.front() : std::string());
    if (!caller) return Error(codes::UNREGISTERED_USER, "not signed in");
    // A member may add a Kakao id: its sign-in becomes Kakao's, and the kind it had is kept for
    // the rollback. Any other change is for guests.
    const bool memberAddsKakao = caller->kind != LoginKind::Guest && *kind == LoginKind::Kakao;
    if (caller->kind != LoginKind::Guest && !memberAddsKakao)
      return Error(codes::PARAM_ERROR, "only a guest account can be linked");
    if (memberAddsKakao && caller->kind == LoginKind::Kakao)
      return Error(codes::EXIST_AUID, "the account signs in with Kakao already");

    if (*kind == LoginKind::Email) {
      if (email.empty() || !LooksLikeEmail(email)) return Error(codes::PARAM_ERROR, "the e-mail address is not usable");
      if (password.empty()) return Error(codes::PARAM_ERROR, "no password");
    } else {
      if (key.empty()) return Error(codes::PARAM_ERROR, *kind == LoginKind::Kakao ? "no auid" : "no udid");
      if (FindProviderLocked(*kind, key))
        return Error(*kind == LoginKind::Kakao ? codes::EXIST_AUID : codes::EXIST_UDID, "already registered");
    }
    // Adding Kakao leaves e-mail, phone, udid and password alone, so the earlier sign-in still has
    // what it needs after a rollback. The name and the picture change only if the form has them.
    if (memberAddsKakao) {
      caller->kindBeforeKakao = caller->kind;
      caller->kind = LoginKind::Kakao;
      caller->auid = f.Get("auid");
      caller->kakaoSync = "O";
      caller->kakaoUnlinked = false;
      if (f.Has("user_name")) caller->userName = f.Get("user_name");
      if (f.Has("profile_image")) caller->profileImage = f.Get("profile_image");
      caller->channelYn = f.Get("channel_yn");
      caller->optTermYn = f.Get("opt_term_yn");
      // Replaces the link of the old kind with one for the auid, so from here on the account signs
      // in by Kakao.
      SaveLocked(*caller);
      Value data = Value::NewObject();
      data.Set("user", UserJson(*caller));
      return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
    }
    // The caller's own e-mail is no clash, so a guest that already holds this address can keep it.
    if (auto other = FindEmailLocked(email); other && other->userNo != caller->userNo)
      return Error(codes::EXIST_EMAIL, "the e-mail is already registered");

    if (*kind == LoginKind::Kakao) {
      // For a guest this records Guest, so KakaoRollback can turn the account back into one.
      caller->kindBeforeKakao = caller->kind;
      caller->kakaoSync = "O";
      caller->kakaoUnlinked = false;
    }
    // From here the form replaces the guest's details as a whole: a field that is not sent is
    // stored as the form's empty answer, unlike the name and picture in the branch above.
    caller->kind = *kind;
    caller->email = email;
    caller->udid = *kind == LoginKind::Email ? std::string() : f.Get("udid");
    caller->auid = f.Get("auid");
    caller->phone = f.Get("phone_num");
    caller->userName = f.Get("user_name");
    caller->profileImage = f.Get("profile_image");
    caller->channelYn = f.Get("channel_yn");
    caller->optTermYn = f.Get("opt_term_yn");
    // An absent password leaves the stored hash as it was instead of overwriting it with an empty
    // one.
    if (!password.empty()) caller->password = hash;
    SaveLocked(*caller);
    Value data = Value::NewObject();
    data.Set("user", UserJson(*caller));
    return Envelope(codes::SUCCESS).Data(std::move(data)).Reply();
  });
}

// Lists the caller's characters along with the limit and the server's clock. The account is copied
// out under a Read, and the reply is built after it has ended.
CallReply Accounts::GetCharList(const CallRequest& request) {
  if (!DeviceInfoReads(request.fields)) return Error(codes::PARAM_ERROR, "device_info is not a JSON object");
  std::optional<Account> caller = store().Read([&] { return CallerLocked(request, request.fields.Get("user_id")); });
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
  // The count and the insert are in one transaction, so the limit is checked against the list the
  // character is added to.
  return store().Write([&] {
    std::optional<Account> caller = CallerLocked(request, request.fields.Get("user_id"));
    if (!caller) return Error(codes::UNREGISTERED_USER, "not signed in");
    if (caller->characters.size() >= kMaxCharacters) return Error(codes::CHARACTER_FULL, "no room for another character");
    // c refers to an entry of caller's list and is used before anything else is added to it.
    const Character& c = AddCharacterLocked(*caller, sex);
    return Envelope(codes::SUCCESS).Data(CharacterJson(*caller, c)).Reply();
  });
}

// Ends the request's own session when it is known, leaving the user's other sessions open.
// Otherwise it identifies the caller by user id or claims and ends all sessions of that user.
CallReply Accounts::Logout(const CallRequest& request) {
  Store& db = store();
  return db.Write([&] {
    if (!request.session.empty()) {
      db.Run("DELETE FROM sessions WHERE digest = ?1", SessionDigest(request.session));
      // Changes tells whether the delete hit a row, so it is read before any other statement runs.
      // An unknown session gives 0 and falls through to the second way.
      if (db.Changes() > 0) return Envelope(codes::SUCCESS).Reply();
    }
    std::optional<Account> caller = CallerLocked(request, request.fields.Get("user_id"));
    if (!caller) return Error(codes::UNREGISTERED_USER, "not signed in");
    db.Run("DELETE FROM sessions WHERE user_no = ?1", UserNumber(caller->userNo).value_or(0));
    return Envelope(codes::SUCCESS).Reply();
  });
}

CallReply Accounts::Withdraw(const CallRequest& request) {
  const std::string userId = request.fields.Get("user_id");
  // The form must repeat the user number, which is compared with the caller below; it confirms the
  // request and does not choose the account.
  if (userId.empty()) return Error(codes::V2_PARAMETERERROR, "no user_id");
  Store& db = store();
  return db.Write([&] {
    // Only the caller's own account, known from the token or the session, never from the form.
    std::optional<Account> caller = CallerLocked(request, std::string());
    if (!caller) return Error(codes::V2_UNAUTHOIZED, "not signed in");
    if (caller->userNo != userId) return Error(codes::V2_UNAUTHOIZED, "only the caller's own account can be withdrawn");
    // Its sessions, characters and provider links go with it; its board profile too.
    const std::int64_t userNo = UserNumber(caller->userNo).value_or(0);
    // The row count of this delete is tested next, so the board profile is deleted after that
    // test, not between the two.
    db.Run("DELETE FROM accounts WHERE user_no = ?1", userNo);
    if (db.Changes() == 0) return Error(codes::V2_USER_NOT_FOUND, "no such user");
    db.Run("DELETE FROM board_profiles WHERE user_no = ?1", userNo);
    return Envelope(codes::V2_SUCCESS).Data(Value::NewObject()).Reply();
  });
}

// Tells the app whether this is the user's first sign-in and whether the account is a Kakao one.
CallReply Accounts::FirstLoginInfo(const CallRequest& request) {
  Store& db = store();
  return db.Read([&] {
    std::optional<Account> caller = CallerLocked(request, std::string());
    if (!caller) return Error(codes::V2_UNAUTHOIZED, "not signed in");
    // sign_ins is not part of Account, so it needs a query of its own.
    auto q = db.Query("SELECT sign_ins FROM accounts WHERE user_no = ?1", UserNumber(caller->userNo).value_or(0));
    const std::int64_t signIns = q.Next() ? q.Int(0) : 0;
    Value data = Value::NewObject();
    // SignedInLocked has already counted the current sign-in: after the first the count is 1 and
    // the answer "Y", after the second it is 2 and "N".
    data.Set("isFirst", Value::Text(signIns <= 1 ? "Y" : "N"));
    data.Set("isKakao", Value::Text(caller->kind == LoginKind::Kakao ? "Y" : "N"));
    return Envelope(codes::V2_SUCCESS).Data(std::move(data)).Reply();
  });
}

// Tells whether a member account holds this udid or auid. No sign-in is needed, and the reply
// holds nothing but "Y" or "N".
CallReply Accounts::GetUserRegType(const CallRequest& request) {
  const std::string udid = request.fields.Get("udid");
  const std::string auid = request.fields.Get("auid");
  if (udid.empty() && auid.empty()) return Error(codes::V2_PARAMETERERROR, "no udid or auid");
  Store& db = store();
  const bool registered = db.Read([&] {
    // The <> '' tests keep an absent parameter from matching accounts whose column is empty.
    // Guests do not count. The search uses the accounts table and not provider_links, so an
    // unlinked Kakao id still counts as registered.
    auto q = db.Query(
        "SELECT 1 FROM accounts WHERE kind <> ?3 AND ((?1 <> '' AND udid = ?1) OR (?2 <> '' AND auid = ?2)) LIMIT 1",
        udid, auid, static_cast<int>(LoginKind::Guest));
    return q.Next();
  });
  Value data = Value::NewObject();
  data.Set("result", Value::Text(registered ? "Y" : "N"));
  return Envelope(codes::V2_SUCCESS).Data(std::move(data)).Reply();
}

// The shared first step of KakaoUnlink and KakaoRollback: gives either the caller's account or the
// finished error reply to send back. The account is a copy, so they must save it after changing
// it.
std::variant<Account, CallReply> Accounts::OwnKakaoLocked(const CallRequest& request) const {
  const std::string auid = request.fields.Get("kakao_auid");
  if (auid.empty()) return Error(codes::V2_PARAMETERERROR, "no kakao_auid");
  std::optional<Account> caller = CallerLocked(request, std::string());
  if (!caller) return Error(codes::V2_UNAUTHOIZED, "not signed in");
  if (caller->auid.empty() || caller->auid != auid)
    return Error(codes::V2_UNAUTHOIZED, "only the caller's own Kakao id can be changed");
  return *caller;
}

// Stops the Kakao id from signing in but keeps the kind, the auid and the open sessions, so a
// rollback is still possible afterwards.
CallReply Accounts::KakaoUnlink(const CallRequest& request) {
  return store().Write([&] {
    auto own = OwnKakaoLocked(request);
    if (auto* reply = std::get_if<CallReply>(&own)) return *reply;
    Account& a = std::get<Account>(own);
    if (a.kakaoUnlinked) return Error(codes::V2_PARAMETERERROR, "the Kakao id is unlinked already");
    a.kakaoUnlinked = true;
    a.kakaoSync = "N";
    // With kakaoUnlinked set, LinkKey is empty, so this save deletes the link row and writes none
    // in its place.
    SaveLocked(a);
    return Envelope(codes::V2_SUCCESS).Data(Value::NewObject()).Reply();
  });
}

// Undoes the linking done by UpdateAccount: the kind from before returns and the Kakao id is
// dropped. It works on an unlinked account too, because unlinking keeps the auid.
CallReply Accounts::KakaoRollback(const CallRequest& request) {
  return store().Write([&] {
    auto own = OwnKakaoLocked(request);
    if (auto* reply = std::get_if<CallReply>(&own)) return *reply;
    Account& a = std::get<Account>(own);
    // Only linking through UpdateAccount records an earlier kind.
    if (a.kindBeforeKakao == LoginKind::None) return Error(codes::V2_PARAMETERERROR, "nothing to roll back to");
    a.kind = a.kindBeforeKakao;
    a.kindBeforeKakao = LoginKind::None;
    a.auid.clear();
    a.kakaoSync = "N";
    a.kakaoUnlinked = false;
    // The save must follow the change of kind, as the link is built from it: an account that was
    // an e-mail one gets its link by e-mail back, a guest its link by udid.
    SaveLocked(a);
    // The user's sessions end here, this request's included, so the next step is a sign-in of the
    // restored kind.
    store().Run("DELETE FROM sessions WHERE user_no = ?1", UserNumber(a.userNo).value_or(0));
    return Envelope(codes::V2_SUCCESS).Data(Value::NewObject()).Reply();
  });
}

// --- Inspection.

std::string Accounts::AddEmailAccount(const std::string& email, const std::string& password, int characters) {
  if (email.empty() || password.empty()) throw std::invalid_argument("an e-mail account needs an e-mail and a password");
  const PasswordHash hash = PasswordHash::Make(password, passwordIterations_);
  return store().Write([&] {
    if (FindEmailLocked(email)) throw std::invalid_argument("the e-mail is already registered");
    Account a = CreateLocked(LoginKind::Email);
    a.email = email;
    a.udid = email;
    a.password = hash;
    SaveLocked(a);
    // The limit silently caps the request: asking for more than kMaxCharacters gives just that
    // many, and zero or a negative number gives none.
    for (int i = 0; i < characters && a.characters.size() < kMaxCharacters; ++i) AddCharacterLocked(a, "M");
    return a.userNo;
  });
}

std::string Accounts::AddProviderAccount(LoginKind kind, const std::string& key, const std::string& email,
                                         int characters) {
  // Guests come from GuestLogin and e-mail accounts need a password, so both are refused here
  // along with None.
  if (kind == LoginKind::None || kind == LoginKind::Guest || kind == LoginKind::Email)
    throw std::invalid_argument("a provider account is of a provider's kind");
  if (key.empty()) throw std::invalid_argument("a provider account needs its provider's id");
  return store().Write([&] {
    if (FindProviderLocked(kind, key)) throw std::invalid_argument("the provider account is already registered");
    Account a = CreateLocked(kind);
    a.email = email;
    (kind == LoginKind::Kakao ? a.auid : a.udid) = key;
    SaveLocked(a);
    for (int i = 0; i < characters && a.characters.size() < kMaxCharacters; ++i) AddCharacterLocked(a, "M");
    return a.userNo;
  });
}

// Sets just the stored sync letter; the kind, the auid and the unlinked flag keep their values.
// False means an unknown letter or an unknown account, and nothing is changed then.
bool Accounts::SetKakaoSync(std::string_view userNo, std::string_view type) {
  if (type != "N" && type != "Y" && type != "O" && type != "F") return false;
  return store().Write([&] {
    std::optional<Account> a = LoadLocked(userNo);
    if (!a) return false;
    a->kakaoSync = std::string(type);
    SaveLocked(*a);
    return true;
  });
}

// Returns a copy, or none when the number does not read or has no account.
std::optional<Account> Accounts::FindByUserNo(std::string_view userNo) const {
  return store().Read([&] { return LoadLocked(userNo); });
}

std::optional<Account> Accounts::FindByEmail(std::string_view email) const {
  return store().Read([&] { return FindEmailLocked(email); });
}

std::vector<Account> Accounts::List() const {
  Store& db = store();
  return db.Read([&] {
    // The numbers are collected first, so the outer statement has ended before LoadLocked runs its
    // own queries for each account.
    std::vector<std::string> numbers;
    {
      auto q = db.Query("SELECT user_no FROM accounts ORDER BY user_no");
      while (q.Next()) numbers.push_back(q.Text(0));
    }
    std::vector<Account> out;
    for (const std::string& no : numbers)
      if (auto a = LoadLocked(no)) out.push_back(std::move(*a));
    return out;
  });
}

// Gives the user number straight from the session row, without loading the account as
// FindSessionLocked does.
std::optional<std::string> Accounts::SessionUser(std::string_view session) const {
  Store& db = store();
  return db.Read([&]() -> std::optional<std::string> {
    auto q = db.Query("SELECT user_no FROM sessions WHERE digest = ?1", SessionDigest(session));
    if (!q.Next()) return std::nullopt;
    return q.Text(0);
  });
}

std::size_t Accounts::count() const {
  Store& db = store();
  return db.Read([&] {
    auto q = db.Query("SELECT COUNT(*) FROM accounts");
    return q.Next() ? static_cast<std::size_t>(q.Int(0)) : std::size_t{0};
  });
}

}  // namespace devserver

/*
 * Moves the persistent record between the fields of SaveData and the preference store. Load runs
 * from the constructor and puts defaults in place of values it cannot read, so a damaged entry
 * costs that entry and not the rest. Flags and lists are stored as text, class objects as Base64
 * of their serialised form. SignOut and SetLogin save by themselves; code that changes a field
 * directly has to call Save.
 */
#include "app/SaveData.h"

#include <algorithm>
#include <exception>

#include "engine/codec/Base64.h"
#include "engine/runtime/Debug.h"
#include "engine/storage/PlayerPrefs.h"

using engine::PlayerPrefs;

std::function<std::string()> SaveData::connLocaleSource;
std::function<void(const std::string&)> SaveData::progressLoader;

namespace {

// "", or any text but "true", is false; the caller picks the default for "".
bool IsTrueText(const std::string& text) { return text == "true"; }
const char* FlagText(bool b) { return b ? "true" : "false"; }

}  // namespace

// The two static hooks are consulted during this load, so they must be installed beforehand to
// have an effect on it. Without progressLoader the progress text is just kept in bookProgress.
SaveData::SaveData() { Load(); }

std::string SaveData::KeyName(SaveDataKey key) { return std::string(NCore::EnumName(key)); }

std::string SaveData::ConnLocale() { return connLocaleSource ? connLocaleSource() : "EN"; }

std::string SaveData::GetStr(SaveDataKey key) { return PlayerPrefs::GetString(KeyName(key)); }
int SaveData::GetInt(SaveDataKey key) { return PlayerPrefs::GetInt(KeyName(key)); }
bool SaveData::HasKey(SaveDataKey key) { return PlayerPrefs::HasKey(KeyName(key)); }
void SaveData::Set(SaveDataKey key, std::string_view value) { PlayerPrefs::SetString(KeyName(key), value); }
void SaveData::Set(SaveDataKey key, int value) { PlayerPrefs::SetInt(KeyName(key), value); }
void SaveData::Set(SaveDataKey key, float value) { PlayerPrefs::SetFloat(KeyName(key), value); }

void SaveData::DeleteKey(SaveDataKey key) {
  const std::string name = KeyName(key);
  if (name.empty()) {
    engine::Debug::LogError(name + " is null or empty");
    return;
  }
  PlayerPrefs::DeleteKey(name);
}

std::string SaveData::EncodeObject(const engine::NrbfObject& object) {
  return engine::Base64::Encode(engine::Nrbf::Write(object, engine::Nrbf::Padding::StreamBuffer));
}

// Undoes EncodeObject in reverse order, Base64 first and then the object format. The first step
// that fails puts its reason in why, which GetClass adds to its warning.
std::optional<engine::NrbfObject> SaveData::DecodeObject(std::string_view text, std::string& why) {
  auto bytes = engine::Base64::Decode(text);
  if (!bytes) {
    why = bytes.Error();
    return std::nullopt;
  }
  auto object = engine::Nrbf::Read(bytes.Value());
  if (!object) {
    why = object.Error();
    return std::nullopt;
  }
  return std::move(object).Value();
}

JSONObject SaveData::LoadJson(SaveDataKey key) {
  const std::string text = GetStr(key);
  if (text.empty()) return JSONObject();
  std::string error;
  if (auto parsed = JSONObject::Parse(text, &error)) return *parsed;
  engine::Debug::LogWarning("SaveData: " + KeyName(key) + " is not a JSON object (" + error + "); starting empty");
  return JSONObject();
}

void SaveData::Load() {
  lastConnServer = GetStr(SaveDataKey::LAST_CONN_SERVER);
  lastLang = GetStr(SaveDataKey::LAST_LANG);
  textVer = GetInt(SaveDataKey::TEXT_VERSION);

  const std::string push = GetStr(SaveDataKey::PUSH_STATE);
  // An empty or absent value means on, so push starts enabled; a stored "false", or other text,
  // turns it off.
  isPushOn = push.empty() || IsTrueText(push);

  const int login = GetInt(SaveDataKey::LOGIN_TYPE);
  loginType = static_cast<LoginType>(login);
  // The cast accepts whatever integer was stored, so the result is checked before other code can
  // switch on it.
  if (!NCore::IsDefined(loginType)) {
    engine::Debug::LogWarning("SaveData: LOGIN_TYPE holds " + std::to_string(login) + ", no sign-in kind; using None");
    loginType = LoginType::None;
  }

  // GetClass gives nothing both for an absent key and for an undecodable value, and value_or turns
  // either into a default object.
  authSession = GetClass<AuthSession>(SaveDataKey::AUTH_SESSION).value_or(AuthSession());
  option = GetClass<Option>(SaveDataKey::OPTION).value_or(Option());
  bookActiInfo = GetClass<SaveBookActiInfo>(SaveDataKey::BOOK_ACTI_INFO).value_or(SaveBookActiInfo());

  cachingData = LoadJson(SaveDataKey::CACHING_DATA);
  tutorialData = LoadJson(SaveDataKey::TUTORIAL_DATA);

  // A bad progress text is dropped, and the record saved once everything is read: saving here
  // would write the defaults of the fields not yet loaded over their stored values.
  bool saveAfterLoad = false;
  bookProgress = GetStr(SaveDataKey::BOOK_PROGRESS);
  if (progressLoader) {
    try {
      progressLoader(bookProgress);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("SaveData: the saved learning progress does not load (") + e.what() +
                                "); it is cleared");
      bookProgress.clear();
      saveAfterLoad = true;
    }
  }

  // Emptied first so that a repeated Load does not append the same kinds again.
  lastLogin.clear();
  const std::string logins = GetStr(SaveDataKey::LAST_LOGIN);
  if (!logins.empty()) {
    std::string_view rest = logins;
    // Cuts the text at commas. For "X,Y" the first pass finds the comma at 1, takes "X" and drops
    // two characters; the second finds no comma, takes "Y" whole and leaves the loop. An unknown
    // name is skipped and the later ones are still read.
    while (true) {
      std::size_t comma = rest.find(',');
      std::string_view part = rest.substr(0, comma);
      auto type = NCore::ParseEnum<LoginType>(part);
      if (type && NCore::IsDefined(*type))
        lastLogin.push_back(*type);
      else
        engine::Debug::LogWarning("SaveData: LAST_LOGIN holds \"" + std::string(part) + "\", no sign-in kind; skipped");
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }

  isSurvey = IsTrueText(GetStr(SaveDataKey::IS_SURVEY));

  const std::string locale = ConnLocale();
  // For "TW" and "CN" the stored date is neither read nor written, and the field keeps the value
  // it had.
  if (locale != "TW" && locale != "CN") {
    const std::string date = GetStr(SaveDataKey::SHOW_KAKAO_EVENT);
    checkKakaoEventDate = engine::DateTime::MinValue;
    if (!date.empty() && !engine::DateTime::TryParse(date, checkKakaoEventDate)) {
      engine::Debug::LogWarning("SaveData: SHOW_KAKAO_EVENT holds \"" + date + "\", not a date; deleted");
      DeleteKey(SaveDataKey::SHOW_KAKAO_EVENT);
      // Set again because TryParse was handed the field itself and may have changed it before
      // failing.
      checkKakaoEventDate = engine::DateTime::MinValue;
    }
  }

  if (saveAfterLoad) Save();
}

// The Set calls change preferences without flushing; the one PlayerPrefs::Save at the end does
// that for the whole record.
void SaveData::Save() {
  Set(SaveDataKey::LAST_CONN_SERVER, std::string_view(lastConnServer));
  Set(SaveDataKey::LAST_LANG, std::string_view(lastLang));
  Set(SaveDataKey::PUSH_STATE, FlagText(isPushOn));
  Set(SaveDataKey::AUTH_SESSION, authSession);
  Set(SaveDataKey::OPTION, option);
  Set(SaveDataKey::BOOK_ACTI_INFO, bookActiInfo);
  Set(SaveDataKey::CACHING_DATA, std::string_view(cachingData.ToString()));
  Set(SaveDataKey::LOGIN_TYPE, static_cast<int>(loginType));
  Set(SaveDataKey::TUTORIAL_DATA, std::string_view(tutorialData.ToString()));
  Set(SaveDataKey::BOOK_PROGRESS, std::string_view(bookProgress));
  std::string logins;
  for (LoginType t : lastLogin) {
    // The comma goes before each name but the first, giving the form Load splits. An empty list is
    // stored as "", which Load reads as no earlier sign-ins.
    if (!logins.empty()) logins += ',';
    logins += NCore::EnumToString(t);
  }
  Set(SaveDataKey::LAST_LOGIN, std::string_view(logins));
  Set(SaveDataKey::IS_SURVEY, FlagText(isSurvey));
  const std::string locale = ConnLocale();
  if (locale != "TW" && locale != "CN")
    Set(SaveDataKey::SHOW_KAKAO_EVENT, std::string_view(checkKakaoEventDate.ToString()));
  PlayerPrefs::Save();
}

// Sound settings and the progress text are reset together with the session, so the next user does
// not inherit them.
void SaveData::SignOut() {
  loginType = LoginType::None;
  authSession = AuthSession();
  DeleteKey(SaveDataKey::AUTH_SESSION);
  option = Option();
  bookProgress.clear();
  Save();
}

void SaveData::SetLogin(LoginType type) {
  loginType = type;
  // A kind already listed keeps its place: with X and Y stored, signing in with X again leaves X,
  // Y.
  if (std::find(lastLogin.begin(), lastLogin.end(), type) == lastLogin.end()) lastLogin.push_back(type);
  Save();
}

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AuthSession.h"
#include "app/LoginType.h"
#include "app/Option.h"
#include "app/SaveBookActiInfo.h"
#include "app/SaveDataKey.h"
#include "app/StoredRecord.h"
#include "engine/runtime/DateTime.h"
#include "ui/JSONObject.h"

// The app's small persistent state, one preference per SaveDataKey member. It loads itself when
// made; writers change a field and call Save, which writes the whole record and flushes it.
class SaveData {
 public:
  // The connection country the server reported; the Kakao event date is kept only outside
  // "TW" and "CN". "EN" until someone installs the app model's value.
  static std::function<std::string()> connLocaleSource;
  // Installs the saved learning progress from its compressed text; throws when the text is
  // bad. Nothing is installed until the progress store exists.
  static std::function<void(const std::string& text)> progressLoader;

  SaveData();  // loads at once

  std::string lastConnServer;
  std::string lastLang;
  int textVer = 0;
  bool isPushOn = true;
  AuthSession authSession;
  Option option;
  JSONObject cachingData;  // cached image file name -> version text
  LoginType loginType = LoginType::None;
  SaveBookActiInfo bookActiInfo;
  JSONObject tutorialData;  // tutorial key -> true once opened
  std::string bookProgress;
  std::vector<LoginType> lastLogin;  // kinds used before, in order of first use
  bool isSurvey = false;
  engine::DateTime checkKakaoEventDate = engine::DateTime::MinValue;

  void Load();
  void Save();
  // Back to a signed-out state; the list of earlier sign-ins and the other fields stay.
  void SignOut();
  // After a successful sign-in.
  void SetLogin(LoginType type);

  static std::string GetStr(SaveDataKey key);
  static int GetInt(SaveDataKey key);
  static bool HasKey(SaveDataKey key);
  static void Set(SaveDataKey key, std::string_view value);
  static void Set(SaveDataKey key, const char* value) { Set(key, std::string_view(value)); }
  static void Set(SaveDataKey key, int value);
  static void Set(SaveDataKey key, float value);
  static void DeleteKey(SaveDataKey key);

  // A stored object, or nothing when the key is empty or absent. A value that does not decode
  // to a T gives nothing too, with a warning: the field then takes its default.
  template <StoredRecord T>
  static std::optional<T> GetClass(SaveDataKey key);
  // Stores the object's serialised form (no flush); a null object leaves the stored value.
  template <StoredRecord T>
  static void Set(SaveDataKey key, const T* instance);
  template <StoredRecord T>
  static void Set(SaveDataKey key, const T& instance) {
    Set(key, &instance);
  }

  // The stored form of an object: Base64 of its serialisation with the stream buffer's padding.
  template <StoredRecord T>
  static std::string Encode(const T& instance);
  // The object of a stored form; nothing, with the reason, when it does not decode to a T.
  template <StoredRecord T>
  static std::optional<T> Decode(std::string_view text, std::string& why);

  static std::string KeyName(SaveDataKey key);

 private:
  static std::string ConnLocale();
  static std::optional<engine::NrbfObject> DecodeObject(std::string_view text, std::string& why);
  static std::string EncodeObject(const engine::NrbfObject& object);
  static JSONObject LoadJson(SaveDataKey key);
};

template <StoredRecord T>
std::string SaveData::Encode(const T& instance) {
  return EncodeObject(instance.ToNrbf());
}

template <StoredRecord T>
std::optional<T> SaveData::Decode(std::string_view text, std::string& why) {
  auto object = DecodeObject(text, why);
  if (!object) return std::nullopt;
  return T::FromNrbf(*object, why);
}

template <StoredRecord T>
std::optional<T> SaveData::GetClass(SaveDataKey key) {
  const std::string name = KeyName(key);
  if (name.empty()) {
    engine::Debug::LogError(name + " is null or empty");
    return std::nullopt;
  }
  if (!HasKey(key)) return std::nullopt;
  const std::string text = GetStr(key);
  if (text.empty()) return std::nullopt;
  std::string why;
  std::optional<T> instance = Decode<T>(text, why);
  if (!instance) engine::Debug::LogWarning("null == instance: " + name + " does not hold a stored " + T::kClassName + " (" + why + ")");
  return instance;
}

template <StoredRecord T>
void SaveData::Set(SaveDataKey key, const T* instance) {
  const std::string name = KeyName(key);
  if (name.empty()) {
    engine::Debug::LogError(name + " is null or Empty");
    return;
  }
  if (!instance) return;
  Set(key, std::string_view(Encode(*instance)));
}

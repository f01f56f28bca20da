#include "engine/storage/PlayerPrefs.h"

#include <mutex>
#include <utility>

#include "engine/runtime/Engine.h"
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {
namespace {

struct Prefs {
  // Recursive: a store logs a failed save, and a log receiver may read the preferences.
  std::recursive_mutex mutex;
  std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
};

// Never destroyed: a file store is flushed by Install or by the quit path, not by exit-time
// destructors, which may run after the log they would write to is gone.
Prefs& State() {
  static Prefs* prefs = new Prefs;
  return *prefs;
}

template <class T>
T GetAs(std::string_view key, T defaultValue) {
  auto& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  auto value = s.store->Get(key);
  if (!value) return defaultValue;
  if (auto* v = std::get_if<T>(&*value)) return std::move(*v);
  return defaultValue;
}

void SetValue(std::string_view key, PreferenceValue value) {
  auto& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.store->Set(key, std::move(value));
}

}  // namespace

void PlayerPrefs::Install(std::unique_ptr<PreferenceStore> store) {
  if (!store) store = std::make_unique<MemoryPreferenceStore>();
  auto& s = State();
  std::unique_ptr<PreferenceStore> old;
  {
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    old = std::exchange(s.store, std::move(store));
  }
  old.reset();  // outside the lock: its final save may log
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return GetAs<std::string>(key, std::string(defaultValue));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return GetAs<int>(key, defaultValue); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetAs<float>(key, defaultValue); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { SetValue(key, std::string(value)); }

void PlayerPrefs::SetInt(std::string_view key, int value) { SetValue(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { SetValue(key, value); }

bool PlayerPrefs::HasKey(std::string_view key) {
  auto& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  return s.store->Has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.store->Delete(key);
}

void PlayerPrefs::DeleteAll() {
  auto& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.store->Clear();
}

bool PlayerPrefs::Save() {
  auto& s = State();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  return s.store->Save();
}

namespace {
// Quitting saves the preferences, after every behaviour has had its last word.
[[maybe_unused]] const bool kSavedOnQuit = [] {
  Engine::AddSubsystem([](Engine& engine) { engine.AddQuitHook([] { PlayerPrefs::Save(); }); });
  return true;
}();
}  // namespace

}  // namespace engine

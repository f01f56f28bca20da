#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/PreferenceStore.h"

namespace engine {

// The app's key-value preferences, over the installed store. A key holds one text, int or
// float; reading it as another type gives the default, and setting it with another type
// replaces it. Until a store is installed the preferences live in memory. Safe to call from any
// thread (calls are serialised).
class PlayerPrefs {
 public:
  // Replaces the store. The previous one is destroyed, so a file store writes unsaved changes.
  // Null installs a fresh in-memory store.
  static void Install(std::unique_ptr<PreferenceStore> store);

  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the preferences to storage now; false when that failed (the store logged why).
  static bool Save();
};

}  // namespace engine

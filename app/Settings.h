#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A setting that is missing, malformed, or a settings file that cannot be read.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The build's settings: host names, pages, provider ids, keys and secrets. They come from
// resources/settings.json, and a file named on the command line may override any of them.
// A value may refer to another setting as "${key}", which Get expands.
//
// Keys under "secret." hold secrets: no message of this class ever carries a value, and callers
// must not log what Get returns for them.
class Settings {
 public:
  // Reads a JSON object of settings (texts, numbers or booleans) and lays its keys over the
  // ones already loaded. Throws SettingsError naming the file and the reason; on error nothing
  // of that file is taken.
  static void Load(const std::string& path);
  // Loads the settings that ship with the app (resources/settings.json).
  static void LoadDefaults();
  static std::string DefaultsPath();

  // The expanded value. Throws SettingsError for an unknown key or a broken reference. The
  // defaults are loaded first when nothing has been loaded yet.
  static std::string Get(std::string_view key);
  // The value as a whole number; throws SettingsError when it is not one.
  static std::int64_t GetInt(std::string_view key);
  static bool Has(std::string_view key);

  // Sets one value for this run (tests, developer switches).
  static void Set(std::string_view key, std::string value);
  // Forgets everything; the next Get loads the defaults again.
  static void Clear();

  static bool IsSecret(std::string_view key);
  static std::vector<std::string> Keys();
};

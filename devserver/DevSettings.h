#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// The app's settings file as the development backend reads it: a JSON object of texts, numbers
// and booleans, where a value may refer to another setting as "${key}". The backend needs only a
// few keys ("dev.port", "secret.tokenSigningKey"), the same ones the app reads, so that both
// sides agree on the port and on the token signing key.
class DevSettings {
 public:
  // resources/settings.json of the source tree.
  static std::filesystem::path DefaultsPath();

  // Lays the keys of a settings file over those already loaded. Throws std::runtime_error
  // naming the file and the reason (never a value); on error nothing of that file is taken.
  void Load(const std::filesystem::path& path);
  // Loads DefaultsPath() when the file exists; false when it does not.
  bool LoadDefaultsIfPresent();

  bool Has(std::string_view key) const;
  // The expanded value, or none for an unknown key. Throws std::runtime_error for a broken
  // reference.
  std::optional<std::string> Find(std::string_view key) const;
  std::string Get(std::string_view key) const;  // throws std::runtime_error when unknown
  std::int64_t GetInt(std::string_view key) const;

  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

 private:
  std::string Expand(std::string_view key, int depth) const;

  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace devserver

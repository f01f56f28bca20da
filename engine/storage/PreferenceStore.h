#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A stored preference: a text, an integer or a float. Keys and texts are arbitrary UTF-8.
using PreferenceValue = std::variant<std::string, int, float>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

// Where the key-value preferences live. Not thread-safe by itself: PlayerPrefs serialises calls.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual std::optional<PreferenceValue> Get(std::string_view key) const = 0;
  virtual void Set(std::string_view key, PreferenceValue value) = 0;
  virtual bool Has(std::string_view key) const = 0;
  virtual void Delete(std::string_view key) = 0;
  virtual void Clear() = 0;
  // Writes the preferences to lasting storage; false (after logging why) when that failed.
  virtual bool Save() = 0;
};

}  // namespace engine

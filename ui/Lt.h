#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/Writer.h"
#include "engine/runtime/Routine.h"
#include "ui/JSONObject.h"
#include "ui/TextProcessor.h"

// A failure inside a text lookup; its message is "Lt Error: " and the key.
class LtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A parameter of a localised text: a text as it is, a number in its plain decimal form.
struct LtParam {
  std::string text;
  LtParam(std::string_view s) : text(s) {}
  LtParam(const char* s) : text(s ? s : "") {}
  LtParam(const std::string& s) : text(s) {}
  template <class T>
    requires std::is_arithmetic_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, char>)
  LtParam(T n) : text(std::is_floating_point_v<T> ? engine::json::FormatNumber(static_cast<double>(n))
                                                   : std::to_string(n)) {}
  LtParam(bool b) : text(b ? "True" : "False") {}
};

// What loading the language table needs from the rest of the app.
struct LtSource {
  std::string gameDataFolder;  // the cached copy lies here as "language.json"
  std::string version;         // the table version the server announced
  std::string cdnBase;         // the content-delivery base address
};

// Localised texts by key. Until a table is installed, the fallback list answers.
class Lt {
 public:
  static Lt& instance();

  JSONObject textData;  // the installed table

  // The language column of the device: the model's language code, upper-cased by text().
  static std::function<std::string()> languageSource;

  template <class... P>
  static std::string text(std::string_view key, const P&... params) {
    return Get(key, CurrentLanguage(), Params(params...));
  }
  template <class... P>
  static std::string EnText(std::string_view key, const P&... params) {
    return Get(key, "EN", Params(params...));
  }
  template <class... P>
  static std::string KoText(std::string_view key, const P&... params) {
    return Get(key, "KO", Params(params...));
  }

  // The text of the key in that language column, with the parameters filled and, for "KO", the
  // particles chosen. A missing key or empty text gives "[ key ]" and a warning; a failure on
  // the way throws LtError.
  static std::string Get(std::string_view key, std::string_view langCode, const std::vector<std::string>& params = {});
  static std::string Translate(std::string_view text);
  static std::string KoOriText(std::string_view key);
  static std::string EnOriText(std::string_view key);

  // Installs the table: the cached copy when it is as new as the announced version, else the
  // download, else the cached copy of any version, else the fallback list keeps answering.
  static engine::Routine Load(LtSource source);
  static void SetTextData(JSONObject table);
  // Writes the cached copy (UTF-8 with a byte-order mark); false, with a warning, on failure.
  static bool MakeLanguageJson(const std::string& gameDataFolder, std::string_view json);

  // The cached copy's path in that folder.
  static std::string CachePath(const std::string& gameDataFolder);
  // The address of the table for that version.
  static std::string DownloadUrl(std::string_view cdnBase, std::string_view version);
  // The table of a cached or downloaded text (a byte-order mark is skipped); none when it is not
  // a JSON object.
  static std::optional<JSONObject> ParseTable(std::string_view text, std::string* error = nullptr);

  static bool loadPrevText() { return _loadPrevText; }
  // Back to the state at start-up: no table, the fallback list answering.
  static void Reset();

 private:
  static std::string CurrentLanguage();
  template <class... P>
  static std::vector<std::string> Params(const P&... params) {
    return std::vector<std::string>{LtParam(params).text...};
  }

  static TextProcessor& Processor();
  static bool _loadPrevText;
};

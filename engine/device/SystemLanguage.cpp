/*
 * Turns a locale name into a SystemLanguage value, and such a value into its English name. The
 * environment lookup picks one variable and hands its text to the locale parser, which cuts the
 * name into language, script and region. Chinese is decided from script and region, other
 * languages from a table of codes. No state is kept, so a changed environment shows at the next
 * call.
 */
#include "engine/device/SystemLanguage.h"

#include <cstdlib>
#include <string>

namespace engine {
namespace {

struct Code {
  const char* iso;
  SystemLanguage language;
};

// Several codes may share one language, such as he and iw for Hebrew. Codes are lower case because
// the parser lowers its pieces before comparing. Chinese has no row, as it is settled before the
// table is searched.
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans},   {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},  {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},       {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},     {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},     {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},       {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},       {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},  {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},  {"ms", SystemLanguage::Malay},      {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},   {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},  {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},      {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},     {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},   {"vi", SystemLanguage::Vietnamese},
};

// Indexed by the enum's value, so the order must follow the declaration of SystemLanguage exactly.
// The assertion below compares only the counts; two swapped names would still compile.
constexpr const char* kNames[] = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "ChineseSimplified",
    "ChineseTraditional", "Czech", "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French",
    "German", "Greek", "Hebrew", "Hindi", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean",
    "Latvian", "Lithuanian", "Malay", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese", "Unknown"};

static_assert(sizeof kNames / sizeof kNames[0] == static_cast<int>(SystemLanguage::Unknown) + 1);

// Changes A to Z only, so the result does not depend on the C library's current locale.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  int i = static_cast<int>(language);
  if (i < 0 || i > static_cast<int>(SystemLanguage::Unknown)) return "Unknown";
  return kNames[i];
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // Drop the character set and modifier: "ko_KR.UTF-8@euro" -> "ko_KR".
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::Unknown;

  std::string language;
  std::string script;
  std::string region;
  std::size_t start = 0;
  // The last piece sets start to size + 1, which ends the loop. zh-Hant-HK gives zh, hant and hk:
  // the first is the language, a piece of four characters the script, one of two or three the
  // region.
  for (int part = 0; start <= locale.size(); ++part) {
    std::size_t end = locale.find_first_of("_-", start);
    if (end == std::string_view::npos) end = locale.size();
    std::string piece = Lower(locale.substr(start, end - start));
    if (part == 0) {
      language = piece;
    } else if (piece.size() == 4 && script.empty()) {
      script = piece;
    } else if ((piece.size() == 2 || piece.size() == 3) && region.empty()) {
      region = piece;
    }
    start = end + 1;
  }

  if (language == "zh") {
    // The script outranks the region: zh-Hans-HK is simplified although hk alone means
    // traditional.
    if (script == "hant") return SystemLanguage::ChineseTraditional;
    if (script == "hans") return SystemLanguage::ChineseSimplified;
    if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
    if (region == "cn" || region == "sg" || region == "my") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  for (const Code& code : kCodes) {
    if (language == code.iso) return code.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, but a set one ends the search even when it names no known
    // language: LC_ALL=C gives Unknown whatever LANG holds.
    if (value != nullptr && *value != '\0') return SystemLanguageFromLocale(value);
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine

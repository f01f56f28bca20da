#pragma once

#include <string_view>

namespace engine {

// The language of the device's user interface. Chinese without a script or region is Chinese;
// with one it is ChineseSimplified or ChineseTraditional.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified,
  ChineseTraditional, Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German,
  Greek, Hebrew, Hindi, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean, Latvian,
  Lithuanian, Malay, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak,
  Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, Unknown
};

const char* SystemLanguageName(SystemLanguage language);

// Reads a POSIX or BCP 47 locale name: "ko_KR.UTF-8", "zh_TW", "zh-Hant-HK", "en-US",
// "sr@latin". "C", "POSIX", an empty text and unknown languages give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

// The language of messages from the environment: the first set of LC_ALL, LC_MESSAGES, LANG.
SystemLanguage SystemLanguageFromEnvironment();

}  // namespace engine

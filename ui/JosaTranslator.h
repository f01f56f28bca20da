#pragma once

#include <string>
#include <string_view>

#include "ui/TextTranslator.h"

// Chooses Korean particles: each pair such as (을,를) or (이,가) becomes the option that fits the
// word before it. The first option follows a syllable with a final consonant, the second one a
// syllable without; (으로,로) takes 로 after a final ㄹ too (서울로). A pair after anything that
// is not a Hangul syllable stays as written. Quotes, brackets, bars, hyphens and spaces just
// before a pair are looked through.
class JosaTranslator : public TextTranslator {
 public:
  std::string Translate(std::string_view src) override;

  // The seven characters looked through when finding the word before a pair.
  static constexpr std::u32string_view Ignores = U" |-[]'\"";
};

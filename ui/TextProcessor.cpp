/*
 * Runs a text through the listed translators, each one receiving the previous one's output, so the
 * order of the Add calls decides the result.
 */
#include "ui/TextProcessor.h"

#include <algorithm>

void TextProcessor::Add(std::shared_ptr<TextTranslator> translator) {
  // A null is dropped here because Translate calls through every entry without a check.
  if (translator) _pipeline.push_back(std::move(translator));
}

void TextProcessor::Remove(const std::shared_ptr<TextTranslator>& translator) {
  std::erase(_pipeline, translator);
}

std::string TextProcessor::Translate(std::string_view text) const {
  std::string out(text);
  for (const auto& t : _pipeline) out = t->Translate(out);
  return out;
}

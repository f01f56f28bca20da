/*
 * Fills a word from JSON: the plain fields first, then its other written forms in the order sent.
 */
#include "book/ActiWord.h"

ActiWord::ActiWord(const JSONObject& json)
    : id(json.GetInt("id")),
      text(json.GetStr("text")),
      group(json.GetStr("type")),
      mean(json.GetStr("mean_text")),
      example(json.GetStr("example")),
      exampleMean(json.GetStr("example_mean")),
      imgName(json.GetStr("image_file")),
      soundName(json.GetStr("media_file")),
      date(json.GetStr("mod_date")) {
  std::optional<JSONArray> same = json.GetArray("same_text");
  // Without the array the word simply has no other forms.
  if (!same) return;
  for (std::size_t i = 0; i < same->Length(); ++i) {
    std::string form = (*same)[i].GetStr();
    if (!form.empty()) sameWords.push_back(std::move(form));
  }
}

#include "lobby/HomeWork.h"

#include <exception>

#include "net/packets/JsonRead.h"

namespace {

// These dates come in more than one form, so the forgiving parse reads them.
engine::DateTime LooseDate(const JSONObject& json, std::string_view key) {
  const std::string text = json.GetStr(key);
  if (text.empty()) return engine::DateTime::MinValue;
  try {
    return engine::DateTime::Parse(text);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("Homework: \"" + std::string(key) + "\" is not a date (" + e.what() + ")");
    return engine::DateTime::MinValue;
  }
}

}  // namespace

HomeWork::HomeWork(const JSONObject& json) {
  chwId = json.GetInt("class_hw_id");
  hwId = json.GetInt("homework_id");
  unitId = json.GetInt("no");
  bookId = json.GetInt("book_seq");
  bookName = json.GetStr("book_name");
  name = json.GetStr("name");
  title = json.GetStr("title");
  order = json.GetInt("sort_no");
  type = jsonread::EnumOf<BookType>(json, "service_type").value_or(BookType::VX);
  beginDate = LooseDate(json, "begin_date");
  expriedDate = LooseDate(json, "expired_date");
  if (std::optional<JSONArray> items = json.GetArray("quest")) quest = *items;
}

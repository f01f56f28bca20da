/*
 * Fills a homework and its items from JSON, substituting defaults for unusable dates and types so
 * that one odd value does not stop the rest from loading. Completion is not stored: it is worked
 * out from the items' status texts, which UpdateState changes in place.
 */
#include "lobby/HomeWork.h"

#include <algorithm>
#include <exception>

#include "net/packets/JsonRead.h"

namespace {

// These dates come in more than one form, so the forgiving parse reads them.
engine::DateTime LooseDate(const JSONObject& json, std::string_view key) {
  const std::string text = json.GetStr(key);
  // An absent date is ordinary and gives MinValue silently; only text that fails to parse is
  // logged.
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
  for (const JSONObject& item : jsonread::ObjectsOf(json, "quest")) itemList.emplace_back(item);
}

HomeWorkItem::HomeWorkItem(const JSONObject& json) {
  actiId = json.GetInt("activity_id");
  realType = jsonread::EnumOf<BookActiType>(json, "type").value_or(BookActiType::VXLSN);
  // Both types are kept: ItemOfType compares the folded one, while realType preserves what the row
  // said.
  type = BookActiInfo::Fold(realType);
  name = json.GetStr("name");
  status = json.GetStr("status");
  gold = json.GetInt("reward_gold");
  score = json.GetInt("score");
}

bool HomeWork::isClear() const {
  // Any status but "S0" counts as done, and a homework without items is clear.
  return std::none_of(itemList.begin(), itemList.end(), [](const HomeWorkItem& i) { return i.status == "S0"; });
}

void HomeWork::UpdateState(std::int32_t actiId) {
  // An id that matches no item changes nothing.
  for (HomeWorkItem& item : itemList)
    if (item.actiId == actiId) {
      item.status = "S2";
      return;
    }
}

HomeWorkItem* HomeWork::ItemOfType(BookActiType type) {
  // The pointer refers into itemList, so it is valid only until that vector reallocates or is
  // destroyed.
  for (HomeWorkItem& item : itemList)
    if (item.type == type) return &item;
  return nullptr;
}

/*
 * Builds activities from JSON, folds their types to the ones the app plays, and works out a unit's
 * clear count and average score. Score updates compare the folded type, so a caller has to pass
 * that one and not realType.
 */
#include "book/BookInfo.h"

#include "net/packets/JsonRead.h"

BookActiInfo::BookActiInfo(const JSONObject& json) {
  id = json.GetInt("id");
  // When no type can be read from the text, the activity counts as VXLSN.
  realType = jsonread::EnumOf<BookActiType>(json, "type").value_or(BookActiType::VXLSN);
  type = Fold(realType);
  name = json.GetStr("name");
  if (name == "Video") name = "Lecture";
  score = json.GetInt("score_point");
}

BookActiType BookActiInfo::Fold(BookActiType type) {
  switch (type) {
    case BookActiType::VXWSM: return BookActiType::VXWM;
    case BookActiType::VXWQ: return BookActiType::VXMQ;
    case BookActiType::VXUS:
    case BookActiType::VXPB: return BookActiType::VXUV;
    default: return type;
  }
}

int BookUnit::GetClearCount() const {
  int count = 0;
  for (const BookActiInfo& acti : activitiList)
    if (acti.isClear()) ++count;
  return count;
}

int BookUnit::AverageScore() const {
  if (activitiList.empty()) return 0;
  double sum = 0;
  for (const BookActiInfo& acti : activitiList) sum += acti.score;
  // Scores of 70 and 85 average 77.5 and give 77.
  return static_cast<int>(sum / static_cast<double>(activitiList.size()));
}

int BookUnit::RenewalAverageScore(BookActiType type, std::int32_t actiId, std::int32_t score) {
  BookActiInfo* target = nullptr;
  for (BookActiInfo& acti : activitiList) {
    if (acti.type != type) continue;
    if (acti.id == actiId) {
      target = &acti;
      break;
    }
    // Remembers the first entry of the type as the fallback while the search for the id goes on.
    if (!target) target = &acti;
  }
  if (target) target->score = score;
  return AverageScore();
}

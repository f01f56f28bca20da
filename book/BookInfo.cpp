#include "book/BookInfo.h"

#include "net/packets/JsonRead.h"

BookActiInfo::BookActiInfo(const JSONObject& json) {
  id = json.GetInt("id");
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

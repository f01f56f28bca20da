#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EnumText.h"
#include "ui/JSONObject.h"

class HomeWork;

// Activity types; the member name is the wire value.
enum class BookActiType {
  VXLSN = 0, VXUV, VXITR, VXWF, VXSHD, VXPN, VXGF, VXST, VXUNS, VXWM, VXMQ,
  VXBFS, VXUA, VXWSM, VXWQ, VXUS, VXPB, VXLR, VXRP, FNP, VXWC
};
NCORE_ENUM_NAMES(BookActiType, VXLSN, VXUV, VXITR, VXWF, VXSHD, VXPN, VXGF, VXST, VXUNS, VXWM, VXMQ, VXBFS, VXUA,
                 VXWSM, VXWQ, VXUS, VXPB, VXLR, VXRP, FNP, VXWC);

// Which service a book belongs to.
enum class BookType { VX = 0, FN = 1 };
NCORE_ENUM_NAMES(BookType, VX, FN);

// One activity of a unit.
class BookActiInfo {
 public:
  std::int32_t id = 0;
  std::string name;
  BookActiType type = BookActiType::VXLSN;      // folded: what the app plays
  BookActiType realType = BookActiType::VXLSN;  // as sent: what a result reports
  std::int32_t score = 0;
  std::int32_t videoLength = 0;

  BookActiInfo() = default;
  explicit BookActiInfo(const JSONObject& json);

  bool isClear() const { return score > 0; }
  // Backend codes that share a screen with another type.
  static BookActiType Fold(BookActiType type);
};

// One unit of a book.
class BookUnit {
 public:
  std::int32_t bookId = 0;
  std::int32_t id = 0;
  std::string name;
  std::string subName;
  std::string date;
  float unitRate = 0;  // 0 to 1
  std::shared_ptr<HomeWork> homework;
  std::vector<BookActiInfo> activitiList;

  int GetClearCount() const;
  // Mean of the entries' scores, truncated; 0 for a unit without activities.
  int AverageScore() const;
  // Sets the score of the entry with this id and folded type, or of the first entry of the type
  // when no id matches; a type the unit lacks changes nothing. Returns the new average.
  int RenewalAverageScore(BookActiType type, std::int32_t actiId, std::int32_t score);
};

// One book as the book page shows it.
class BookInfo {
 public:
  std::int32_t courseId = 0;
  std::string name;
  std::string date;
  bool isNewNotice = false;
  bool isNewTalk = false;
  std::vector<BookUnit> unitList;
};
